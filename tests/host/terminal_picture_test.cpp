// The picture in a terminal of any size: the largest that fits with the
// frame's shape, made smaller by averaging, never by dropping pixels.
#include <gtest/gtest.h>

#include <algorithm>

#include "host/scale_down.h"
#include "host/terminal_picture.h"
#include "tests/loaded_scene.h"

namespace {

struct FitCase {
    int columns, lines, width, height;
};

TEST(TerminalPicture, FitsTheTerminalWithTheFramesShape) {
    const FitCase cases[] = {
        {160, 48, 160, 96},  // full detail
        {250, 70, 160, 96},  // never larger than the frame
        {80, 24, 80, 48},    // the classic terminal: half size
        {120, 24, 80, 48},   // lines limit
        {100, 50, 100, 60},  // columns limit
        {20, 3, 10, 6},
        {1, 1, 1, 2},
    };
    for (const FitCase& c : cases) {
        int width = 0;
        int height = 0;
        drive::FitTerminal(c.columns, c.lines, width, height);
        EXPECT_EQ(width, c.width) << c.columns << "x" << c.lines;
        EXPECT_EQ(height, c.height) << c.columns << "x" << c.lines;
    }
}

TEST(TerminalPicture, ScalingDownAverages) {
    // Full size is the frame itself.
    const scene_test::Picture scene = scene_test::LoadedScene().Draw(0, 0);
    const drive::Image same = drive::ScaleDown(scene, FrameWidth, FrameHeight);
    EXPECT_TRUE(std::equal(same.rgb.begin(), same.rgb.end(), scene.begin()));

    // Black and white pixels in turn: dropping pixels would give black or white.
    drive::Frame checkers{};
    for (int row = 0; row < FrameHeight; ++row) {
        for (int column = 0; column < FrameWidth; ++column) {
            if ((row + column) % 2 == 0) std::fill_n(checkers.begin() + 3 * (row * FrameWidth + column), 3, 255);
        }
    }
    for (const auto& [width, height] : {std::pair{80, 48}, std::pair{1, 1}, std::pair{57, 34}}) {
        const drive::Image small = drive::ScaleDown(checkers, width, height);
        ASSERT_EQ(small.rgb.size(), static_cast<std::size_t>(width * height * 3));
        const bool whole_blocks = FrameWidth % width == 0 && FrameHeight % height == 0;
        for (const std::uint8_t value : small.rgb) {
            if (whole_blocks) {
                ASSERT_EQ(value, 128) << width << "x" << height << ": as many of each, 127.5 rounded";
            } else {
                ASSERT_TRUE(value > 64 && value < 192) << width << "x" << height << ": " << int{value};
            }
        }
    }

    // A frame of one colour stays that colour at any size (the shares add up).
    drive::Frame plain{};
    for (std::size_t at = 0; at < plain.size(); at += 3) plain[at] = 200, plain[at + 1] = 10, plain[at + 2] = 99;
    const drive::Image odd = drive::ScaleDown(plain, 93, 41);
    for (std::size_t at = 0; at < odd.rgb.size(); at += 3) {
        ASSERT_EQ(odd.rgb[at], 200);
        ASSERT_EQ(odd.rgb[at + 1], 10);
        ASSERT_EQ(odd.rgb[at + 2], 99);
    }
}

}  // namespace
