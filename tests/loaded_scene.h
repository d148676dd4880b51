// Loads the built renderer library the way a host does (dlopen, DrawFrame by
// name). Each instance loads its own copy of the file, so its car position
// starts from the module's static initial value, not from an earlier test.
#pragma once

#include <array>
#include <cstdint>

#include "loader/module_loader.h"

#include "scene/scene.h"

namespace scene_test {

using Picture = std::array<std::uint8_t, FrameBytes>;

class LoadedScene {
public:
    LoadedScene();
    LoadedScene(const LoadedScene&) = delete;
    LoadedScene& operator=(const LoadedScene&) = delete;

    void Draw(std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer) { draw_(pixels, frame, steer); }
    Picture Draw(std::uint32_t frame, std::int32_t steer);

private:
    scene_loader::LoadedModule module_;
    scene_loader::DrawFrameFn draw_;
};

std::uint32_t PixelAt(const std::uint8_t* picture, int row, int column);

// Centre column of the car, read from the picture: where the definition's car
// shows whole; -1 when it shows nowhere, or in more than one place.
int CarColumnIn(const Picture& picture);

}  // namespace scene_test
