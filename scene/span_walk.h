// The fast way to draw a frame: each row as a few spans of one colour, taken
// from the same band and car functions that define every pixel.
#pragma once

#include <cstdint>

namespace scene {

// Same bytes as PaintPixelByPixel, written once each, in increasing order.
void PaintBySpans(std::uint8_t* pixels, std::uint32_t frame, std::int32_t carX);

}  // namespace scene
