// The fast way to draw a frame: each band writes its rows from plans the
// compiler works out from the band's own per-pixel definition. Called in the
// order below, they write the same bytes as PaintPixelByPixel, each once, in
// increasing order. Each takes the start of the whole picture.
#pragma once

#include <cstdint>

#include "scene/rows/bands.h"
#include "scene/rows/colour_sources.h"

namespace scene {

using GroundPaints = BandPaints<GroundBand>;

// Rows 0 .. HorizonRow - 1.
void PaintSkyRows(std::uint8_t* pixels);

// Ground rows above the car's rows, then the car's rows with the car at
// column carX, then the ground rows below them, all in the ground's colours
// of this frame.
void PaintGroundRowsAboveCar(std::uint8_t* pixels, const GroundPaints& paints);
void PaintCarRows(std::uint8_t* pixels, const GroundPaints& paints, std::int32_t carX);
void PaintGroundRowsBelowCar(std::uint8_t* pixels, const GroundPaints& paints);

}  // namespace scene
