// The Linux library draws the shared sequence as the definition does; the
// Windows image is held to the same checksum.
#include <gtest/gtest.h>

#include "tests/loaded_scene.h"
#include "tests/shared/golden_frames.h"

namespace scene_test {
namespace {

TEST(Golden, LibraryDrawsTheSharedSequence) {
    LoadedScene scene;
    const std::uint64_t checksum = golden::ChecksumOfSequence(
        [&](std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer) { scene.Draw(pixels, frame, steer); });
    EXPECT_EQ(checksum, golden::DefinitionChecksum()) << std::hex << "0x" << checksum;
}

}  // namespace
}  // namespace scene_test
