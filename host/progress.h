// A progress bar on standard error for recordings that take more than a
// moment. It draws only when standard error is a terminal that takes escape
// sequences (TERM set and not "dumb"), and the line is
// cleared when the recording ends, also when a signal ends it.
#pragma once

#include <chrono>

#include "host/fatal_signals.h"

namespace drive {

class Progress {
public:
    explicit Progress(unsigned total);
    ~Progress();  // clears the bar
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void Done(unsigned count);

private:
    using Clock = std::chrono::steady_clock;
    unsigned total_;
    bool enabled_;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_draw_{};
    CleanupOnFatalSignal clear_on_signal_;
};

}  // namespace drive
