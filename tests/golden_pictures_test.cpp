// The library against the golden pictures: a reference from outside the
// code, so that also the small renderer, which is the definition itself, is
// checked against something.
#include <gtest/gtest.h>

#include "tests/loaded_scene.h"
#include "tests/shared/golden_pictures.h"

namespace scene_test {
namespace {

TEST(GoldenPictures, AFreshModuleDrawsEveryGoldenPicture) {
    LoadedScene scene;
    const auto problems = golden::CheckGoldenPictures(
        {SCENE_GOLDEN_LIST, SCENE_GOLDEN_RAW_DIR, SCENE_GOLDEN_RESULTS_DIR},
        [&](std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer) { scene.Draw(pixels, frame, steer); });
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

}  // namespace
}  // namespace scene_test
