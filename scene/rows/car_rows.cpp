// The ground rows with the car over them.
#include "scene/rows/car_layer.h"
#include "scene/rows/frame_rows.h"
#include "scene/rows/row_writer.h"

namespace scene {

void PaintCarRows(std::uint8_t* __restrict pixels, const GroundColours& colours, std::int32_t carX) {
    if constexpr (Plannable<CheckCar()>) {
        const CarLayer car(carX);
        WriteRows<GroundBand, FirstCarRow, EndCarRow>(pixels, colours, &car);
    }
}

}  // namespace scene
