// The sky above the horizon: a vertical gradient, a sun disc with gaps across
// its lower half, and a skyline of flat-topped blocks standing in front of it.
#pragma once

#include <cstdint>

#include "scene/rgb.h"

namespace scene {

inline constexpr std::int32_t SunCentreRow = 25;
inline constexpr std::int32_t SunCentreColumn = 116;
inline constexpr std::int32_t SunRadiusSquared = 144;  // points at exactly 144 are outside
inline constexpr std::int32_t SkylineBlockWidth = 17;
inline constexpr Rgb SunColor = 0xFFBC71;
inline constexpr Rgb SkylineColor = 0x432C50;

// Deep violet at the top to dusky pink at the horizon; no channel carries into
// its neighbour for rows 0..39.
constexpr Rgb GradientColor(std::int32_t row) {
    return 0x302653u + static_cast<Rgb>(row) * 0x030101u;
}

constexpr bool InSunDisc(std::int32_t row, std::int32_t column) {
    const std::int32_t dx = column - SunCentreColumn;
    const std::int32_t dy = row - SunCentreRow;
    return dx * dx + dy * dy < SunRadiusSquared;
}

// Below the centre, every fourth row of the disc is left out.
constexpr bool IsSunGapRow(std::int32_t row) { return row > SunCentreRow && row % 4 == 0; }

// Block k = column / 17 stands (3k mod 13) rows above row 39.
constexpr std::int32_t SkylineHeight(std::int32_t column) {
    return 3 * (column / SkylineBlockWidth) % 13;
}

constexpr bool InSkyline(std::int32_t row, std::int32_t column) {
    return row >= HorizonRow - 1 - SkylineHeight(column);
}

// Background of a sky pixel, 0 <= row < 40, 0 <= column < 160. Later layers win.
constexpr Rgb SkyColor(std::int32_t row, std::int32_t column) {
    if (InSkyline(row, column)) return SkylineColor;
    if (InSunDisc(row, column) && !IsSunGapRow(row)) return SunColor;
    return GradientColor(row);
}

}  // namespace scene
