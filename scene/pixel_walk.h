// The picture by definition: every pixel's colour straight from the band and
// car functions, visited row by row, left to right. This is the readable
// statement of what DrawFrame draws; faster walks must match it byte for byte.
#pragma once

#include <cstdint>

#include "scene/car.h"
#include "scene/ground_band.h"
#include "scene/rgb.h"
#include "scene/sky_band.h"

namespace scene {

constexpr Rgb PixelColor(std::int32_t row, std::int32_t column, std::uint32_t frame, std::int32_t carX) {
    const CarPixel car = CarColor(row, column, carX);
    if (car.covered) return car.color;  // the car is opaque
    return row < HorizonRow ? SkyColor(row, column) : GroundColor(row, column, frame);
}

inline void PaintPixelByPixel(std::uint8_t* pixels, std::uint32_t frame, std::int32_t carX) {
    for (std::int32_t row = 0; row < FrameHeight; ++row) {
        for (std::int32_t column = 0; column < FrameWidth; ++column) {
            const Rgb color = PixelColor(row, column, frame, carX);
            *pixels++ = RedOf(color);
            *pixels++ = GreenOf(color);
            *pixels++ = BlueOf(color);
        }
    }
}

}  // namespace scene
