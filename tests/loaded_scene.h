// Loads the built renderer library the way a host does (dlopen, DrawFrame by
// name). Each instance loads its own copy of the file, so its car position
// starts from the module's static initial value, not from an earlier test.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "scene/scene.h"

namespace scene_test {

using Picture = std::array<std::uint8_t, FrameBytes>;

class LoadedScene {
public:
    LoadedScene();
    ~LoadedScene();
    LoadedScene(const LoadedScene&) = delete;
    LoadedScene& operator=(const LoadedScene&) = delete;

    void Draw(std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer) { draw_(pixels, frame, steer); }
    Picture Draw(std::uint32_t frame, std::int32_t steer);

private:
    using DrawFrameFn = void (*)(std::uint8_t*, std::uint32_t, std::int32_t);
    std::string copy_path_;
    void* handle_ = nullptr;
    DrawFrameFn draw_ = nullptr;
};

std::uint32_t PixelAt(const std::uint8_t* picture, int row, int column);

// Centre column of the car, read from the picture (its body spans 23 columns in row 80).
int CarColumnIn(const Picture& picture);

}  // namespace scene_test
