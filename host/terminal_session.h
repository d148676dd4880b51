// The terminal as the player needs it: raw, unechoed input, the alternate
// screen, no cursor. Everything is put back when the session ends, also when
// a signal ends the program (which then ends by that signal). A stop (Ctrl-Z,
// SIGTSTP) puts the terminal back while stopped and takes it again on
// continuing. The signal handlers the session replaced are put back with it.
#pragma once

#include <csignal>
#include <optional>

#include "host/fatal_signals.h"

namespace drive {

class TerminalSession {
public:
    // Throws Failure unless standard input and output are both terminals.
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Columns and lines of the terminal now; 0 when it does not say.
    void Size(int& columns, int& lines) const;

    // True once after the session has taken the terminal again (after a
    // stop): what was on the screen is gone.
    static bool TakeRedraw();

    // Stops the program as Ctrl-Z in a shell does; returns once continued.
    static void Suspend();

private:
    struct sigaction replaced_stop_ {};
    struct sigaction replaced_continue_ {};
    std::optional<CleanupOnFatalSignal> restore_on_signal_;  // once the modes to restore are known
};

}  // namespace drive
