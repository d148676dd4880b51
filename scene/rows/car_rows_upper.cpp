// The upper half of the car's rows, with the car over the ground.
#include "scene/rows/frame_rows.h"
#include "scene/rows/row_writer.h"

namespace scene {

void PaintCarRowsUpperHalf(std::uint8_t* __restrict pixels, const GroundColours& colours, const CarLayer& car) {
    if constexpr (CarHolds) WriteRows<GroundBand, FirstCarRow, MiddleCarRow>(pixels, colours, &car);
}

}  // namespace scene
