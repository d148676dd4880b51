// drive play in a pseudo-terminal, as a person runs it: the picture arrives
// in 24-bit colour, the arrow keys move the car, q quits, and the terminal's
// modes and screen are put back.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "tests/loaded_scene.h"

namespace scene_test {
namespace {

class PlayInTerminal {
public:
    PlayInTerminal(unsigned short columns, unsigned short lines) {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = lines;
        child_ = forkpty(&master_, nullptr, nullptr, &size);
        if (child_ == 0) {
            execl(DRIVE_PATH, DRIVE_PATH, "play", "--fps", "30", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~PlayInTerminal() {
        if (child_ > 0 && !waited_) {
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(master_);
    }

    // Collects output for a while.
    void Read(std::chrono::milliseconds duration) {
        const auto until = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < until) {
            pollfd output{master_, POLLIN, 0};
            if (poll(&output, 1, 20) <= 0) continue;
            char bytes[65536];
            const ssize_t count = read(master_, bytes, sizeof bytes);
            if (count > 0) output_.append(bytes, static_cast<std::size_t>(count));
        }
    }
    void Type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

    int Wait() {
        int status = 0;
        for (int tries = 0; tries < 200 && waitpid(child_, &status, WNOHANG) == 0; ++tries) Read(std::chrono::milliseconds(10));
        waited_ = true;
        Read(std::chrono::milliseconds(200));  // what it wrote last may still be on its way

        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    termios Modes() const {
        termios modes{};
        tcgetattr(master_, &modes);
        return modes;
    }
    const std::string& Output() const { return output_; }

private:
    int master_ = -1;
    pid_t child_ = -1;
    bool waited_ = false;
    std::string output_;
};

// Rebuilds the last whole picture in the output from its colour codes and
// half blocks: foreground is the upper pixel, background the lower.
Picture LastPicture(const std::string& output) {
    Picture picture{};
    const std::size_t last_line = output.rfind("\x1b[48;1H");
    if (last_line == std::string::npos) return picture;
    const std::size_t start = output.rfind("\x1b[1;1H", last_line);
    std::uint32_t foreground = 0;
    std::uint32_t background = 0;
    int line = 0;
    int column = 0;
    for (std::size_t at = start; at < output.size() && line < FrameHeight / 2;) {
        if (output.compare(at, 2, "\x1b[") == 0) {
            const std::size_t end = output.find_first_of("Hm", at);
            if (end == std::string::npos) break;
            const std::string code = output.substr(at + 2, end - at - 2);
            unsigned a = 0, r = 0, g = 0, b = 0;
            if (output[end] == 'H' && std::sscanf(code.c_str(), "%u;", &a) == 1) {
                line = static_cast<int>(a) - 1;
                column = 0;
            } else if (std::sscanf(code.c_str(), "%u;2;%u;%u;%u", &a, &r, &g, &b) == 4) {
                (a == 38 ? foreground : background) = r << 16 | g << 8 | b;
            }
            at = end + 1;
        } else if (output.compare(at, 3, "\u2580") == 0) {
            if (column < FrameWidth) {
                for (const auto& [row, color] : {std::pair{2 * line, foreground}, std::pair{2 * line + 1, background}}) {
                    std::uint8_t* p = picture.data() + 3 * (FrameWidth * row + column);
                    p[0] = static_cast<std::uint8_t>(color >> 16);
                    p[1] = static_cast<std::uint8_t>(color >> 8);
                    p[2] = static_cast<std::uint8_t>(color);
                }
            }
            ++column;
            at += 3;
        } else {
            ++at;
        }
    }
    return picture;
}

TEST(TerminalPlay, ShowsTheSceneSteersQuitsAndRestoresTheTerminal) {
    PlayInTerminal play(160, 48);
    const termios before = play.Modes();
    play.Read(std::chrono::milliseconds(600));
    EXPECT_NE(play.Output().find("\x1b[38;2;48;38;83m"), std::string::npos) << "top of the sky";
    EXPECT_NE(play.Output().find(";2;222;82;78m"), std::string::npos) << "the car's body";
    EXPECT_EQ(CarColumnIn(LastPicture(play.Output())), 80);
    for (int press = 0; press < 5; ++press) {
        play.Type("\x1b[D");
        play.Read(std::chrono::milliseconds(80));
    }
    play.Read(std::chrono::milliseconds(200));
    const int column = CarColumnIn(LastPicture(play.Output()));
    // Five presses of left, two columns a frame; presses that land in the same
    // frame steer it once, so a slow machine may see fewer steps.
    EXPECT_GE(column, 70);
    EXPECT_LT(column, 80);
    EXPECT_EQ(column % 2, 0);
    play.Type("q");
    EXPECT_EQ(play.Wait(), 0);
    const std::string& output = play.Output();
    EXPECT_NE(output.rfind("\x1b[?25h"), std::string::npos) << "cursor shown again";
    EXPECT_NE(output.rfind("\x1b[?1049l"), std::string::npos) << "main screen back";
    const termios after = play.Modes();
    EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), before.c_lflag & (ICANON | ECHO | ISIG));
}

TEST(TerminalPlay, SaysWhenTheTerminalIsTooSmall) {
    PlayInTerminal play(80, 24);
    play.Read(std::chrono::milliseconds(400));
    EXPECT_NE(play.Output().find("terminal is 80x24; drive play needs 160x48"), std::string::npos);
    EXPECT_EQ(play.Output().find("\u2580"), std::string::npos) << "no picture while too small";
    play.Type("\x03");
    EXPECT_EQ(play.Wait(), 0);
}

}  // namespace
}  // namespace scene_test
