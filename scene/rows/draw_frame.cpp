// The exported entry: steer, then paint the whole frame, top to bottom.
#include "scene/car.h"
#include "scene/rows/frame_rows.h"
#include "scene/scene.h"

extern "C" SCENE_API void DrawFrame(std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer) {
    scene::SteerCar(steer);
    scene::PaintSkyRows(pixels);
    const scene::GroundColours ground(frame);
    scene::PaintGroundRowsAboveCar(pixels, ground);
    const scene::CarLayer car(scene::CarX());
    scene::PaintCarRowsUpperHalf(pixels, ground, car);
    scene::PaintCarRowsLowerHalf(pixels, ground, car);
    scene::PaintGroundRowsBelowCar(pixels, ground);
}
