// A progress bar on standard error for recordings that take more than a
// moment. It draws only when standard error is a terminal.
#pragma once

#include <chrono>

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
    bool shown_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_draw_{};
};

}  // namespace drive
