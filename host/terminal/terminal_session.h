// The terminal as the player needs it: raw, unechoed input, the alternate
// screen, no cursor. Everything is put back when the session ends, also when
// a signal ends the program (which then ends by that signal). A stop (Ctrl-Z,
// SIGTSTP) puts the terminal back while stopped and takes it again on
// continuing. The signal handlers the session replaced are put back with it.
//
// The session writes through a descriptor of its own on the terminal, which
// never blocks: a terminal that stops reading (a stopped link, a full pseudo-
// terminal nobody reads) keeps a frame waiting, but not a signal that ends
// the player, nor the putting back that the signal runs.
#pragma once

#include <csignal>
#include <optional>
#include <string_view>

#include "host/fatal_signals.h"

namespace drive {

// False when `term` (TERM, may be null) is unset, empty or "dumb": such a
// terminal takes no escape sequences, so nothing can be drawn there.
bool TerminalTakesEscapes(const char* term);

class TerminalSession {
public:
    // Throws Failure unless standard input and output are both terminals
    // and TERM says they take escape sequences; then nothing is written.
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Columns and lines of the terminal now; 0 when it does not say.
    void Size(int& columns, int& lines) const;

    // Writes a frame whole: a stop, or a signal that ends the player, waits
    // until it has gone out, so no escape sequence is cut in half, unless
    // the terminal stops taking it. While it waits for the terminal, a signal
    // that ends the player ends it there. Throws Failure when the terminal
    // cannot be written.
    void WriteFrame(std::string_view frame) const;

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
