// The fast way to draw a frame, in three parts. Called in the order below,
// they write the same bytes as PaintPixelByPixel, each once, in increasing
// order. Each takes the start of the whole picture.
#pragma once

#include <cstdint>

#include "scene/rows/band_colours.h"
#include "scene/rows/bands.h"

namespace scene {

using GroundColours = BandColours<GroundBand>;

// Rows 0 .. HorizonRow - 1.
void PaintSkyRows(std::uint8_t* __restrict pixels);

// Ground rows above the car's rows, then the car's rows with the car at
// column carX, then the ground rows below them, all in the ground's colours
// of this frame.
void PaintGroundRowsAboveCar(std::uint8_t* __restrict pixels, const GroundColours& colours);
void PaintCarRows(std::uint8_t* __restrict pixels, const GroundColours& colours, std::int32_t carX);
void PaintGroundRowsBelowCar(std::uint8_t* __restrict pixels, const GroundColours& colours);

}  // namespace scene
