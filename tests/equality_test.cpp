// The module against the per-pixel definition of the picture, over every
// reachable state: all 16 frame phases at each of the 123 car columns, and long
// random steering walks with extreme values.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>

#include "scene/car.h"
#include "scene/pixel_walk.h"
#include "tests/loaded_scene.h"

namespace scene_test {
namespace {

Picture Expected(std::uint32_t frame, std::int32_t carX) {
    Picture picture{};
    scene::PaintPixelByPixel(picture.data(), frame, carX);
    return picture;
}

// From a fresh module (column 80) every even column is reached by steering
// before the first clamp; after a clamp at 19 or 141 only odd ones are.
void CheckEveryPhaseFrom(std::int32_t first_steer, std::int32_t first_column, std::int32_t last_column) {
    LoadedScene scene;
    std::int32_t steer = first_steer;
    for (std::int32_t column = first_column; column <= last_column; column += 2) {
        for (std::uint32_t frame = 0; frame < 16; ++frame) {
            ASSERT_EQ(scene.Draw(frame, steer), Expected(frame, column)) << "frame " << frame << ", car at " << column;
            steer = 0;
        }
        steer = 1;
    }
}

TEST(Equality, EveryPhaseAtEveryEvenColumn) { CheckEveryPhaseFrom(-30, 20, 140); }
TEST(Equality, EveryPhaseAtEveryOddColumn) { CheckEveryPhaseFrom(-100, 19, 141); }

TEST(Equality, RandomSteeringWalks) {
    std::mt19937 random(20261216);
    std::uniform_int_distribution<std::int32_t> any(INT32_MIN, INT32_MAX);
    std::uniform_int_distribution<std::int32_t> small(-40, 40);
    std::uniform_int_distribution<std::uint32_t> frames;
    for (int walk = 0; walk < 4; ++walk) {
        LoadedScene scene;
        std::int32_t carX = scene::CarStartColumn;
        for (int step = 0; step < 300; ++step) {
            const int kind = step % 5;
            const std::int32_t steer = kind == 0 ? any(random) : kind == 1 ? (step % 2 ? INT32_MIN : INT32_MAX) : small(random);
            const std::uint32_t frame = frames(random);
            carX = scene::SteeredColumn(carX, steer);
            ASSERT_EQ(scene.Draw(frame, steer), Expected(frame, carX)) << "walk " << walk << " step " << step;
        }
    }
}

}  // namespace
}  // namespace scene_test
