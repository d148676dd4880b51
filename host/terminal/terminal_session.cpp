#include "host/terminal/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "host/failure.h"

namespace drive {
namespace {

constexpr char EnterScreen[] = "\x1b[?1049h\x1b[?25l\x1b[2J";
constexpr char LeaveScreen[] = "\x1b[0m\x1b[?25h\x1b[?1049l";

// The signals whose handlers write to the terminal (leaving or retaking its
// screen), and those of them that end the player.
constexpr int TerminalSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGTSTP, SIGCONT};
constexpr int EndingSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

// Read by the signal handlers, so plain data set before they are installed.
termios saved_modes;
termios raw_modes;
volatile std::sig_atomic_t redraw = 0;
// The terminal opened anew, non-blocking, so that setting O_NONBLOCK never
// touches the shell's open file; standard output itself (blocking) when the
// terminal cannot be opened by name.
int output = STDOUT_FILENO;

// Whether `descriptor` would take more now, else waits until it would: for
// ever, but a signal that is let in ends the wait. `mask` is what is blocked
// meanwhile (nullptr: as now).
void WaitForRoom(int descriptor, const sigset_t* mask) {
    pollfd room{descriptor, POLLOUT, 0};
    ppoll(&room, 1, nullptr, mask);
}

// As much of `text` as the terminal takes without waiting. Async-signal-safe.
void WriteWhatFits(const char* text, std::size_t size) {
    std::size_t done = 0;
    while (done < size) {
        const ssize_t written = write(output, text + done, size - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;
        done += static_cast<std::size_t>(written);
    }
}

// The modes as they were, and the keys typed meanwhile dropped. TCSANOW: a
// terminal that does not read would never let TCSAFLUSH's wait for the
// output end.
void RestoreModes() {
    tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_modes);
}

// All async-signal-safe. What was not yet sent of a frame is dropped (it
// would be drawn on the screen being left), which makes room for the rest.
void LeaveNow() {
    tcflush(output, TCOFLUSH);
    WriteWhatFits(LeaveScreen, sizeof LeaveScreen - 1);
    RestoreModes();
}

void Enter() {
    tcflush(STDIN_FILENO, TCIFLUSH);
    tcsetattr(STDIN_FILENO, TCSANOW, &raw_modes);
    WriteWhatFits(EnterScreen, sizeof EnterScreen - 1);
    redraw = 1;
}

void OnContinue(int) {
    const int saved_errno = errno;
    Enter();
    errno = saved_errno;
}

void OnStop(int) {
    const int saved_errno = errno;
    LeaveNow();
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
    sigprocmask(SIG_UNBLOCK, &stop, nullptr);
    raise(SIGTSTP);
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

// The terminal on standard output, opened again: a new open file of our own.
int OpenOwnOutput() {
    const int descriptor = open("/proc/self/fd/1", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor >= 0 && isatty(descriptor)) return descriptor;
    if (descriptor >= 0) close(descriptor);
    return STDOUT_FILENO;
}

}  // namespace

bool TerminalTakesEscapes(const char* term) {
    return term != nullptr && *term != '\0' && std::string_view(term) != "dumb";
}

TerminalSession::TerminalSession() {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        throw Failure("play needs a terminal on standard input and output");
    }
    if (!TerminalTakesEscapes(std::getenv("TERM"))) {
        throw Failure("play cannot draw on this terminal: TERM is unset, empty or \"dumb\"");
    }
    if (tcgetattr(STDIN_FILENO, &saved_modes) != 0) throw Failure(WithErrno("cannot read the terminal's modes"));
    output = OpenOwnOutput();
    restore_on_signal_.emplace(LeaveNow);
    raw_modes = saved_modes;
    raw_modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw_modes.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL);
    raw_modes.c_cc[VMIN] = 0;
    raw_modes.c_cc[VTIME] = 0;
    Install(SIGTSTP, OnStop, replaced_stop_);
    Install(SIGCONT, OnContinue, replaced_continue_);
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw_modes) != 0 ||
        write(STDOUT_FILENO, EnterScreen, sizeof EnterScreen - 1) < 0) {
        const int error = errno;
        LeaveNow();
        sigaction(SIGTSTP, &replaced_stop_, nullptr);
        sigaction(SIGCONT, &replaced_continue_, nullptr);
        restore_on_signal_.reset();
        if (output != STDOUT_FILENO) close(output);
        output = STDOUT_FILENO;
        errno = error;
        throw Failure(WithErrno("cannot set up the terminal"));
    }
}

TerminalSession::~TerminalSession() {
    sigaction(SIGTSTP, &replaced_stop_, nullptr);
    sigaction(SIGCONT, &replaced_continue_, nullptr);
    // The whole frame before it, then the main screen: a slow terminal is
    // waited for here (a signal still ends the wait, and the player).
    std::size_t done = 0;
    while (done < sizeof LeaveScreen - 1) {
        const ssize_t written = write(output, LeaveScreen + done, sizeof LeaveScreen - 1 - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written < 0 && errno == EAGAIN) {
            WaitForRoom(output, nullptr);
        } else if (written < 0 && errno != EINTR) {
            break;  // a terminal gone: nothing to put back there
        }
    }
    RestoreModes();
    restore_on_signal_.reset();
    if (output != STDOUT_FILENO) close(output);
    output = STDOUT_FILENO;
}

void TerminalSession::Size(int& columns, int& lines) const {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = winsize{};
    columns = size.ws_col;
    lines = size.ws_row;
}

void TerminalSession::WriteFrame(std::string_view frame) const {
    const SignalsHeldBack held_back(TerminalSignals);
    // While the terminal takes nothing, the signals that end the player are
    // let in: held back, they would wait for as long as it does.
    sigset_t waiting;
    sigprocmask(SIG_SETMASK, nullptr, &waiting);
    for (const int signal_number : EndingSignals) sigdelset(&waiting, signal_number);
    std::size_t done = 0;
    while (done < frame.size()) {
        const ssize_t written = write(output, frame.data() + done, frame.size() - done);
        if (written > 0) {
            done += static_cast<std::size_t>(written);
        } else if (written == 0 || errno == EAGAIN) {
            WaitForRoom(output, &waiting);
        } else if (errno != EINTR) {
            throw Failure(WithErrno("cannot write to the terminal"));
        }
    }
}

bool TerminalSession::TakeRedraw() {
    const bool wanted = redraw != 0;
    redraw = 0;
    return wanted;
}

void TerminalSession::Suspend() { raise(SIGTSTP); }

}  // namespace drive
