// The fast way to draw a frame, in three parts. Called in the order below,
// they write the same bytes as PaintPixelByPixel, each once, in increasing
// order. Each takes the start of the whole picture.
#pragma once

#include <cstdint>

#include "scene/rows/band_colours.h"
#include "scene/rows/bands.h"
#include "scene/rows/car_layer.h"

namespace scene {

using GroundColours = BandColours<GroundBand>;

// Rows 0 .. HorizonRow - 1.
void PaintSkyRows(std::uint8_t* __restrict pixels);

// Ground rows above the car's rows, then the car's rows with the car laid
// over them, then the ground rows below them, all in the ground's colours of
// this frame. The car's rows are in two halves, each a file of its own,
// which keeps each file's compile time near the others'.
void PaintGroundRowsAboveCar(std::uint8_t* __restrict pixels, const GroundColours& colours);
void PaintCarRowsUpperHalf(std::uint8_t* __restrict pixels, const GroundColours& colours, const CarLayer& car);
void PaintCarRowsLowerHalf(std::uint8_t* __restrict pixels, const GroundColours& colours, const CarLayer& car);
void PaintGroundRowsBelowCar(std::uint8_t* __restrict pixels, const GroundColours& colours);

}  // namespace scene
