// The one value the renderer keeps between calls.
#include "scene/car.h"

namespace scene {
namespace {

// Column of the car's centre. Static initialisation, not start-up code, puts
// it at 80, so it is right even when the module is only loaded and never run.
std::int32_t carX = CarStartColumn;

}  // namespace

void SteerCar(std::int32_t steer) {
    // Stored once, already clamped. A plain assignment lets the compiler add
    // the steering into carX in memory and clamp afterwards, which would leave
    // a column outside 19..141 there for a moment.
    const std::int32_t column = SteeredColumn(carX, steer);
    __atomic_store_n(&carX, column, __ATOMIC_RELAXED);
}

std::int32_t CarX() { return carX; }

void PlaceCar(std::int32_t column) { __atomic_store_n(&carX, SteeredColumn(column, 0), __ATOMIC_RELAXED); }

}  // namespace scene
