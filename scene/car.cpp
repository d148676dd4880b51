// The one value the renderer keeps between calls.
#include "scene/car.h"

namespace scene {
namespace {

// Column of the car's centre. Static initialisation, not start-up code, puts
// it at 80, so it is right even when the module is only loaded and never run.
std::int32_t carX = CarStartColumn;

}  // namespace

void SteerCar(std::int32_t steer) { carX = SteeredColumn(carX, steer); }

std::int32_t CarX() { return carX; }

}  // namespace scene
