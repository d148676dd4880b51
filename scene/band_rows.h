// The fast way to draw a frame: each band writes its rows from plans the
// compiler works out from the band's own per-pixel definition. Together they
// write the same bytes as PaintPixelByPixel, each once, in increasing order.
#pragma once

#include <cstdint>

namespace scene {

// Rows 0 .. HorizonRow - 1, from `pixels` on.
void PaintSkyRows(std::uint8_t* pixels);

// Rows HorizonRow .. FrameHeight - 1 with the car over them, from `pixels`
// (the start of the whole picture) on.
void PaintGroundRows(std::uint8_t* pixels, std::uint32_t frame, std::int32_t carX);

}  // namespace scene
