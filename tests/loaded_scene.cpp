#include "tests/loaded_scene.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace scene_test {

LoadedScene::LoadedScene() {
    std::string pattern = (std::filesystem::temp_directory_path() / "scene-test-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) throw std::runtime_error("mkstemp failed");
    close(fd);
    copy_path_ = pattern;
    std::filesystem::copy_file(SCENE_LIBRARY_PATH, copy_path_, std::filesystem::copy_options::overwrite_existing);
    handle_ = dlopen(copy_path_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw std::runtime_error(dlerror());
    draw_ = reinterpret_cast<DrawFrameFn>(dlsym(handle_, "DrawFrame"));
    if (draw_ == nullptr) throw std::runtime_error("DrawFrame not exported");
}

LoadedScene::~LoadedScene() {
    if (handle_ != nullptr) dlclose(handle_);
    std::filesystem::remove(copy_path_);
}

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
    constexpr std::uint32_t body = 0xDE524E;
    for (int column = 0; column < FrameWidth; ++column) {
        if (PixelAt(picture.data(), 80, column) == body) return column + 11;
    }
    return -1;
}

}  // namespace scene_test
