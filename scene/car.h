// The car: the scene's one moving object and the renderer's only state.
#pragma once

#include <cstdint>

#include "scene/rgb.h"

namespace scene {

inline constexpr std::int32_t CarStartColumn = 80;
inline constexpr std::int32_t CarLeftLimit = 19;
inline constexpr std::int32_t CarRightLimit = 141;
inline constexpr std::int32_t CarTopRow = 72;
inline constexpr std::int32_t CarBottomRow = 88;
// Columns nearer the centre than this carry the windscreen; the lamps are beyond.
inline constexpr std::int32_t CarInnerHalfWidth = 7;

// Pixels with |column - carX| below this are covered: 13 columns wide in rows
// 72..75, 23 columns wide in rows 76..88.
constexpr std::int32_t CarHalfWidthLimit(std::int32_t row) { return row < 76 ? 7 : 12; }

// Paint of a covered pixel, by row and distance from the car's centre column.
constexpr Rgb CarPaint(std::int32_t row, std::int32_t dx) {
    if (row >= 86) return 0x252232;               // dark underside
    if (row >= 74 && row <= 78 && dx < CarInnerHalfWidth) return 0x94CED0;   // windscreen
    if (row >= 82 && row <= 84 && dx >= CarInnerHalfWidth) return 0xFFCA68;  // lamps at both sides
    return 0xDE524E;                              // body
}

struct CarPixel {
    bool covered;
    Rgb color;  // meaningful only when covered
};

constexpr CarPixel CarColor(std::int32_t row, std::int32_t column, std::int32_t carX) {
    if (row < CarTopRow || row > CarBottomRow) return {false, 0};
    const std::int32_t dx = Distance(column, carX);
    if (dx >= CarHalfWidthLimit(row)) return {false, 0};
    return {true, CarPaint(row, dx)};
}

// carX + 2 * steer in 32-bit two's complement (wrapping on overflow), then
// clamped to the limits that keep the whole car inside the picture.
constexpr std::int32_t SteeredColumn(std::int32_t carX, std::int32_t steer) {
    const std::uint32_t moved = static_cast<std::uint32_t>(carX) + 2u * static_cast<std::uint32_t>(steer);
    const auto column = static_cast<std::int32_t>(moved);  // modular since C++20
    return column < CarLeftLimit ? CarLeftLimit : column > CarRightLimit ? CarRightLimit : column;
}

// Moves the remembered car position; called once per frame before drawing.
void SteerCar(std::int32_t steer);

// The remembered car position, always within 19..141.
std::int32_t CarX();

// Puts the car at `column`, clamped to 19..141, without steering: for a
// restored save state, whose column steering alone may not reach from here.
// Hidden like the rest: the library still exports DrawFrame alone.
void PlaceCar(std::int32_t column);

}  // namespace scene
