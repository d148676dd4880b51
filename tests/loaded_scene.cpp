#include "tests/loaded_scene.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "scene/car.h"

namespace scene_test {

namespace {

// A copy of the library under a name of its own: the loader shares one copy of
// a file among all who open it, and each LoadedScene needs its own car.
std::string FreshCopyOfLibrary() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scene-test-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    std::filesystem::copy_file(SCENE_LIBRARY_PATH, pattern, std::filesystem::copy_options::overwrite_existing);
    return pattern;
}

// Loads the copy and removes its file at once: the loaded module stays mapped,
// and nothing is left behind however the test ends.
scene_loader::LoadedModule LoadOnce(const std::string& path) {
    struct RemoveFile {
        const std::string& path;
        ~RemoveFile() { std::filesystem::remove(path); }
    } remove{path};
    return scene_loader::LoadedModule(path);
}

}  // namespace

LoadedScene::LoadedScene() : module_(LoadOnce(FreshCopyOfLibrary())), draw_(module_.DrawFrame()) {}

Picture LoadedScene::Draw(std::uint32_t frame, std::int32_t steer) {
    Picture picture{};
    draw_(picture.data(), frame, steer);
    return picture;
}

std::uint32_t PixelAt(const std::uint8_t* picture, int row, int column) {
    const std::uint8_t* p = picture + 3 * (FrameWidth * row + column);
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

int CarColumnIn(const Picture& picture) {
    // The one column at which every pixel the car covers shows the car's paint.
    int found = -1;
    for (std::int32_t car_x = scene::CarLeftLimit; car_x <= scene::CarRightLimit; ++car_x) {
        bool shown = true;
        for (std::int32_t row = scene::CarTopRow; shown && row <= scene::CarBottomRow; ++row) {
            for (std::int32_t column = 0; shown && column < FrameWidth; ++column) {
                const scene::CarPixel car = scene::CarColor(row, column, car_x);
                shown = !car.covered || PixelAt(picture.data(), row, column) == car.color;
            }
        }
        if (shown && found != -1) return -1;  // the car's paint cannot tell two places apart
        if (shown) found = car_x;
    }
    return found;
}

}  // namespace scene_test
