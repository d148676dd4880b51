// An RGB picture as the outputs write it: a frame enlarged by whole pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "host/frame.h"

namespace drive {

inline constexpr int MaxScale = 32;  // 5120 x 3072 pixels

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // rows top to bottom, 3 bytes per pixel
};

// Nearest neighbour: every frame pixel becomes a scale x scale block.
Image Enlarge(const Frame& frame, int scale);

}  // namespace drive
