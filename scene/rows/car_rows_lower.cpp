// The lower half of the car's rows, with the car over the ground.
#include "scene/rows/frame_rows.h"
#include "scene/rows/row_writer.h"

namespace scene {

void PaintCarRowsLowerHalf(std::uint8_t* __restrict pixels, const GroundColours& colours, const CarLayer& car) {
    if constexpr (CarHolds) WriteRows<GroundBand, MiddleCarRow, EndCarRow>(pixels, colours, &car);
}

}  // namespace scene
