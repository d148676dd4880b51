// The ground rows the car never reaches.
#include "scene/rows/band_rows.h"
#include "scene/rows/car_shape.h"
#include "scene/rows/planned_row.h"

namespace scene {

void PaintGroundRowsAboveCar(std::uint8_t* pixels, const GroundPaints& paints) {
    PaintPlannedRows<GroundBand, GroundBand::FirstRow, FirstCarRow>(pixels, paints);
}

void PaintGroundRowsBelowCar(std::uint8_t* pixels, const GroundPaints& paints) {
    PaintPlannedRows<GroundBand, EndCarRow, GroundBand::EndRow>(pixels, paints);
}

}  // namespace scene
