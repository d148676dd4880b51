// The terminal as the player needs it: raw, unechoed input, the alternate
// screen, no cursor. Everything is put back when the session ends, also when
// it ends through an error or a signal (SIGINT, SIGTERM, SIGHUP).
#pragma once

#include <termios.h>

namespace drive {

class TerminalSession {
public:
    // Throws Failure unless standard input and output are both terminals.
    TerminalSession();
    ~TerminalSession();
    TerminalSession(const TerminalSession&) = delete;
    TerminalSession& operator=(const TerminalSession&) = delete;

    // Columns and lines of the terminal now.
    void Size(int& columns, int& lines) const;

    // Set once a terminating signal has arrived.
    static bool Interrupted();
};

}  // namespace drive
