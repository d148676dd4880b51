// The frame in the one pixel format libretro offers that holds the scene's
// colours exactly: XRGB8888, one 32-bit word per pixel, 0x00RRGGBB in the
// machine's own byte order, rows from top to bottom with no gap.
#pragma once

#include <array>
#include <cstdint>

#include "scene/scene.h"

namespace scene_retro {

using XrgbFrame = std::array<std::uint32_t, FrameWidth * FrameHeight>;

// rgb: FrameBytes bytes as DrawFrame writes them.
inline void ToXrgb(const std::uint8_t* rgb, XrgbFrame& xrgb) {
    for (auto& pixel : xrgb) {
        pixel = static_cast<std::uint32_t>(rgb[0]) << 16 | static_cast<std::uint32_t>(rgb[1]) << 8 | rgb[2];
        rgb += 3;
    }
}

}  // namespace scene_retro
