// drive play in a pseudo-terminal, as a person runs it from a shell: the
// picture arrives in the terminal's colours, centred, at the size the
// terminal has, keys steer
// and quit, a stop gives the terminal back until the player continues, and
// however it ends the terminal's modes and screen are put back.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <filesystem>

#include "host/terminal/scale_down.h"
#include "host/terminal/terminal_picture.h"
#include "scene/sky_band.h"
#include "tests/host/decoded_gif.h"
#include "tests/host/terminal_emulator.h"
#include "tests/loaded_scene.h"

namespace scene_test {
namespace {

using namespace std::chrono_literals;

constexpr char LeaveScreen[] = "\x1b[?1049l";
constexpr char EnterScreen[] = "\x1b[?1049h";
// The end of a frame: its last half block, then colours reset.
constexpr char PictureEnd[] = "\u2580\x1b[0m";
constexpr char PictureEndLower[] = "\u2584\x1b[0m";

std::size_t FindPictureEnd(const std::string& output, std::size_t from) {
    return std::min(output.find(PictureEnd, from), output.find(PictureEndLower, from));
}
std::size_t LastPictureEnd(const std::string& output) {
    const std::size_t upper = output.rfind(PictureEnd);
    const std::size_t lower = output.rfind(PictureEndLower);
    if (upper == std::string::npos) return lower;
    if (lower == std::string::npos) return upper;
    return std::max(upper, lower);
}

// The terminal as the player's children find it: a 24-bit one unless told;
// null leaves the variable unset.
struct Environment {
    const char* term = "xterm-256color";
    const char* colorterm = "truecolor";
    const char* folder = nullptr;  // the working folder, when not the test's
};

class PlayInTerminal {
public:
    // The player runs as a shell runs a job: in a process group of its own,
    // in the terminal's foreground, with a parent in the session (so a stop
    // really stops it). That parent ends as the player ends.
    PlayInTerminal(unsigned short columns, unsigned short lines, Environment environment = {}) {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = lines;
        child_ = forkpty(&master_, nullptr, nullptr, &size);
        if (child_ != 0) return;
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        const pid_t player = fork();
        if (player == 0) {
            // A shell's foreground job: signals have their default actions,
            // whatever the test inherited (a background job ignores SIGINT).
            for (const int signal_number : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGTSTP}) {
                std::signal(signal_number, SIG_DFL);
            }
            if (environment.term != nullptr) {
                setenv("TERM", environment.term, 1);
            } else {
                unsetenv("TERM");
            }
            if (environment.colorterm != nullptr) {
                setenv("COLORTERM", environment.colorterm, 1);
            } else {
                unsetenv("COLORTERM");
            }
            if (environment.folder != nullptr && chdir(environment.folder) != 0) _exit(126);
            setpgid(0, 0);
            std::signal(SIGTTOU, SIG_IGN);
            tcsetpgrp(STDIN_FILENO, getpid());
            std::signal(SIGTTOU, SIG_DFL);
            execl(DRIVE_PATH, DRIVE_PATH, "play", "--fps", "30", static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        waitpid(player, &status, 0);
        if (WIFSIGNALED(status)) {
            std::signal(WTERMSIG(status), SIG_DFL);
            kill(getpid(), WTERMSIG(status));
        }
        _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 126);
    }
    ~PlayInTerminal() {
        if (child_ > 0 && !waited_) {
            kill(-Player(), SIGKILL);
            kill(child_, SIGKILL);
            waitpid(child_, nullptr, 0);
        }
        close(master_);
    }

    // From now on the terminal takes at most this many bytes a second, as a
    // slow link does; the player must keep up with its keys all the same.
    void ReadSlowly(std::size_t bytes_per_second) {
        bytes_per_second_ = bytes_per_second;
        slow_since_ = std::chrono::steady_clock::now();
        slow_bytes_ = 0;
    }

    // Collects output for a while.
    void Read(std::chrono::milliseconds duration) {
        const auto until = std::chrono::steady_clock::now() + duration;
        while (std::chrono::steady_clock::now() < until) {
            std::size_t allowed = 65536;
            if (bytes_per_second_ > 0) {
                const auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - slow_since_);
                const auto budget = static_cast<std::size_t>(elapsed.count() * static_cast<double>(bytes_per_second_));
                allowed = std::min<std::size_t>(allowed, budget > slow_bytes_ ? budget - slow_bytes_ : 0);
            }
            pollfd output{master_, POLLIN, 0};
            // Nothing may be taken yet: wait without watching the terminal.
            if (poll(&output, allowed > 0 ? 1 : 0, allowed > 0 ? 20 : 5) <= 0) continue;
            char bytes[65536];
            const ssize_t count = read(master_, bytes, allowed);
            if (count <= 0) continue;
            output_.append(bytes, static_cast<std::size_t>(count));
            slow_bytes_ += static_cast<std::size_t>(count);
        }
    }
    // Reads until a whole picture has arrived after `from` (the player is
    // up, or playing on); false when none comes within seconds.
    bool WaitForPicture(std::size_t from = 0) {
        for (int tries = 0; tries < 250; ++tries) {
            if (FindPictureEnd(output_, from) != std::string::npos) return true;
            Read(20ms);
        }
        return false;
    }
    void Type(const std::string& keys) { ASSERT_EQ(write(master_, keys.data(), keys.size()), static_cast<ssize_t>(keys.size())); }

    // The player's process group (its id is the player's).
    pid_t Player() const { return tcgetpgrp(master_); }
    void Signal(int signal_number) { kill(Player(), signal_number); }
    bool Stopped() const {
        std::ifstream stat("/proc/" + std::to_string(stopped_player_ > 0 ? stopped_player_ : Player()) + "/stat");
        std::string pid, name, state;
        stat >> pid >> name >> state;
        return state == "T";
    }
    // Waits until the player is stopped (true) or time runs out.
    bool WaitUntilStopped() {
        stopped_player_ = Player();
        for (int tries = 0; tries < 250 && !Stopped(); ++tries) Read(20ms);
        return Stopped();
    }

    // Waits for the player to end: its exit status, or 128 + the signal that ended it.
    int Wait() {
        int status = 0;
        const auto give_up = std::chrono::steady_clock::now() + 10s;
        while (waitpid(child_, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < give_up) Read(10ms);
        waited_ = true;
        Read(200ms);  // what it wrote last may still be on its way
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    bool Running() { return waitpid(child_, nullptr, WNOHANG) == 0; }

    // Stops reading, and returns once the player has handed the terminal
    // nothing for many frames' time: a frame is waiting for room that never
    // comes.
    void StopReadingUntilTheFrameWaits() {
        for (std::uint64_t last = Written();;) {
            std::this_thread::sleep_for(300ms);
            const std::uint64_t now = Written();
            if (now == last) return;
            last = now;
        }
    }
    // As Wait, but reading nothing until the player has ended, and with no
    // time limit of its own.
    int WaitWithoutReading() {
        int status = 0;
        waitpid(child_, &status, 0);
        waited_ = true;
        if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    termios Modes() const {
        termios modes{};
        tcgetattr(master_, &modes);
        return modes;
    }
    const std::string& Output() const { return output_; }
    int Master() const { return master_; }

private:
    // Bytes the player has written so far (to the terminal: it has no other output).
    std::uint64_t Written() const {
        std::ifstream io("/proc/" + std::to_string(Player()) + "/io");
        std::string field;
        std::uint64_t value = 0;
        while (io >> field >> value && field != "wchar:") {
        }
        return value;
    }

    int master_ = -1;
    pid_t child_ = -1;
    pid_t stopped_player_ = 0;
    bool waited_ = false;
    std::size_t bytes_per_second_ = 0;  // 0: as fast as it comes
    std::chrono::steady_clock::time_point slow_since_;
    std::size_t slow_bytes_ = 0;
    std::string output_;
};

constexpr tcflag_t LineModes = ICANON | ECHO | ISIG;

// The screen after the output up to the end of the last whole frame.
TerminalEmulator ScreenAfter(const std::string& output, int columns, int lines, std::size_t end) {
    TerminalEmulator screen(columns, lines);
    if (end != std::string::npos) screen.Feed(std::string_view(output).substr(0, end + 3));
    return screen;
}

// The picture on a screen of 24-bit colours, `width` x `height` pixels from cell (top, left).
std::vector<std::uint8_t> PictureOn(const TerminalEmulator& screen, int top, int left, int width, int height) {
    std::vector<std::uint8_t> picture(static_cast<std::size_t>(width * height * 3));
    for (int row = 0; row < height; ++row) {
        for (int column = 0; column < width; ++column) {
            const ShownCell& cell = screen.At(top + row / 2, left + column);
            const std::uint32_t color = (row % 2 == 0 ? cell.upper : cell.lower).value;
            std::uint8_t* p = picture.data() + 3 * (row * width + column);
            p[0] = static_cast<std::uint8_t>(color >> 16);
            p[1] = static_cast<std::uint8_t>(color >> 8);
            p[2] = static_cast<std::uint8_t>(color);
        }
    }
    return picture;
}

// The last whole picture at full size.
Picture LastPicture(const std::string& output) {
    const TerminalEmulator screen = ScreenAfter(output, FrameWidth, FrameHeight / 2, LastPictureEnd(output));
    const auto rgb = PictureOn(screen, 0, 0, FrameWidth, FrameHeight);
    Picture picture{};
    std::copy(rgb.begin(), rgb.end(), picture.begin());
    return picture;
}

TEST(TerminalPlay, ShowsTheSceneSteersQuitsAndRestoresTheTerminal) {
    PlayInTerminal play(160, 48);
    const termios before = play.Modes();
    ASSERT_TRUE(play.WaitForPicture());
    play.Read(300ms);
    const Picture shown = LastPicture(play.Output());
    EXPECT_EQ(PixelAt(shown.data(), 0, 0), scene::GradientColor(0)) << "top of the sky, in 24-bit colour";
    EXPECT_EQ(CarColumnIn(shown), 80);
    for (const char* left : {"\x1b[1;5D", "\x1b[1;5D", "\x1bOD", "\x1b[1;5D", "\x1b[D"}) {  // mostly Ctrl-Left
        play.Type(left);
        play.Read(80ms);
    }
    play.Read(200ms);
    const int column = CarColumnIn(LastPicture(play.Output()));
    // Five presses of left, two columns a frame; presses that land in the same
    // frame steer it once, so a slow machine may see fewer steps.
    EXPECT_GE(column, 70);
    EXPECT_LT(column, 80);
    EXPECT_EQ(column % 2, 0);
    play.Type("\x1b[1;2Q");  // Shift-F2 is no key of ours
    play.Read(200ms);
    EXPECT_TRUE(play.Running()) << "Shift-F2 does not quit";
    play.Type("q");
    EXPECT_EQ(play.Wait(), 0);
    const std::string& output = play.Output();
    EXPECT_NE(output.rfind("\x1b[?25h"), std::string::npos) << "cursor shown again";
    EXPECT_NE(output.rfind(LeaveScreen), std::string::npos) << "main screen back";
    const termios after = play.Modes();
    EXPECT_EQ(after.c_lflag & LineModes, before.c_lflag & LineModes);
}

TEST(TerminalPlay, ShowsTheWholeSceneAveragedInAClassicTerminal) {
    PlayInTerminal play(80, 24);
    ASSERT_TRUE(play.WaitForPicture());
    const TerminalEmulator screen = ScreenAfter(play.Output(), 80, 24, FindPictureEnd(play.Output(), 0));
    for (int line = 0; line < 24; ++line) {
        for (int column = 0; column < 80; ++column) ASSERT_TRUE(screen.At(line, column).drawn) << line << "," << column;
    }
    const auto shown = PictureOn(screen, 0, 0, 80, 48);
    // The first frame, each 2 x 2 block of pixels averaged.
    const Picture frame = LoadedScene().Draw(0, 0);
    int differences = 0;
    for (int row = 0; row < 48; ++row) {
        for (int column = 0; column < 80; ++column) {
            for (int channel = 0; channel < 3; ++channel) {
                unsigned sum = 0;
                for (const int dy : {0, 1}) {
                    for (const int dx : {0, 1}) sum += frame[static_cast<std::size_t>(3 * ((2 * row + dy) * FrameWidth + 2 * column + dx) + channel)];
                }
                differences += shown[static_cast<std::size_t>(3 * (row * 80 + column) + channel)] != (sum + 2) / 4;
            }
        }
    }
    EXPECT_EQ(differences, 0);
    play.Type("\x03");
    EXPECT_EQ(play.Wait(), 0);
}

// The colours the environment names, the picture in the middle of a large
// terminal, and all of it again at a new size.
TEST(TerminalPlay, FitsColoursAndPlaceToTheTerminal) {
    struct Case {
        Environment environment;
        drive::ColorDepth depth;
    };
    const Case cases[] = {
        {{"linux", nullptr}, drive::ColorDepth::Ansi16},
        {{"xterm-256color", nullptr}, drive::ColorDepth::Palette256},
        {{"xterm", "24bit"}, drive::ColorDepth::Direct},
    };
    LoadedScene scene;
    std::vector<drive::Image> references;  // what the player fits its palette to
    for (const std::uint32_t counter : drive::PaletteFrames) {
        const Picture reference = scene.Draw(counter, 0);
        references.push_back({FrameWidth, FrameHeight, std::vector<std::uint8_t>(reference.begin(), reference.end())});
    }
    const Picture frame = scene.Draw(0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.environment.term);
        const auto entries = c.depth == drive::ColorDepth::Direct ? decltype(drive::ChooseEntries(c.depth, references)){}
                                                                  : drive::ChooseEntries(c.depth, references);
        PlayInTerminal play(200, 60, c.environment);
        ASSERT_TRUE(play.WaitForPicture());
        const TerminalEmulator screen = ScreenAfter(play.Output(), 200, 60, FindPictureEnd(play.Output(), 0));
        int wrong = 0;
        for (int line = 0; line < 60; ++line) {
            for (int column = 0; column < 200; ++column) {
                const ShownCell& cell = screen.At(line, column);
                const bool inside = line >= 6 && line < 54 && column >= 20 && column < 180;  // 160 x 48, centred
                ASSERT_EQ(cell.drawn, inside) << line << "," << column;
                if (!inside) continue;
                for (const int half : {0, 1}) {
                    const std::uint32_t pixel = PixelAt(frame.data(), 2 * (line - 6) + half, column - 20);
                    const Ink expected = c.depth == drive::ColorDepth::Direct
                                             ? Ink{Ink::Rgb, pixel}
                                             : Ink{Ink::Entry, entries.at(pixel)};
                    wrong += (half == 0 ? cell.upper : cell.lower) != expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);

        // A new size: the screen is cleared and the picture drawn whole, centred anew.
        winsize size{};
        size.ws_col = 100;
        size.ws_row = 40;
        ASSERT_EQ(ioctl(play.Master(), TIOCSWINSZ, &size), 0);
        play.Signal(SIGWINCH);
        const std::size_t resized = play.Output().size();
        std::size_t cleared = std::string::npos;
        for (int tries = 0; tries < 250; ++tries) {
            play.Read(20ms);
            cleared = play.Output().find("\x1b[2J", resized);
            if (cleared != std::string::npos && FindPictureEnd(play.Output(), cleared) != std::string::npos) break;
        }
        ASSERT_NE(cleared, std::string::npos);
        ASSERT_NE(FindPictureEnd(play.Output(), cleared), std::string::npos);
        TerminalEmulator small(100, 40);
        small.Feed(std::string_view(play.Output()).substr(cleared, FindPictureEnd(play.Output(), cleared) + 3 - cleared));
        for (int line = 0; line < 40; ++line) {
            for (int column = 0; column < 100; ++column) {
                ASSERT_EQ(small.At(line, column).drawn, line >= 5 && line < 35) << line << "," << column;  // 100 x 30
            }
        }
        play.Type("q");
        EXPECT_EQ(play.Wait(), 0);
    }
}

// A terminal that takes no escapes (TERM dumb, empty or unset): one line
// says why, status 1, and not one escape sequence reaches it.
TEST(TerminalPlay, RefusesATerminalThatCannotDraw) {
    for (const char* term : {"dumb", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(term == nullptr ? "(unset)" : term);
        PlayInTerminal play(80, 24, {term, nullptr});
        EXPECT_EQ(play.Wait(), 1);
        const std::string& output = play.Output();
        EXPECT_EQ(output.find('\x1b'), std::string::npos) << output;
        EXPECT_NE(output.find("drive: play cannot draw on this terminal"), std::string::npos) << output;
        EXPECT_EQ(output.find('\n'), output.size() - 1) << "one line: " << output;
    }
}

// A terminal slower than the frames (a remote link): frames are dropped,
// keys never are.
TEST(TerminalPlay, QuitsOnATerminalSlowerThanItsFrames) {
    for (const std::string key : {"q", "\x1b", "\x03"}) {
        SCOPED_TRACE(key == "\x1b" ? "Esc" : key == "\x03" ? "Ctrl-C" : key);
        PlayInTerminal play(160, 48);
        const termios before = play.Modes();
        play.ReadSlowly(100'000);  // a frame here is about 40 KB: 0.4 s each
        ASSERT_TRUE(play.WaitForPicture());
        play.Type(key);
        EXPECT_EQ(play.Wait(), 0) << "quit within seconds";
        EXPECT_NE(play.Output().rfind(LeaveScreen), std::string::npos) << "main screen back";
        EXPECT_EQ(play.Modes().c_lflag & LineModes, before.c_lflag & LineModes);
    }
}

TEST(TerminalPlay, ASignalPutsTheTerminalBackAndEndsThePlayerByIt) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        SCOPED_TRACE(strsignal(signal_number));
        PlayInTerminal play(160, 48);
        const termios before = play.Modes();
        ASSERT_TRUE(play.WaitForPicture());
        ASSERT_EQ(play.Modes().c_lflag & ICANON, 0u) << "raw while playing";
        const std::size_t shown = play.Output().size();
        play.Signal(signal_number);
        EXPECT_EQ(play.Wait(), 128 + signal_number);
        EXPECT_NE(play.Output().find(LeaveScreen, shown), std::string::npos) << "main screen back";
        EXPECT_NE(play.Output().find("\x1b[?25h", shown), std::string::npos) << "cursor shown again";
        EXPECT_EQ(play.Modes().c_lflag & LineModes, before.c_lflag & LineModes);
    }
}

// A terminal that takes nothing more (a stalled link, a pseudo-terminal
// nobody reads) holds up the frame being written, but not a signal: the
// player still ends by it, without waiting for the terminal, and puts the
// terminal's modes back.
TEST(TerminalPlay, ASignalEndsThePlayerWhileTheTerminalTakesNothing) {
    for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal_number));
        PlayInTerminal play(160, 48);
        const termios before = play.Modes();
        ASSERT_TRUE(play.WaitForPicture());
        play.StopReadingUntilTheFrameWaits();
        play.Signal(signal_number);
        EXPECT_EQ(play.WaitWithoutReading(), 128 + signal_number);
        EXPECT_EQ(play.Modes().c_lflag & LineModes, before.c_lflag & LineModes);
    }
}

TEST(TerminalPlay, AStopGivesTheTerminalBackUntilThePlayerContinues) {
    PlayInTerminal play(160, 48);
    const termios before = play.Modes();
    ASSERT_TRUE(play.WaitForPicture());
    for (const bool by_key : {true, false}) {
        SCOPED_TRACE(by_key ? "Ctrl-Z" : "SIGTSTP");
        const std::size_t shown = play.Output().size();
        if (by_key) {
            play.Type("\x1a");
        } else {
            play.Signal(SIGTSTP);
        }
        ASSERT_TRUE(play.WaitUntilStopped());
        play.Read(100ms);
        EXPECT_NE(play.Output().find(LeaveScreen, shown), std::string::npos) << "main screen while stopped";
        EXPECT_EQ(play.Modes().c_lflag & LineModes, before.c_lflag & LineModes) << "line modes while stopped";

        const std::size_t stopped = play.Output().size();
        play.Signal(SIGCONT);
        EXPECT_TRUE(play.WaitForPicture(stopped)) << "playing on";
        EXPECT_FALSE(play.Stopped());
        EXPECT_NE(play.Output().find(EnterScreen, stopped), std::string::npos) << "the player's screen again";
        EXPECT_NE(play.Output().find("\x1b[2J", stopped), std::string::npos) << "drawn whole again";
        EXPECT_EQ(play.Modes().c_lflag & LineModes, 0u) << "raw again";
    }
    play.Type("q");
    EXPECT_EQ(play.Wait(), 0);
    EXPECT_EQ(play.Modes().c_lflag & LineModes, before.c_lflag & LineModes);
}

// R records exactly the frames DrawFrame drew, one after another: a pause
// (Space or P) holds the picture and the frame counter, and adds nothing.
TEST(TerminalPlay, RRecordsTheFramesDrawnAndLeavesOutAPause) {
    char pattern[] = "/tmp/terminal-record-test-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    Environment environment;
    environment.folder = folder.c_str();
    {
        PlayInTerminal play(160, 48, environment);
        ASSERT_TRUE(play.WaitForPicture());
        play.Type("r");
        play.Read(300ms);
        for (const char* pause : {"p", " "}) {
            SCOPED_TRACE(testing::PrintToString(pause));
            play.Type(pause);
            play.Read(200ms);
            const Picture paused = LastPicture(play.Output());
            play.Read(500ms);
            EXPECT_TRUE(LastPicture(play.Output()) == paused) << "held while paused";
            play.Type(pause);
            for (int tries = 0; tries < 250 && LastPicture(play.Output()) == paused; ++tries) play.Read(20ms);
            EXPECT_TRUE(LastPicture(play.Output()) != paused) << "playing on";
            play.Read(200ms);
        }
        play.Type("r");
        play.Read(100ms);
        play.Type("q");
        EXPECT_EQ(play.Wait(), 0);
        std::vector<std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path().filename());
        ASSERT_EQ(files.size(), 1u) << "one recording, no hidden file left";
        std::uint32_t first = 0;
        ASSERT_EQ(std::sscanf(files[0].c_str(), "drive-recording-%u.gif", &first), 1) << files[0];
        EXPECT_NE(play.Output().find("recorded " + files[0] + "\r\n"), std::string::npos) << "named once play ends";

        const DecodedGif gif = DecodeWithPillow(folder / files[0]);
        ASSERT_GT(gif.frames.size(), 3u) << "frames drawn while recording";
        EXPECT_EQ(gif.width, FrameWidth);
        LoadedScene scene;  // steered straight on all along, as the player was
        Picture expected{};
        for (std::uint32_t frame = 0; frame < first + gif.frames.size(); ++frame) {
            scene.Draw(expected.data(), frame, 0);
            if (frame >= first) {
                EXPECT_TRUE(gif.frames[frame - first] == expected) << "frame " << frame;
            }
        }
        EXPECT_EQ(gif.delays_cs, TrueDelaysAt30(gif.frames.size()));
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace scene_test
