/*
 * Holds the terminal in raw mode on the alternate screen for the life of a TerminalSession. The
 * constructor saves the modes, arranges for Leave on fatal signals, and installs the stop and
 * continue handlers before it switches over. Handlers receive no object, so the modes and the
 * redraw flag are shared at file level, which allows one session at a time. Enter raises that flag
 * and TakeRedraw clears it.
 */
#include "host/terminal_session.h"

#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "host/failure.h"

namespace drive {
namespace {

constexpr char EnterScreen[] = "\x1b[?1049h\x1b[?25l\x1b[2J";
constexpr char LeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// Read by the signal handlers, so plain data set before they are installed.
termios saved_modes;
termios raw_modes;
volatile std::sig_atomic_t redraw = 0;

// Both are async-signal-safe: write and tcsetattr only.
void Leave() {
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, LeaveScreen, sizeof LeaveScreen - 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved_modes);
}

void Enter() {
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw_modes);
    [[maybe_unused]] const auto written = write(STDOUT_FILENO, EnterScreen, sizeof EnterScreen - 1);
    redraw = 1;
}

void OnContinue(int) {
    // A handler can run between a failed call and the check of its errno, so the value is put
    // back.
    const int saved_errno = errno;
    Enter();
    errno = saved_errno;
}

void OnStop(int) {
    const int saved_errno = errno;
    Leave();
    // Stop as the signal would have stopped us, then take the terminal again
    // (SIGCONT's handler does too; a stop the kernel refuses, in an orphaned
    // process group, still needs it).
    struct sigaction stop_by_default {};
    stop_by_default.sa_handler = SIG_DFL;
    struct sigaction ours {};
    sigaction(SIGTSTP, &stop_by_default, &ours);
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    // SIGTSTP is blocked while its own handler runs; without this the raise would stay pending and
    // the process would not stop here.
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
    // Blocked again before the handler returns to its place, so a further stop cannot nest inside
    // this one.
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    sigaction(SIGTSTP, &ours, nullptr);
    Enter();
    errno = saved_errno;
}

void Install(int signal_number, void (*handler)(int), struct sigaction& replaced) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal_number, &action, &replaced);
}

}  // namespace

TerminalSession::TerminalSession() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw Failure("play needs a terminal on standard input and output");
    }
    if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) throw Failure(WithErrno("cannot read the terminal's modes"));
    restore_on_signal_.emplace(Leave);
    raw_modes = saved_modes;
    // Without ISIG, Ctrl-C and Ctrl-Z arrive as bytes instead of signals; without ICRNL, Enter
    // reads as carriage return.
    raw_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw_modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    // With both at zero a read returns at once, with 0 bytes when no key is waiting.
    raw_modes.c_cc[VMIN] = 0;
    raw_modes.c_cc[VTIME] = 0;
    Install(SIGTSTP, OnStop, replaced_stop_);
    Install(SIGCONT, OnContinue, replaced_continue_);
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw_modes) != 0 ||
        write(STDOUT_FILENO, EnterScreen, sizeof EnterScreen - 1) < 0) {
        const int error = errno;
        // A constructor that throws gets no destructor call, so the undoing happens here.
        Leave();
        sigaction(SIGTSTP, &replaced_stop_, nullptr);
        sigaction(SIGCONT, &replaced_continue_, nullptr);
        errno = error;
        throw Failure(WithErrno("cannot set up the terminal"));
    }
}

TerminalSession::~TerminalSession() {
    // The handlers go first, so that a late SIGCONT cannot run Enter after Leave.
    sigaction(SIGTSTP, &replaced_stop_, nullptr);
    sigaction(SIGCONT, &replaced_continue_, nullptr);
    Leave();
}

void TerminalSession::Size(int& columns, int& lines) const {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = winsize{};
    columns = size.ws_col;
    lines = size.ws_row;
}

bool TerminalSession::TakeRedraw() {
    const bool wanted = redraw != 0;
    redraw = 0;
    return wanted;
}

void TerminalSession::Suspend() { raise(SIGTSTP); }

}  // namespace drive
