// The fast way to draw a frame: each band writes its rows from plans the
// compiler works out from the band's own per-pixel definition. Called in the
// order below, they write the same bytes as PaintPixelByPixel, each once, in
// increasing order. Each takes the start of the whole picture.
#pragma once

#include <cstdint>

namespace scene {

// Rows 0 .. HorizonRow - 1.
void PaintSkyRows(std::uint8_t* pixels);

// Ground rows above the car's rows, then the car's rows with the car at
// column carX, then the ground rows below them.
void PaintGroundRowsAboveCar(std::uint8_t* pixels, std::uint32_t frame);
void PaintCarRows(std::uint8_t* pixels, std::uint32_t frame, std::int32_t carX);
void PaintGroundRowsBelowCar(std::uint8_t* pixels, std::uint32_t frame);

}  // namespace scene
