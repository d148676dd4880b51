// The picture a freshly loaded module draws, probed at the places where a
// wrong formula, a wrong boundary or a swapped channel would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "scene/pixel_walk.h"
#include "tests/loaded_scene.h"

namespace scene_test {
namespace {

// These tests draw through a freshly loaded module and compare the bytes with scene::PixelColor
// evaluated in the test itself, or with the picture of a second module. A module keeps its car
// between draws, so tests that compare two pictures load two LoadedScene instances, which start
// from the same car. Steer is 0 throughout, and expected colours assume the car stands on
// CarColumn. Defined supplies those colours, while LeftKerb finds the column at which the band
// tests sample the kerb.
constexpr std::int32_t CarColumn = scene::CarStartColumn;  // where a fresh module draws the car

// The outer column of the left kerb in a ground row.
constexpr int LeftKerb(int row) { return scene::RoadCentreColumn - scene::KerbHalfWidth(row); }

// What the definition paints at a place: the colour a probe expects there.
constexpr std::uint32_t Defined(std::uint32_t frame, int row, int column) {
    // PixelColor takes the frame third, whereas Defined and Probe put it first. The arguments are
    // all integers, so a mixed-up order would still compile.
    return scene::PixelColor(row, column, frame, CarColumn);
}

// The table below fills these fields by position, so their order must match its rows. The text in
// what takes no part in the comparison and only labels a failure.
struct Probe {
    std::uint32_t frame;
    int row;
    int column;
    const char* what;
};

// Places where a wrong formula, a wrong boundary or a swapped channel would
// show in the picture as it is defined today; each is drawn by a fresh module
// with steer 0 and compared with the definition, so the probes stay true
// through any change to the picture.
const Probe probes[] = {
    // Sky gradient, sun disc and its gaps.
    {0, 0, 0, "top-left gradient"},
    {0, 13, 116, "just above the sun"},
    {0, 14, 116, "top of the sun"},
    {0, 24, 116, "row above the centre is filled"},
    {0, 25, 116, "sun centre"},
    {0, 25, 105, "left edge of the disc"},
    {0, 25, 104, "squared distance 144 is outside (left)"},
    {0, 25, 128, "squared distance 144 is outside (right)"},
    {0, 27, 116, "row between the gaps"},
    {0, 28, 116, "gap row 28"},
    {0, 32, 118, "gap row 32 left of block 7"},
    {0, 32, 119, "block 7 covers the sun in row 32"},
    {0, 31, 120, "block 7 reaches row 31"},
    {0, 30, 120, "above block 7"},
    // Skyline blocks.
    {0, 38, 0, "block 0 is only row 39"},
    {0, 36, 17, "block 1 top"},
    {0, 35, 33, "above block 1"},
    {0, 27, 68, "block 4 top"},
    {0, 26, 84, "above block 4"},
    {0, 38, 159, "block 9"},
    {0, 37, 159, "above block 9"},
    // Road, kerbs and centre line.
    {0, 40, 73, "row 40 grass"},
    {0, 40, 74, "row 40 left kerb"},
    {0, 40, 76, "row 40 road edge"},
    {0, 40, 80, "row 40 centre line"},
    {0, 40, 86, "row 40 right kerb"},
    {0, 40, 87, "row 40 right grass"},
    {0, 62, 52, "last row of the first light band"},
    {0, 63, 51, "first dark row"},
    {0, 73, 41, "second light band"},
    {0, 80, 34, "second dark band"},
    {0, 90, 78, "centre line is 5 wide at row 90"},
    {0, 90, 82, "centre line is 5 wide at row 90 (right)"},
    {0, 90, 77, "left of the wide centre line"},
    {0, 95, 18, "bottom-left grass"},
    {0, 95, 19, "bottom row is dark"},
    {0, 95, 20, "bottom kerb second column"},
    {0, 95, 21, "bottom road edge"},
    {0, 95, 80, "no centre line in a dark band"},
    {0, 95, 141, "bottom right kerb"},
    {0, 95, 142, "bottom right grass"},
    {0, 95, 159, "bottom-right corner"},
    {1, 48, 66, "frame 1: depth 0 is dark"},
    {1, 40, 80, "frame 1: no centre line at the horizon"},
    {1, 49, 65, "frame 1: light band starts at row 49"},
    {1, 64, 50, "frame 1: light band ends at row 64"},
    {1, 65, 49, "frame 1: dark from row 65"},
    {8, 64, 79, "centre line is 1 wide at row 64"},
    {8, 65, 79, "centre line is 3 wide from row 65"},
    {8, 65, 78, "left of the 3-wide centre line"},
    {8, 40, 74, "frame 8 darkens the horizon"},
    {15, 40, 74, "frame 15: (0 - 15) mod 16 is 1, light"},
    {0xFFFFFFFF, 40, 74, "frame 2^32-1 behaves like 15"},
    {0xFFFFFFF8, 40, 74, "frame 2^32-8 behaves like 8"},
    // The car on column 80.
    {0, 71, 80, "row 71 is never covered"},
    {0, 72, 74, "roof row, dx 6"},
    {0, 72, 73, "roof row, dx 7 uncovered"},
    {0, 74, 80, "windscreen"},
    {0, 76, 73, "wide rows start at 76"},
    {0, 78, 86, "windscreen edge"},
    {0, 80, 69, "widest rows: left end"},
    {0, 80, 68, "left of the car"},
    {0, 80, 91, "widest rows: right end"},
    {0, 83, 69, "left lamp"},
    {0, 83, 91, "right lamp"},
    {0, 83, 74, "between the lamps"},
    {0, 86, 80, "underside covers the centre line"},
    {0, 88, 91, "underside corner"},
    {0, 89, 80, "row 89 is never covered"},
};

// Loads a new module for each probe, so no earlier draw can have touched the car. EXPECT_EQ lets
// the loop go on after a mismatch, so one run reports every probe that fails.
TEST(Picture, MatchesProbes) {
    for (const Probe& probe : probes) {
        LoadedScene scene;
        const Picture picture = scene.Draw(probe.frame, 0);
        EXPECT_EQ(PixelAt(picture.data(), probe.row, probe.column), Defined(probe.frame, probe.row, probe.column))
            << probe.what << " (frame " << probe.frame << ", row " << probe.row << ", column " << probe.column << ")";
    }
}

TEST(Picture, RowsAndBytesAreInOrder) {
    LoadedScene scene;
    const Picture picture = scene.Draw(0, 0);
    // The first pixel and the last, red, green, blue in that order; rows without gaps.
    const auto bytes = [](std::uint32_t rgb) {
        // Braces reject narrowing, so the three channel functions must return a type that always
        // fits an int.
        return std::vector<int>{scene::RedOf(rgb), scene::GreenOf(rgb), scene::BlueOf(rgb)};
    };
    // Reads the raw bytes instead of going through PixelAt, so a channel order wrong in both the
    // renderer and PixelAt could not cancel out.
    EXPECT_EQ(std::vector<int>(picture.begin(), picture.begin() + 3), bytes(Defined(0, 0, 0)));
    // Ties the last pixel to the end of the buffer. With 160 columns and 96 rows it starts at byte
    // 3 * (160 * 95 + 159) = 46077, three before the end of 46080 bytes.
    EXPECT_EQ(std::vector<int>(picture.end() - 3, picture.end()), bytes(Defined(0, FrameHeight - 1, FrameWidth - 1)));
    for (int column = 0; column < FrameWidth; ++column) {
        EXPECT_EQ(PixelAt(picture.data(), scene::HorizonRow - 1, column), Defined(0, scene::HorizonRow - 1, column))
            << "the last sky row, column " << column;
    }
}

TEST(Picture, LightBandsAtFrameZero) {
    LoadedScene scene;
    const Picture picture = scene.Draw(0, 0);
    for (int row = scene::HorizonRow; row < FrameHeight; ++row) {
        const std::uint32_t kerb = scene::KerbColor(scene::InLightBand(row, 0));
        EXPECT_EQ(PixelAt(picture.data(), row, LeftKerb(row)), kerb) << "row " << row;
        // Mirrors the left kerb about the road's centre: with the centre at 80 and the left kerb
        // at 74 in row 40, the right one is at 2 * 80 - 74 = 86.
        EXPECT_EQ(PixelAt(picture.data(), row, 2 * scene::RoadCentreColumn - LeftKerb(row)), kerb) << "row " << row;
    }
}

// The last two frames make the sum wrap: 0xFFFFFFF0 + 16 is 0 and 0xFFFFFFFF + 16 is 15. The
// pattern carries across the wrap because 2^32 is a multiple of 16.
TEST(Picture, FramesSixteenApartAreIdentical) {
    for (const std::uint32_t frame : {0u, 5u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
        LoadedScene first;
        LoadedScene second;
        EXPECT_EQ(first.Draw(frame, 0), second.Draw(frame + 16u, 0)) << "frame " << frame;
    }
}

// Eight frames are half of the sixteen-frame cycle, so light and dark trade places in every ground
// row. 0xFFFFFFFC + 8 wraps to 4, which covers the step past the largest frame number.
TEST(Picture, FramesEightApartSwapKerbColours) {
    for (const std::uint32_t frame : {0u, 3u, 0xFFFFFFFCu}) {
        LoadedScene first;
        LoadedScene second;
        const Picture a = first.Draw(frame, 0);
        const Picture b = second.Draw(frame + 8u, 0);
        for (int row = scene::HorizonRow; row < FrameHeight; ++row) {
            const std::uint32_t before = PixelAt(a.data(), row, LeftKerb(row));
            const std::uint32_t after = PixelAt(b.data(), row, LeftKerb(row));
            // The expected colour follows from the earlier picture, so this checks the swap alone;
            // LightBandsAtFrameZero pins which rows are light.
            EXPECT_EQ(after, before == scene::LightKerbColor ? scene::DarkKerbColor : scene::LightKerbColor)
                << "frame " << frame << " row " << row;
        }
    }
}

// Draws the same frame over opposite fills. A byte the renderer skipped would stay 0x00 in one
// buffer and 0xFF in the other, so the frames would differ.
TEST(Picture, WritesExactlyTheFrameWhateverTheBufferHeld) {
    constexpr std::size_t guard = 4096;
    LoadedScene zeros_scene;
    LoadedScene ones_scene;
    std::vector<std::uint8_t> zeros(FrameBytes + guard, 0x00);
    std::vector<std::uint8_t> ones(FrameBytes + guard, 0xFF);
    zeros_scene.Draw(zeros.data(), 3, 0);
    ones_scene.Draw(ones.data(), 3, 0);
    EXPECT_TRUE(std::equal(zeros.begin(), zeros.begin() + FrameBytes, ones.begin()));
    // Both guards are checked because a stray write of 0x00 would go unseen here but show in the
    // 0xFF buffer, and the other way round.
    EXPECT_TRUE(std::all_of(zeros.begin() + FrameBytes, zeros.end(), [](std::uint8_t b) { return b == 0x00; }));
    EXPECT_TRUE(std::all_of(ones.begin() + FrameBytes, ones.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(Picture, NeedsNoAlignment) {
    LoadedScene aligned_scene;
    LoadedScene offset_scene;
    const Picture aligned = aligned_scene.Draw(6, 0);
    // The spare byte leaves room for a whole picture starting at offset 1, an odd address since
    // the vector's storage is itself aligned.
    std::vector<std::uint8_t> buffer(FrameBytes + 1);
    offset_scene.Draw(buffer.data() + 1, 6, 0);
    EXPECT_TRUE(std::equal(aligned.begin(), aligned.end(), buffer.begin() + 1));
}

}  // namespace
}  // namespace scene_test
