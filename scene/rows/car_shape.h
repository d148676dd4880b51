// The car's shape in each row and the rows it covers, worked out at compile
// time from CarColor. The ground rows need only the rows; the car layer the
// shape.
#pragma once

#include <cstdint>

#include "scene/car.h"

namespace scene {

// The car in one row: pixels with |column - carX| < cover are covered; those
// with |column - carX| < split take `inner`, the others `outer`.
struct CarRowShape {
    std::int32_t cover = 0;
    std::int32_t split = 0;
    Rgb inner = 0;
    Rgb outer = 0;
};

// CarColor depends only on the distance from carX; any position that keeps
// the car inside the picture shows its shape. CheckCar makes sure the shape
// says all there is.
constexpr CarRowShape CarShapeOf(std::int32_t row) {
    constexpr std::int32_t x = CarStartColumn;
    CarRowShape shape;
    while (x + shape.cover < FrameWidth && CarColor(row, x + shape.cover, x).covered) ++shape.cover;
    if (shape.cover == 0) return shape;
    shape.inner = CarColor(row, x, x).color;
    while (shape.split < shape.cover && CarColor(row, x + shape.split, x).color == shape.inner) ++shape.split;
    shape.outer = shape.split < shape.cover ? CarColor(row, x + shape.split, x).color : shape.inner;
    return shape;
}

constexpr bool IsCarRow(std::int32_t row) { return CarShapeOf(row).cover > 0; }

// The car's rows, FirstCarRow .. EndCarRow - 1, all over the ground.
constexpr std::int32_t FindFirstCarRow() {
    std::int32_t row = 0;
    while (row < FrameHeight && !IsCarRow(row)) ++row;
    return row;
}
inline constexpr std::int32_t FirstCarRow = FindFirstCarRow();

constexpr std::int32_t FindEndCarRow() {
    std::int32_t row = FirstCarRow;
    while (row < FrameHeight && IsCarRow(row)) ++row;
    return row;
}
inline constexpr std::int32_t EndCarRow = FindEndCarRow();
inline constexpr std::int32_t MiddleCarRow = FirstCarRow + (EndCarRow - FirstCarRow) / 2;

}  // namespace scene
