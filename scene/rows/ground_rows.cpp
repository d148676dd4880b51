// The ground rows the car never reaches.
#include "scene/rows/ground_rows.h"

#include "scene/rows/band_rows.h"
#include "scene/rows/car_shape.h"

namespace scene {

void PaintGroundRowsAboveCar(std::uint8_t* pixels, std::uint32_t frame) {
    PaintGroundRows<HorizonRow, FirstCarRow>(pixels, frame, [](auto) { return NoOverlay{}; });
}

void PaintGroundRowsBelowCar(std::uint8_t* pixels, std::uint32_t frame) {
    PaintGroundRows<EndCarRow, FrameHeight>(pixels, frame, [](auto) { return NoOverlay{}; });
}

}  // namespace scene
