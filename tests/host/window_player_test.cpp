// drive window, run in this process on SDL's offscreen video driver: the
// window's pixels show the frame at the chosen scale, arrow keys steer, and
// F12 saves frames without ever overwriting one.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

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

TEST(WindowPlayer, ShowsTheFrameScaledAndSteersWithArrowKeys) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const drive::SceneModule module(SCENE_LIBRARY_PATH);
    drive::WindowPlayer player(module, 3);
    LoadedScene expected_scene;

    ASSERT_TRUE(player.Step());
    drive::Image image = player.ReadBack();
    ASSERT_EQ(image.width, 3 * FrameWidth);
    ASSERT_EQ(image.height, 3 * FrameHeight);
    EXPECT_EQ(FrameIn(image, 3), expected_scene.Draw(0, 0));
    // Every pixel is a 3 x 3 block: compare one block's corners.
    EXPECT_TRUE(std::equal(image.rgb.begin(), image.rgb.begin() + 3, image.rgb.begin() + 3 * (2 * image.width + 2)));

    PressKey(SDLK_LEFT);
    ASSERT_TRUE(player.Step());
    PressKey(SDLK_a);
    ASSERT_TRUE(player.Step());
    image = player.ReadBack();
    EXPECT_EQ(CarColumnIn(FrameIn(image, 3)), 76) << "two frames steered left";

    // F12 saves the frame shown in the working folder, never over an earlier
    // file; a save that fails is one line and the session goes on.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "window-player-test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "drive-frame-2.png") << "earlier"; }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    testing::internal::CaptureStdout();
    PressKey(SDLK_F12);
    ASSERT_TRUE(player.Step());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "saved drive-frame-2-2.png\n");
    std::filesystem::current_path(previous);
    EXPECT_EQ(ReadFile((folder / "drive-frame-2.png").string()), "earlier");
    EXPECT_EQ(CarColumnIn(ReadPng((folder / "drive-frame-2-2.png").string(), 1)), 76) << "the frame shown";

    std::filesystem::current_path(folder);
    std::filesystem::remove_all(folder);  // nowhere to save now
    testing::internal::CaptureStderr();
    PressKey(SDLK_F12);
    EXPECT_TRUE(player.Step()) << "still playing";
    const std::string error = testing::internal::GetCapturedStderr();
    std::filesystem::current_path(previous);
    EXPECT_EQ(error.rfind("drive: cannot write 'drive-frame-3.png': No such file or directory", 0), 0u) << error;
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;

    PressKey(SDLK_ESCAPE);
    EXPECT_FALSE(player.Step());
}

}  // namespace
}  // namespace scene_test
