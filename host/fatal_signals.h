// Work that must be done even when a signal ends the program: removing an
// unfinished file, clearing the progress line, putting the terminal back.
// While a CleanupOnFatalSignal lives, a signal that would end the program first
// runs its cleanup, then ends the program as it would have without us, so the
// parent still sees that signal (a shell reports status 128 + n). Only SIGKILL
// (and SIGSTOP, which does not end anything) cannot be caught this way.
// A call to exit while one lives (from inside the renderer module, since drive
// itself returns from main) also runs the cleanups, and ends the program with
// status 1 and one line: exit(0) mid-recording is no success.
#pragma once

#include <signal.h>

#include <span>

namespace drive {

// Holds the given signals back while it lives; any that came meanwhile
// arrive once it is gone.
class SignalsHeldBack {
public:
    explicit SignalsHeldBack(std::span<const int> signal_numbers);
    ~SignalsHeldBack();
    SignalsHeldBack(const SignalsHeldBack&) = delete;
    SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

private:
    sigset_t before_;
};

class CleanupOnFatalSignal {
public:
    // `cleanup` runs inside a signal handler: async-signal-safe calls only.
    using Cleanup = void (*)();

    explicit CleanupOnFatalSignal(Cleanup cleanup);
    ~CleanupOnFatalSignal();  // the last one puts the replaced handlers back
    CleanupOnFatalSignal(const CleanupOnFatalSignal&) = delete;
    CleanupOnFatalSignal& operator=(const CleanupOnFatalSignal&) = delete;

private:
    Cleanup cleanup_;
};

}  // namespace drive
