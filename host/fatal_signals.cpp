#include "host/fatal_signals.h"

#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace drive {
namespace {

// Every signal whose default action ends the process, the real-time ones
// among them (their numbers are known only at run time). Kept in a plain
// array, which has nothing to destroy: the exit handler below reads it after
// the static objects are gone.
struct SignalList {
    int numbers[NSIG];
    std::size_t count = 0;
    void Add(int signal_number) { numbers[count++] = signal_number; }
};

std::span<const int> FatalSignals() {
    static const SignalList list = [] {
        SignalList signals;
        for (const int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGILL, SIGTRAP, SIGABRT, SIGBUS, SIGFPE, SIGSEGV,
                                         SIGUSR1, SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM,
                                         SIGPROF, SIGSYS, SIGIO}) {
            signals.Add(signal_number);
        }
#ifdef SIGPWR
        signals.Add(SIGPWR);
#endif
#ifdef SIGSTKFLT
        signals.Add(SIGSTKFLT);
#endif
        for (int real_time = SIGRTMIN; real_time <= SIGRTMAX; ++real_time) signals.Add(real_time);
        return signals;
    }();
    return {list.numbers, list.count};
}

constexpr int MaxSignal = NSIG;
constexpr std::size_t MaxCleanups = 4;

// Changed only with the fatal signals blocked, so the handler never sees a half-made change.
CleanupOnFatalSignal::Cleanup cleanups[MaxCleanups];
volatile std::sig_atomic_t cleanup_count = 0;
struct sigaction replaced[MaxSignal];
bool caught[MaxSignal];

void RunCleanups() {
    for (auto i = cleanup_count; i > 0; --i) cleanups[i - 1]();
    cleanup_count = 0;
}

void OnFatalSignal(int signal_number, siginfo_t* info, void*) {
    RunCleanups();
    // Let the signal do what it would have done without us. A fault (SEGV from
    // the kernel) strikes again when the handler returns; a sent signal is
    // sent again, and arrives once the handler returns.
    sigaction(signal_number, &replaced[signal_number], nullptr);
    if (info->si_code <= 0) raise(signal_number);
}

// drive itself always returns from main, with every cleanup done: an exit
// while one is still waiting comes from inside a library call (a module's
// DrawFrame), in the middle of the work, and is no success.
void OnExitMidWork() {
    if (cleanup_count == 0) return;
    const SignalsHeldBack blocked(FatalSignals());
    RunCleanups();
    std::fputs("drive: the renderer module ended the program (it called exit) before drive was done\n", stderr);
    _exit(1);
}

}  // namespace

SignalsHeldBack::SignalsHeldBack(std::span<const int> signal_numbers) {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal_number : signal_numbers) sigaddset(&held, signal_number);
    sigprocmask(SIG_BLOCK, &held, &before_);
}

SignalsHeldBack::~SignalsHeldBack() { sigprocmask(SIG_SETMASK, &before_, nullptr); }

CleanupOnFatalSignal::CleanupOnFatalSignal(Cleanup cleanup) : cleanup_(cleanup) {
    static const bool exit_watched = std::atexit(OnExitMidWork) == 0;
    if (!exit_watched) throw std::runtime_error("cannot watch for exit");
    const SignalsHeldBack blocked(FatalSignals());
    if (cleanup_count == MaxCleanups) throw std::logic_error("too many cleanups for fatal signals");
    if (cleanup_count == 0) {
        struct sigaction action {};
        action.sa_sigaction = OnFatalSignal;
        action.sa_flags = SA_SIGINFO;
        sigfillset(&action.sa_mask);
        for (const int signal_number : FatalSignals()) {
            sigaction(signal_number, nullptr, &replaced[signal_number]);
            // An ignored signal (nohup's SIGHUP) ends nothing: leave it ignored.
            caught[signal_number] = replaced[signal_number].sa_handler != SIG_IGN;
            if (caught[signal_number]) sigaction(signal_number, &action, nullptr);
        }
    }
    cleanups[cleanup_count] = cleanup_;
    cleanup_count = cleanup_count + 1;
}

CleanupOnFatalSignal::~CleanupOnFatalSignal() {
    const SignalsHeldBack blocked(FatalSignals());
    std::size_t count = static_cast<std::size_t>(cleanup_count);
    if (count == 0) return;  // a signal has run them all already
    std::size_t at = 0;
    while (at < count && cleanups[at] != cleanup_) ++at;
    for (; at + 1 < count; ++at) cleanups[at] = cleanups[at + 1];
    cleanup_count = static_cast<std::sig_atomic_t>(--count);
    if (count > 0) return;
    for (const int signal_number : FatalSignals()) {
        if (caught[signal_number]) sigaction(signal_number, &replaced[signal_number], nullptr);
    }
}

}  // namespace drive
