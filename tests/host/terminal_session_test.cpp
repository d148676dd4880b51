// The terminal session, as a library user would meet it: it takes signal
// handlers for its time and gives back the ones it found.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "host/terminal/terminal_session.h"

namespace {

void Marker(int) {}

TEST(TerminalSession, PutsBackTheSignalHandlersItReplaced) {
    int terminal = -1;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (child == 0) {  // standard input and output are the pseudo-terminal here
        setenv("TERM", "xterm", 1);  // a terminal that draws, whatever the test inherited
        const int signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT};
        for (const int signal_number : signals) std::signal(signal_number, Marker);
        {
            const drive::TerminalSession session;
            struct sigaction during {};
            sigaction(SIGTERM, nullptr, &during);
            if (during.sa_handler == Marker) _exit(2);  // it must catch while it holds the terminal
        }
        for (const int signal_number : signals) {
            struct sigaction after {};
            sigaction(signal_number, nullptr, &after);
            if (after.sa_handler != Marker) _exit(10 + signal_number);
        }
        _exit(0);
    }
    int status = 0;
    char drain[4096];
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (read(terminal, drain, sizeof drain) < 0) usleep(1000);
    }
    close(terminal);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "2: not caught while held; 10 + n: signal n not given back";
}

}  // namespace
