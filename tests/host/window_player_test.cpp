// drive window, run in this process on SDL's offscreen video driver: the
// window's pixels show the frame at the chosen scale, arrow keys steer, F12
// saves frames without ever overwriting one, and signals still end it.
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
#include <memory>

#include "host/window_player.h"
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

}  // namespace
}  // namespace scene_test
