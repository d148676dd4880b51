// One picture as DrawFrame draws it: what the outputs and players take.
#pragma once

#include <array>
#include <cstdint>

#include "scene/scene.h"

namespace drive {

using Frame = std::array<std::uint8_t, FrameBytes>;

}  // namespace drive
