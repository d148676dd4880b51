// drive play whose keyboard's terminal hangs up while the terminal it draws
// on stays open (input and output on two pseudo-terminals, neither of them
// controlling, so no SIGHUP comes): no key can quit it any more, so it ends
// by itself, with one line, putting back the screen it drew on.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace scene_test {
namespace {

constexpr char LeaveScreen[] = "\x1b[?1049l";
constexpr char PictureEnd[] = "\x1b[0m";

// Appends what `terminal` has to give within `milliseconds`; false when it
// gave nothing.
bool ReadSome(int terminal, std::string& into, int milliseconds) {
    pollfd bytes{terminal, POLLIN, 0};
    if (poll(&bytes, 1, milliseconds) <= 0) return false;
    char buffer[65536];
    const ssize_t count = read(terminal, buffer, sizeof buffer);
    if (count <= 0) return false;
    into.append(buffer, static_cast<std::size_t>(count));
    return true;
}

TEST(TerminalHangup, InputHangingUpEndsThePlayerWithOneLine) {
    int keyboard = -1;
    int keyboard_side = -1;
    int screen = -1;
    int screen_side = -1;
    winsize size{};
    size.ws_col = 160;
    size.ws_row = 48;
    ASSERT_EQ(openpty(&keyboard, &keyboard_side, nullptr, nullptr, &size), 0);
    ASSERT_EQ(openpty(&screen, &screen_side, nullptr, nullptr, &size), 0);
    int errors[2];
    ASSERT_EQ(pipe2(errors, O_CLOEXEC), 0);
    const pid_t player = fork();
    if (player == 0) {
        setsid();  // no controlling terminal: the hang-up sends no signal
        dup2(keyboard_side, STDIN_FILENO);
        dup2(screen_side, STDOUT_FILENO);
        dup2(errors[1], STDERR_FILENO);
        // Only the test holds the other ends: closing them must reach the player.
        for (const int descriptor : {keyboard, keyboard_side, screen, screen_side}) close(descriptor);
        setenv("TERM", "xterm-256color", 1);
        setenv("COLORTERM", "truecolor", 1);
        execl(DRIVE_PATH, DRIVE_PATH, "play", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(keyboard_side);
    close(screen_side);
    close(errors[1]);

    std::string shown;
    while (shown.find(PictureEnd) == std::string::npos) {
        if (!ReadSome(screen, shown, 10'000)) break;
    }
    ASSERT_NE(shown.find(PictureEnd), std::string::npos) << "a picture first";
    const std::size_t before_hangup = shown.size();
    close(keyboard);  // the keyboard's terminal hangs up

    // Until it ends, reading what it draws so that it never waits for us.
    int status = 0;
    while (waitpid(player, &status, WNOHANG) == 0) ReadSome(screen, shown, 10);
    while (ReadSome(screen, shown, 0)) {
    }
    std::string error;
    while (ReadSome(errors[0], error, 0)) {
    }
    close(errors[0]);
    close(screen);

    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(error.rfind("drive: ", 0), 0u) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_NE(shown.find(LeaveScreen, before_hangup), std::string::npos) << "main screen back";
    EXPECT_NE(shown.find("\x1b[?25h", before_hangup), std::string::npos) << "cursor shown again";
}

}  // namespace
}  // namespace scene_test
