// The ground below the horizon: a road centred on column 80 that widens by one
// column each side per row, a two-column kerb along each edge, grass beyond,
// and a centre line. Kerbs and centre line are cut into light and dark bands
// whose depth grows with the square of the distance below the horizon, and the
// frame counter moves the bands toward the viewer.
#pragma once

#include <cstdint>

#include "scene/rgb.h"

namespace scene {

inline constexpr std::int32_t RoadCentreColumn = 80;
inline constexpr Rgb RoadColor = 0x303345;
inline constexpr Rgb CentreLineColor = 0xF4D394;
inline constexpr Rgb LightKerbColor = 0xFACD99;
inline constexpr Rgb DarkKerbColor = 0xBF625F;
inline constexpr Rgb GrassColor = 0x38665E;

// Half-widths measured as |column - 80|: the road is dx <= RoadHalfWidth,
// the kerbs the next two columns out, the centre line dx <= CentreLineHalfWidth.
constexpr std::int32_t RoadHalfWidth(std::int32_t row) { return row - 36; }
constexpr std::int32_t KerbHalfWidth(std::int32_t row) { return row - 34; }
constexpr std::int32_t CentreLineHalfWidth(std::int32_t row) { return (row - HorizonRow) / 25; }

// 0 for rows 40..48, 46 at row 95.
constexpr std::int32_t RowDepth(std::int32_t row) {
    return (row - HorizonRow) * (row - HorizonRow) / 65;
}

// Light when bit 3 of (depth - frame) is clear. The difference wraps in 32
// bits, so only the low four bits of frame matter.
constexpr bool InLightBand(std::int32_t row, std::uint32_t frame) {
    return ((static_cast<std::uint32_t>(RowDepth(row)) - frame) & 8u) == 0;
}

constexpr Rgb KerbColor(bool light) { return light ? LightKerbColor : DarkKerbColor; }

// The centre line shows in light bands only; in dark ones the road shows through.
constexpr Rgb CentreColor(bool light) { return light ? CentreLineColor : RoadColor; }

// Background of a ground pixel, 40 <= row < 96, 0 <= column < 160.
constexpr Rgb GroundColor(std::int32_t row, std::int32_t column, std::uint32_t frame) {
    const std::int32_t dx = Distance(column, RoadCentreColumn);
    const bool light = InLightBand(row, frame);
    if (dx <= RoadHalfWidth(row)) return dx <= CentreLineHalfWidth(row) ? CentreColor(light) : RoadColor;
    if (dx <= KerbHalfWidth(row)) return KerbColor(light);
    return GrassColor;
}

}  // namespace scene
