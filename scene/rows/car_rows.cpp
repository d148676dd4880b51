// The ground rows with the car over them.
#include "scene/rows/band_rows.h"
#include "scene/rows/car_layer.h"
#include "scene/rows/ground_rows.h"

namespace scene {

void PaintCarRows(std::uint8_t* pixels, std::uint32_t frame, std::int32_t carX) {
    IfPlannable<CheckCar()>([=](auto) SCENE_INLINE_LAMBDA {
        const CarLayer car(carX);
        PaintGroundRows<FirstCarRow, EndCarRow>(
            pixels, frame, [&car](auto row) SCENE_INLINE_LAMBDA { return CarOverRow<decltype(row)::value>{car}; });
    });
}

}  // namespace scene
