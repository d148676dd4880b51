// The exported entry: steer, then paint the whole frame, top to bottom.
#include "scene/scene.h"

#include "scene/car.h"
#include "scene/rows/band_rows.h"

extern "C" SCENE_API void DrawFrame(std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer) {
    scene::SteerCar(steer);
    scene::PaintSkyRows(pixels);
    scene::PaintGroundRowsAboveCar(pixels, frame);
    scene::PaintCarRows(pixels, frame, scene::CarX());
    scene::PaintGroundRowsBelowCar(pixels, frame);
}
