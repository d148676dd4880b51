// The exported entry, small: steer, then every pixel straight from its
// definition. Chosen with SCENE_RENDERER=pixels where bytes matter more than
// time.
#include "scene/car.h"
#include "scene/pixel_walk.h"
#include "scene/scene.h"

extern "C" SCENE_API void DrawFrame(std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer) {
    scene::SteerCar(steer);
    scene::PaintPixelByPixel(pixels, frame, scene::CarX());
}
