#include "host/terminal_session.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>

#include "host/failure.h"

namespace drive {
namespace {

constexpr char EnterScreen[] = "\x1b[?1049h\x1b[?25l\x1b[2J";
constexpr char LeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

termios saved_modes;
volatile std::sig_atomic_t interrupted = 0;

void NoteSignal(int) { interrupted = 1; }

}  // namespace

TerminalSession::TerminalSession() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw Failure("play needs a terminal on standard input and output");
    }
    if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) throw Failure(WithErrno("cannot read the terminal's modes"));
    termios raw = saved_modes;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) throw Failure(WithErrno("cannot set the terminal's modes"));
    struct sigaction action {};
    action.sa_handler = NoteSignal;
    sigemptyset(&action.sa_mask);
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal_number, &action, nullptr);
    if (write(STDOUT_FILENO, EnterScreen, sizeof EnterScreen - 1) < 0) {
        tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_modes);
        throw Failure(WithErrno("cannot write to the terminal"));
    }
}

TerminalSession::~TerminalSession() {
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, LeaveScreen, sizeof LeaveScreen - 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_modes);
}

void TerminalSession::Size(int& columns, int& lines) const {
    winsize size{};
    ioctl(STDOUT_FILENO, TIOCGWINSZ, &size);
    columns = size.ws_col;
    lines = size.ws_row;
}

bool TerminalSession::Interrupted() { return interrupted != 0; }

}  // namespace drive
