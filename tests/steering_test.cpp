// Steering: where the car ends up after a sequence of calls on a freshly
// loaded module, including the clamps and the 32-bit wrap-around.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

#include "scene/car.h"
#include "tests/loaded_scene.h"

namespace scene_test {
namespace {

// The steer values go to one module in order; `column` is where the car must stand after the last.
struct SteeringCase {
    std::vector<std::int32_t> steering;
    int column;
    const char* what;
};

// Each call doubles the steer, adds it to the column and clamps to 19 to 141, with both steps
// wrapping at 32 bits. For 2^30-1, the double 2^31-2 plus 80 wraps to -2^31+78, so the car ends at
// 19. For -(2^30+41), the double wraps to 2^31-82, and adding 80 gives 2^31-2 without wrapping, so
// it ends at 141.
const SteeringCase cases[] = {
    {{0}, 80, "a fresh module starts at 80"},
    {{3}, 86, "steer 3 moves six columns right"},
    {{-3}, 74, "steer -3 moves six columns left"},
    {{3, -1, 0, 0}, 84, "position carries over between calls"},
    {{30}, 140, "last even column before the right limit"},
    {{31}, 141, "clamped at 141"},
    {{100}, 141, "steer 100 clamps right"},
    {{-100}, 19, "steer -100 clamps left"},
    {{-100, 1}, 21, "steer 1 from the left limit"},
    {{-100, -1}, 19, "stays at the left limit"},
    {{100, -1}, 139, "steer -1 from the right limit"},
    {{1 << 30}, 19, "2^30 doubles to -2^31 and clamps left"},
    {{INT32_MAX}, 78, "2^31-1 doubles to -2"},
    {{INT32_MIN}, 80, "-2^31 doubles to 0"},
    {{3, INT32_MIN}, 86, "-2^31 leaves any position alone"},
    {{-(1 << 30)}, 19, "-2^30 doubles to -2^31 and clamps left"},
    {{(1 << 30) - 1}, 19, "2^30-1 doubles to 2^31-2, the sum wraps negative"},
    {{-((1 << 30) + 41)}, 141, "-(2^30+41) doubles to 2^31-82, the sum is 2^31-2"},
};

// Loads the scene anew for every case, because the column carries over between calls and the
// expected values count from 80. Only the last picture is measured.
TEST(Steering, SequencesEndAtTheExpectedColumn) {
    for (const SteeringCase& c : cases) {
        LoadedScene scene;
        Picture picture{};
        for (const std::int32_t steer : c.steering) picture = scene.Draw(0, steer);
        EXPECT_EQ(CarColumnIn(picture), c.column) << c.what;
    }
}

// One call is enough to reach a limit: 80 - 200 clamps to 19 and 80 + 200 to 141.
TEST(Steering, CarStaysWhollyInsideThePictureAtBothLimits) {
    for (const std::int32_t steer : {-100, 100}) {
        LoadedScene scene;
        const Picture picture = scene.Draw(0, steer);
        const std::int32_t limit = steer < 0 ? scene::CarLeftLimit : scene::CarRightLimit;
        EXPECT_EQ(CarColumnIn(picture), limit) << "steer " << steer;
        // The car covers nothing outside the picture at its limit, so all of it shows.
        for (std::int32_t row = scene::CarTopRow; row <= scene::CarBottomRow; ++row) {
            // Looks one picture width beyond either side and skips the columns inside, so a car
            // cut off at an edge would be found by its covered pixels outside.
            for (std::int32_t column = -FrameWidth; column < 2 * FrameWidth; ++column) {
                if (column >= 0 && column < FrameWidth) continue;
                EXPECT_FALSE(scene::CarColor(row, column, limit).covered) << "row " << row << " column " << column;
            }
        }
    }
}

}  // namespace
}  // namespace scene_test
