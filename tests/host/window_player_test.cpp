// drive window, run in this process on SDL's offscreen video driver: the
// window's pixels show the frame at the chosen scale, arrow keys and game
// controllers steer, F11 goes full screen and back, F12 saves frames without
// ever overwriting one, R records what is drawn, Space and P pause, H and F1
// show the keys, and signals still end it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "host/window/window_player.h"
#include "players/keys.h"
#include "tests/host/decoded_gif.h"
#include "tests/host/drive_fixture.h"
#include "tests/loaded_scene.h"

namespace scene_test {
namespace {

void PressKey(SDL_Keycode key) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    SDL_PushEvent(&event);
}

// The picture inside the window at `scale`, from its top-left pixel.
Picture FrameIn(const drive::Image& image, int scale) {
    Picture picture{};
    for (int row = 0; row < FrameHeight; ++row) {
        for (int column = 0; column < FrameWidth; ++column) {
            const std::uint8_t* source = image.rgb.data() + 3 * (row * scale * image.width + column * scale);
            std::copy_n(source, 3, picture.data() + 3 * (row * FrameWidth + column));
        }
    }
    return picture;
}

// A player at scale 3 on a fresh module, in a scratch folder of its own as
// the working folder (where F12 saves).
class WindowPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        char pattern[] = "/tmp/window-player-test-XXXXXX";
        folder_ = mkdtemp(pattern);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        module_ = std::make_unique<drive::SceneModule>(SCENE_LIBRARY_PATH);
        player_ = std::make_unique<drive::WindowPlayer>(*module_, 3);
    }
    void TearDown() override {
        player_.reset();
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(folder_);
    }
    Picture Shown() { return FrameIn(player_->ReadBack(), 3); }

    std::filesystem::path folder_;
    std::filesystem::path previous_;
    std::unique_ptr<drive::SceneModule> module_;
    std::unique_ptr<drive::WindowPlayer> player_;
};

TEST_F(WindowPlayerTest, ShowsTheFrameInBlocksOfTheScale) {
    ASSERT_TRUE(player_->Step());
    const drive::Image image = player_->ReadBack();
    ASSERT_EQ(image.width, 3 * FrameWidth);
    ASSERT_EQ(image.height, 3 * FrameHeight);
    EXPECT_EQ(FrameIn(image, 3), LoadedScene().Draw(0, 0));
    // Every pixel is a 3 x 3 block: compare one block's corners.
    EXPECT_TRUE(std::equal(image.rgb.begin(), image.rgb.begin() + 3, image.rgb.begin() + 3 * (2 * image.width + 2)));
}

TEST_F(WindowPlayerTest, ArrowKeysAndLettersSteer) {
    ASSERT_TRUE(player_->Step());
    PressKey(SDLK_LEFT);
    ASSERT_TRUE(player_->Step());
    PressKey(SDLK_a);
    ASSERT_TRUE(player_->Step());
    EXPECT_EQ(CarColumnIn(Shown()), 76) << "two frames steered left";
    PressKey(SDLK_RIGHT);
    ASSERT_TRUE(player_->Step());
    EXPECT_EQ(CarColumnIn(Shown()), 78);
}

TEST_F(WindowPlayerTest, F12SavesTheFrameShownWithoutOverwritingAnEarlierFile) {
    { std::ofstream("drive-frame-1.png") << "earlier"; }
    ASSERT_TRUE(player_->Step());
    PressKey(SDLK_LEFT);
    ASSERT_TRUE(player_->Step());  // frame 1, steered left
    testing::internal::CaptureStdout();
    PressKey(SDLK_F12);
    ASSERT_TRUE(player_->Step());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "saved drive-frame-1-2.png\n");
    EXPECT_EQ(ReadFile("drive-frame-1.png"), "earlier");
    EXPECT_EQ(CarColumnIn(ReadPng("drive-frame-1-2.png", 1)), 78) << "the frame shown";
}

TEST_F(WindowPlayerTest, AFailedSaveIsOneLineAndPlayGoesOn) {
    ASSERT_TRUE(player_->Step());
    std::filesystem::remove_all(folder_);  // nowhere to save now
    testing::internal::CaptureStderr();
    PressKey(SDLK_F12);
    EXPECT_TRUE(player_->Step()) << "still playing";
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(error.rfind("drive: cannot write 'drive-frame-0.png': No such file or directory", 0), 0u) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
}

// The files in the working folder, hidden ones too.
std::vector<std::string> FilesHere() {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Each Step is a tick of the clock: the test, not the wall clock, says when
// frames are due, and while paused they hold.
TEST_F(WindowPlayerTest, RRecordsTheFramesDrawnWithTheirTimingLeavingOutPausedTime) {
    { std::ofstream("drive-recording-1.gif") << "earlier"; }
    ASSERT_TRUE(player_->Step());  // frame 0, before the recording
    testing::internal::CaptureStdout();
    PressKey(SDLK_r);
    std::vector<Picture> drawn;
    const auto step = [&] {
        ASSERT_TRUE(player_->Step());
        drawn.push_back(Shown());
    };
    step();
    ASSERT_EQ(FilesHere().size(), 2u) << "the recording's hidden file beside the earlier one";
    const std::string hidden = FilesHere().front();
    EXPECT_EQ(hidden.rfind(".drive-recording-", 0), 0u) << hidden;
    const auto size_at_first = std::filesystem::file_size(hidden);
    for (const SDL_Keycode key : {SDLK_LEFT, SDLK_LEFT, SDLK_0, SDLK_d}) {
        PressKey(key);
        step();
    }
    EXPECT_GT(std::filesystem::file_size(hidden), size_at_first) << "written as it goes";
    for (const SDL_Keycode pause : {SDLK_SPACE, SDLK_p}) {
        SCOPED_TRACE(SDL_GetKeyName(pause));
        PressKey(pause);
        const std::uint32_t held = player_->NextFrame();
        for (int tick = 0; tick < 5; ++tick) {
            if (tick == 2) PressKey(SDLK_LEFT);  // steering while paused draws nothing either
            ASSERT_TRUE(player_->Step());
            EXPECT_TRUE(player_->Paused());
            EXPECT_EQ(player_->NextFrame(), held);
            EXPECT_TRUE(Shown() == drawn.back()) << "the last frame stays up";
        }
        PressKey(pause);
        step();
        EXPECT_EQ(player_->NextFrame(), held + 1) << "on from the next frame";
        step();
    }
    PressKey(SDLK_r);
    ASSERT_TRUE(player_->Step());  // stopped before this frame is drawn
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "recording\nrecorded drive-recording-1-2.gif\n");
    EXPECT_EQ(ReadFile("drive-recording-1.gif"), "earlier");
    EXPECT_EQ(FilesHere(), (std::vector<std::string>{"drive-recording-1-2.gif", "drive-recording-1.gif"}))
        << "no hidden file left";

    const DecodedGif gif = DecodeWithPillow("drive-recording-1-2.gif");
    EXPECT_EQ(gif.width, FrameWidth) << "one GIF pixel per scene pixel, not the window's";
    EXPECT_EQ(gif.height, FrameHeight);
    ASSERT_EQ(gif.frames.size(), drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) EXPECT_TRUE(gif.frames[i] == drawn[i]) << "frame " << i;
    EXPECT_EQ(gif.delays_cs, TrueDelaysAt30(drawn.size()));
}

TEST(WindowPlayer, ARecordingStopsByItselfAfterAMinute) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    char pattern[] = "/tmp/window-minute-test-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    {
        const drive::SceneModule module(SCENE_LIBRARY_PATH);
        drive::WindowPlayer player(module, 1, 2);  // 2 frames a second: a minute is 120 frames
        testing::internal::CaptureStdout();
        PressKey(SDLK_r);
        for (int frame = 0; frame < 125; ++frame) ASSERT_TRUE(player.Step());
        EXPECT_FALSE(player.Recording());
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "recording\nrecorded drive-recording-0.gif\n");
        const DecodedGif gif = DecodeWithPillow("drive-recording-0.gif");
        EXPECT_EQ(gif.frames.size(), 120u);
        EXPECT_EQ(gif.delays_cs, std::vector<int>(120, 50)) << "timed at the player's rate";
    }
    std::filesystem::current_path(previous);
    std::filesystem::remove_all(folder);
}

TEST_F(WindowPlayerTest, EndingWhileRecordingKeepsTheRecording) {
    ASSERT_TRUE(player_->Step());
    testing::internal::CaptureStdout();
    PressKey(SDLK_r);
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(player_->Step());
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(player_->Step());
    player_->StopRecording();  // as drive window does once the window is gone
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "recording\nrecorded drive-recording-1.gif\n");
    EXPECT_EQ(DecodeWithPillow("drive-recording-1.gif").frames.size(), 3u);
}

// With no desktop to show a box on (the offscreen driver), the keys go to
// standard output: the players' table, as this player takes it.
TEST_F(WindowPlayerTest, HAndF1ShowTheKeysOfTheTable) {
    for (const SDL_Keycode key : {SDLK_h, SDLK_F1}) {
        SCOPED_TRACE(SDL_GetKeyName(key));
        testing::internal::CaptureStdout();
        PressKey(key);
        ASSERT_TRUE(player_->Step());
        const std::string shown = testing::internal::GetCapturedStdout();
        EXPECT_EQ(shown, players::KeysHelp(players::Window));
        for (const char* line : {"Left, A: steer left\n", "Space, P: pause or go on\n", "H, F1: show the keys\n"}) {
            EXPECT_NE(shown.find(line), std::string::npos) << line;
        }
        EXPECT_EQ(shown.find("Ctrl-Z"), std::string::npos) << "drive play's keys are not this player's";
    }
}

TEST_F(WindowPlayerTest, EscapeEndsThePlayer) {
    ASSERT_TRUE(player_->Step());
    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(player_->Step());
}

// A signal that ends programs ends the player by that signal, even with its
// window up: SDL must not turn it into a quit event that ends it with 0. The
// signal is raised once the window is open, so no timing is guessed.
TEST(WindowPlayerSignals, ASignalEndsThePlayerByThatSignal) {
    for (const int signal_number : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal_number));
        const pid_t child = fork();
        if (child == 0) {
            std::signal(signal_number, SIG_DFL);
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            const drive::SceneModule module(SCENE_LIBRARY_PATH);
            drive::WindowPlayer player(module, 1);
            if (!player.Step()) _exit(3);
            raise(signal_number);
            for (int frame = 0; frame < 10 && player.Step(); ++frame) {
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number) << "status " << status;
    }
}

// A game controller as SDL's virtual joystick makes it: plugged in while the
// player runs, its buttons and axes set by the test.
class VirtualController {
public:
    VirtualController() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        joystick_ = SDL_JoystickOpen(index_);
    }
    ~VirtualController() { Unplug(); }
    bool Plugged() const { return joystick_ != nullptr; }
    void Set(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(joystick_, button, down ? SDL_PRESSED : SDL_RELEASED);
    }
    void Set(SDL_GameControllerAxis axis, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, axis, value); }
    void Unplug() {
        if (joystick_ == nullptr) return;
        SDL_JoystickClose(joystick_);
        SDL_JoystickDetachVirtual(index_);
        joystick_ = nullptr;
    }

private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST(WindowPlayer, AGameControllerSteersWithItsDpadAndLeftStick) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const drive::SceneModule module(SCENE_LIBRARY_PATH);
    drive::WindowPlayer player(module, 1);
    ASSERT_TRUE(player.Step());
    int column = CarColumnIn(FrameIn(player.ReadBack(), 1));
    ASSERT_EQ(column, 80);

    // SDL gives a controller's input to the window with the focus, and an
    // offscreen window never has it.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    VirtualController pad;  // plugged in while playing
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    ASSERT_TRUE(player.Step());  // sees it arrive
    struct Case {
        const char* what;
        std::function<void(VirtualController&)> set;
        int moved;  // columns a frame
    };
    const Case cases[] = {
        {"d-pad left", [](VirtualController& p) { p.Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); }, -2},
        {"released", [](VirtualController& p) { p.Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false); }, 0},
        {"d-pad right", [](VirtualController& p) { p.Set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true); }, 2},
        {"d-pad right released", [](VirtualController& p) { p.Set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false); }, 0},
        {"stick far left", [](VirtualController& p) { p.Set(SDL_CONTROLLER_AXIS_LEFTX, Sint16{-32768}); }, -2},
        {"stick a little left, in the dead zone", [](VirtualController& p) { p.Set(SDL_CONTROLLER_AXIS_LEFTX, Sint16{-6000}); }, 0},
        {"stick a little right, in the dead zone", [](VirtualController& p) { p.Set(SDL_CONTROLLER_AXIS_LEFTX, Sint16{6000}); }, 0},
        {"stick half right", [](VirtualController& p) { p.Set(SDL_CONTROLLER_AXIS_LEFTX, Sint16{16000}); }, 2},
        {"right stick is not steering", [](VirtualController& p) {
             p.Set(SDL_CONTROLLER_AXIS_LEFTX, Sint16{0});
             p.Set(SDL_CONTROLLER_AXIS_RIGHTX, Sint16{-32768});
         }, 0},
    };
    column = CarColumnIn(FrameIn(player.ReadBack(), 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(pad);
        for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(player.Step());
        const int now = CarColumnIn(FrameIn(player.ReadBack(), 1));
        EXPECT_EQ(now - column, 3 * c.moved);
        column = now;
    }

    // Unplugged while held: the car goes straight on.
    pad.Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    ASSERT_TRUE(player.Step());
    pad.Unplug();
    for (int frame = 0; frame < 3; ++frame) ASSERT_TRUE(player.Step());
    column = CarColumnIn(FrameIn(player.ReadBack(), 1));
    ASSERT_TRUE(player.Step());
    EXPECT_EQ(CarColumnIn(FrameIn(player.ReadBack(), 1)), column);
}

// F11: the whole screen, the frame still scaled by whole pixels and centred
// between black bars; F11 again: a window. (The offscreen driver keeps the
// window at the screen's size when it leaves full screen, and its OpenGL
// surface keeps the first size: the software renderer shows what is drawn.)
TEST(WindowPlayer, F11SwitchesFullScreenKeepingWholePixels) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    const drive::SceneModule module(SCENE_LIBRARY_PATH);
    drive::WindowPlayer player(module, 2);
    unsetenv("SDL_RENDER_DRIVER");
    LoadedScene expected_scene;
    ASSERT_TRUE(player.Step());
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();

    PressKey(SDLK_F11);
    ASSERT_TRUE(player.Step());
    EXPECT_TRUE(player.FullScreen());
    expected_scene.Draw(0, 0);
    const drive::Image full = player.ReadBack();
    ASSERT_EQ(full.width, desktop.w);
    ASSERT_EQ(full.height, desktop.h);
    const int scale = std::min(full.width / FrameWidth, full.height / FrameHeight);
    ASSERT_GT(scale, 2);
    const int left = (full.width - scale * FrameWidth) / 2;
    const int top = (full.height - scale * FrameHeight) / 2;
    ASSERT_TRUE(left > 0 || top > 0) << "this test wants bars";
    const Picture frame = expected_scene.Draw(1, 0);
    int wrong = 0;
    for (int y = 0; y < full.height; ++y) {
        for (int x = 0; x < full.width; ++x) {
            const std::uint8_t* shown = full.rgb.data() + 3 * (y * full.width + x);
            const bool inside = x >= left && x < left + scale * FrameWidth && y >= top && y < top + scale * FrameHeight;
            const std::uint32_t expected = inside ? PixelAt(frame.data(), (y - top) / scale, (x - left) / scale) : 0;
            wrong += (std::uint32_t{shown[0]} << 16 | std::uint32_t{shown[1]} << 8 | shown[2]) != expected;
        }
    }
    EXPECT_EQ(wrong, 0) << "of " << full.width << " x " << full.height << " pixels at scale " << scale;

    PressKey(SDLK_F11);
    ASSERT_TRUE(player.Step());
    EXPECT_FALSE(player.FullScreen());
}

}  // namespace
}  // namespace scene_test
