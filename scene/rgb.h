// Colour and frame geometry shared by the bands, the car and the frame walk.
#pragma once

#include <cstdint>

#include "scene/scene.h"

namespace scene {

// A colour as 0xRRGGBB; only the low 24 bits are used.
using Rgb = std::uint32_t;

// First row of the ground band; rows above it are sky.
inline constexpr std::int32_t HorizonRow = 40;

static_assert(FrameBytes == 46080, "3 bytes per pixel, rows without gaps");

constexpr std::uint8_t RedOf(Rgb color) { return static_cast<std::uint8_t>(color >> 16); }
constexpr std::uint8_t GreenOf(Rgb color) { return static_cast<std::uint8_t>(color >> 8); }
constexpr std::uint8_t BlueOf(Rgb color) { return static_cast<std::uint8_t>(color); }

constexpr std::int32_t Distance(std::int32_t a, std::int32_t b) { return a < b ? b - a : a - b; }

}  // namespace scene
