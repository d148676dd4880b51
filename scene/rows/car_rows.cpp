// The ground rows with the car over them.
#include "scene/rows/band_rows.h"
#include "scene/rows/car_layer.h"
#include "scene/rows/planned_row.h"

namespace scene {

void PaintCarRows(std::uint8_t* pixels, const GroundPaints& paints, std::int32_t carX) {
    IfPlannable<CheckCar()>([=, &paints](auto) SCENE_INLINE_LAMBDA {
        const CarLayer car(carX);
        PaintPlannedRows<GroundBand, FirstCarRow, EndCarRow>(
            pixels, paints, [&car](auto row) SCENE_INLINE_LAMBDA { return CarOverRow<decltype(row)::value>{car}; });
    });
}

}  // namespace scene
