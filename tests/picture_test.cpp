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

// The colours come from the definition, so a change of palette is one edit
// there; what the probes hold is where each colour must show.
constexpr std::uint32_t Grass = scene::GrassColor;
constexpr std::uint32_t Road = scene::RoadColor;
constexpr std::uint32_t CentreLine = scene::CentreLineColor;
constexpr std::uint32_t LightKerb = scene::LightKerbColor;
constexpr std::uint32_t DarkKerb = scene::DarkKerbColor;
constexpr std::uint32_t Sun = scene::SunColor;
constexpr std::uint32_t Skyline = scene::SkylineColor;
// The car's paints, each at a row and a distance from its centre column.
constexpr std::uint32_t Body = scene::CarPaint(80, 11);
constexpr std::uint32_t Windscreen = scene::CarPaint(76, 0);
constexpr std::uint32_t Lamp = scene::CarPaint(83, 11);
constexpr std::uint32_t Underside = scene::CarPaint(87, 0);
constexpr std::uint32_t Gradient(std::int32_t row) { return scene::GradientColor(row); }

struct Probe {
    std::uint32_t frame;
    int row;
    int column;
    std::uint32_t color;
    const char* what;
};

// Each probe is drawn by a fresh module with steer 0, so the car sits on column 80.
const Probe probes[] = {
    // Sky gradient, sun disc and its gaps.
    {0, 0, 0, Gradient(0), "top-left gradient"},
    {0, 13, 116, Gradient(13), "just above the sun"},
    {0, 14, 116, Sun, "top of the sun"},
    {0, 24, 116, Sun, "row above the centre is filled"},
    {0, 25, 116, Sun, "sun centre"},
    {0, 25, 105, Sun, "left edge of the disc"},
    {0, 25, 104, Gradient(25), "squared distance 144 is outside (left)"},
    {0, 25, 128, Gradient(25), "squared distance 144 is outside (right)"},
    {0, 27, 116, Sun, "row between the gaps"},
    {0, 28, 116, Gradient(28), "gap row 28"},
    {0, 32, 118, Gradient(32), "gap row 32 left of block 7"},
    {0, 32, 119, Skyline, "block 7 covers the sun in row 32"},
    {0, 31, 120, Skyline, "block 7 reaches row 31"},
    {0, 30, 120, Sun, "above block 7"},
    // Skyline blocks.
    {0, 38, 0, Gradient(38), "block 0 is only row 39"},
    {0, 36, 17, Skyline, "block 1 top"},
    {0, 35, 33, Gradient(35), "above block 1"},
    {0, 27, 68, Skyline, "block 4 top"},
    {0, 26, 84, Gradient(26), "above block 4"},
    {0, 38, 159, Skyline, "block 9"},
    {0, 37, 159, Gradient(37), "above block 9"},
    // Road, kerbs and centre line.
    {0, 40, 73, Grass, "row 40 grass"},
    {0, 40, 74, LightKerb, "row 40 left kerb"},
    {0, 40, 76, Road, "row 40 road edge"},
    {0, 40, 80, CentreLine, "row 40 centre line"},
    {0, 40, 86, LightKerb, "row 40 right kerb"},
    {0, 40, 87, Grass, "row 40 right grass"},
    {0, 62, 52, LightKerb, "last row of the first light band"},
    {0, 63, 51, DarkKerb, "first dark row"},
    {0, 73, 41, LightKerb, "second light band"},
    {0, 80, 34, DarkKerb, "second dark band"},
    {0, 90, 78, CentreLine, "centre line is 5 wide at row 90"},
    {0, 90, 82, CentreLine, "centre line is 5 wide at row 90 (right)"},
    {0, 90, 77, Road, "left of the wide centre line"},
    {0, 95, 18, Grass, "bottom-left grass"},
    {0, 95, 19, DarkKerb, "bottom row is dark"},
    {0, 95, 20, DarkKerb, "bottom kerb second column"},
    {0, 95, 21, Road, "bottom road edge"},
    {0, 95, 80, Road, "no centre line in a dark band"},
    {0, 95, 141, DarkKerb, "bottom right kerb"},
    {0, 95, 142, Grass, "bottom right grass"},
    {0, 95, 159, Grass, "bottom-right corner"},
    {1, 48, 66, DarkKerb, "frame 1: depth 0 is dark"},
    {1, 40, 80, Road, "frame 1: no centre line at the horizon"},
    {1, 49, 65, LightKerb, "frame 1: light band starts at row 49"},
    {1, 64, 50, LightKerb, "frame 1: light band ends at row 64"},
    {1, 65, 49, DarkKerb, "frame 1: dark from row 65"},
    {8, 64, 79, Road, "centre line is 1 wide at row 64"},
    {8, 65, 79, CentreLine, "centre line is 3 wide from row 65"},
    {8, 65, 78, Road, "left of the 3-wide centre line"},
    {8, 40, 74, DarkKerb, "frame 8 darkens the horizon"},
    {15, 40, 74, LightKerb, "frame 15: (0 - 15) mod 16 is 1, light"},
    {0xFFFFFFFF, 40, 74, LightKerb, "frame 2^32-1 behaves like 15"},
    {0xFFFFFFF8, 40, 74, DarkKerb, "frame 2^32-8 behaves like 8"},
    // The car on column 80.
    {0, 71, 80, Road, "row 71 is never covered"},
    {0, 72, 74, Body, "roof row, dx 6"},
    {0, 72, 73, Road, "roof row, dx 7 uncovered"},
    {0, 74, 80, Windscreen, "windscreen"},
    {0, 76, 73, Body, "wide rows start at 76"},
    {0, 78, 86, Windscreen, "windscreen edge"},
    {0, 80, 69, Body, "widest rows: left end"},
    {0, 80, 68, Road, "left of the car"},
    {0, 80, 91, Body, "widest rows: right end"},
    {0, 83, 69, Lamp, "left lamp"},
    {0, 83, 91, Lamp, "right lamp"},
    {0, 83, 74, Body, "between the lamps"},
    {0, 86, 80, Underside, "underside covers the centre line"},
    {0, 88, 91, Underside, "underside corner"},
    {0, 89, 80, CentreLine, "row 89 is never covered"},
};

TEST(Picture, MatchesProbes) {
    for (const Probe& probe : probes) {
        LoadedScene scene;
        const Picture picture = scene.Draw(probe.frame, 0);
        EXPECT_EQ(PixelAt(picture.data(), probe.row, probe.column), probe.color)
            << probe.what << " (frame " << probe.frame << ", row " << probe.row << ", column " << probe.column << ")";
    }
}

TEST(Picture, RowsAndBytesAreInOrder) {
    LoadedScene scene;
    const Picture picture = scene.Draw(0, 0);
    // First pixel is the top of the gradient, the last one grass: red, green, blue in that order.
    const auto bytes = [](std::uint32_t rgb) {
        return std::vector<int>{scene::RedOf(rgb), scene::GreenOf(rgb), scene::BlueOf(rgb)};
    };
    EXPECT_EQ(std::vector<int>(picture.begin(), picture.begin() + 3), bytes(Gradient(0)));
    EXPECT_EQ(std::vector<int>(picture.end() - 3, picture.end()), bytes(Grass));
    for (int column = 0; column < FrameWidth; ++column) {
        EXPECT_EQ(PixelAt(picture.data(), 39, column), Skyline) << "row 39 column " << column;
    }
}

TEST(Picture, LightBandsAtFrameZero) {
    LoadedScene scene;
    const Picture picture = scene.Draw(0, 0);
    for (int row = 40; row < FrameHeight; ++row) {
        const bool light = row <= 62 || (row >= 73 && row <= 79) || (row >= 86 && row <= 90);
        const int left_kerb = 80 - (row - 34);
        EXPECT_EQ(PixelAt(picture.data(), row, left_kerb), light ? LightKerb : DarkKerb) << "row " << row;
        EXPECT_EQ(PixelAt(picture.data(), row, 160 - left_kerb), light ? LightKerb : DarkKerb) << "row " << row;
    }
}

TEST(Picture, FramesSixteenApartAreIdentical) {
    for (const std::uint32_t frame : {0u, 5u, 0xFFFFFFF0u, 0xFFFFFFFFu}) {
        LoadedScene first;
        LoadedScene second;
        EXPECT_EQ(first.Draw(frame, 0), second.Draw(frame + 16u, 0)) << "frame " << frame;
    }
}

TEST(Picture, FramesEightApartSwapKerbColours) {
    for (const std::uint32_t frame : {0u, 3u, 0xFFFFFFFCu}) {
        LoadedScene first;
        LoadedScene second;
        const Picture a = first.Draw(frame, 0);
        const Picture b = second.Draw(frame + 8u, 0);
        for (int row = 40; row < FrameHeight; ++row) {
            const int kerb = 80 - (row - 34);
            const std::uint32_t before = PixelAt(a.data(), row, kerb);
            const std::uint32_t after = PixelAt(b.data(), row, kerb);
            EXPECT_EQ(after, before == LightKerb ? DarkKerb : LightKerb) << "frame " << frame << " row " << row;
        }
    }
}

TEST(Picture, WritesExactlyTheFrameWhateverTheBufferHeld) {
    constexpr std::size_t guard = 4096;
    LoadedScene zeros_scene;
    LoadedScene ones_scene;
    std::vector<std::uint8_t> zeros(FrameBytes + guard, 0x00);
    std::vector<std::uint8_t> ones(FrameBytes + guard, 0xFF);
    zeros_scene.Draw(zeros.data(), 3, 0);
    ones_scene.Draw(ones.data(), 3, 0);
    EXPECT_TRUE(std::equal(zeros.begin(), zeros.begin() + FrameBytes, ones.begin()));
    EXPECT_TRUE(std::all_of(zeros.begin() + FrameBytes, zeros.end(), [](std::uint8_t b) { return b == 0x00; }));
    EXPECT_TRUE(std::all_of(ones.begin() + FrameBytes, ones.end(), [](std::uint8_t b) { return b == 0xFF; }));
}

TEST(Picture, NeedsNoAlignment) {
    LoadedScene aligned_scene;
    LoadedScene offset_scene;
    const Picture aligned = aligned_scene.Draw(6, 0);
    std::vector<std::uint8_t> buffer(FrameBytes + 1);
    offset_scene.Draw(buffer.data() + 1, 6, 0);
    EXPECT_TRUE(std::equal(aligned.begin(), aligned.end(), buffer.begin() + 1));
}

}  // namespace
}  // namespace scene_test
