// The ground rows the car never reaches.
#include "scene/rows/car_shape.h"
#include "scene/rows/frame_rows.h"
#include "scene/rows/row_writer.h"

namespace scene {

// If no row held the car, FirstCarRow would equal FrameHeight and this range would span the whole
// ground.
void PaintGroundRowsAboveCar(std::uint8_t* __restrict pixels, const GroundColours& colours) {
    WriteRows<GroundBand, GroundBand::FirstRow, FirstCarRow>(pixels, colours);
}

void PaintGroundRowsBelowCar(std::uint8_t* __restrict pixels, const GroundColours& colours) {
    // EndCarRow is the first row past the car, so no row is painted twice.
    WriteRows<GroundBand, EndCarRow, GroundBand::EndRow>(pixels, colours);
}

}  // namespace scene
