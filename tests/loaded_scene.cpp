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
    // Row 80 is the car's widest: its body spans carX - 11 .. carX + 11.
    constexpr std::uint32_t body = scene::CarPaint(80, 11);
    for (int column = 0; column < FrameWidth; ++column) {
        if (PixelAt(picture.data(), 80, column) == body) return column + 11;
    }
    return -1;
}

}  // namespace scene_test
