// The picture in a terminal of any size: the largest that fits with the
// frame's shape, made smaller by averaging, never by dropping pixels; in the
// colours the terminal has, each cell the nearest it can show; after the
// first picture only what changed.
#include "host/terminal/terminal_picture.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "host/terminal/scale_down.h"
#include "tests/host/terminal_emulator.h"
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
        {20, 3, 10, 6},     {1, 1, 1, 2},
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

TEST(TerminalPicture, ColourDepthComesFromTheEnvironment) {
    using drive::ColorDepth;
    struct Case {
        const char* colorterm;
        const char* term;
        ColorDepth depth;
    };
    const Case cases[] = {
        {"truecolor", "xterm", ColorDepth::Direct},      {"24bit", nullptr, ColorDepth::Direct},
        {"truecolor", "linux", ColorDepth::Direct},      {nullptr, "xterm-256color", ColorDepth::Palette256},
        {"", "screen-256color", ColorDepth::Palette256}, {"yes", "tmux-256color", ColorDepth::Palette256},
        {nullptr, "linux", ColorDepth::Ansi16},          {nullptr, "xterm", ColorDepth::Ansi16},
        {nullptr, nullptr, ColorDepth::Ansi16},          {"TrueColor", "vt100", ColorDepth::Ansi16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drive::ColorDepthFor(c.colorterm, c.term), c.depth)
            << (c.colorterm ? c.colorterm : "(none)") << " " << (c.term ? c.term : "(none)");
    }
}

// Pictures with many colours: the scene, and every corner of the RGB cube
// reached in steps of 5 (the cube's and the ramp's levels and the points
// between them).
std::vector<drive::Image> ColourfulPictures() {
    std::vector<drive::Image> pictures;
    const scene_test::Picture scene = scene_test::LoadedScene().Draw(0, 0);
    pictures.push_back({FrameWidth, FrameHeight, std::vector<std::uint8_t>(scene.begin(), scene.end())});
    drive::Image sweep{FrameWidth, FrameHeight, std::vector<std::uint8_t>(FrameBytes)};
    std::uint32_t step = 0;
    for (std::size_t at = 0; at < sweep.rgb.size(); at += 3, ++step) {
        sweep.rgb[at] = static_cast<std::uint8_t>(5 * (step % 52));
        sweep.rgb[at + 1] = static_cast<std::uint8_t>(5 * (step / 52 % 52));
        sweep.rgb[at + 2] = static_cast<std::uint8_t>((step * 37u) % 256u);
    }
    pictures.push_back(sweep);
    return pictures;
}

// The palette as terminals define it, written out here, not taken from the player.
std::uint32_t Entry(int index) {
    if (index < 16) return drive::PaletteColor(index);  // the player's choice; see the README
    if (index >= 232) return 0x010101u * static_cast<std::uint32_t>(8 + 10 * (index - 232));
    constexpr std::uint32_t levels[] = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};
    const int cube = index - 16;
    return levels[cube / 36] << 16 | levels[cube / 6 % 6] << 8 | levels[cube % 6];
}

TEST(TerminalPicture, ThePaletteIsTheTerminals) {
    for (int index = 16; index < 256; ++index) EXPECT_EQ(drive::PaletteColor(index), Entry(index)) << index;
}

// Unfitted, each pixel gets the entry nearest by the player's measure; this
// checks the cells (which half goes where), not the measure.
TEST(TerminalPicture, EveryCellIsTheNearestEntryForItsTwoPixels) {
    struct Case {
        drive::ColorDepth depth;
        int first, end;  // the entries chosen from
    };
    for (const Case& c : {Case{drive::ColorDepth::Palette256, 16, 256}, Case{drive::ColorDepth::Ansi16, 0, 16}}) {
        for (const drive::Image& picture : ColourfulPictures()) {
            drive::TerminalScreen screen(c.depth);
            scene_test::TerminalEmulator shown(160, 48);
            shown.Feed(screen.Draw(picture, 160, 48));
            int wrong = 0;
            for (int row = 0; row < FrameHeight; ++row) {
                for (int column = 0; column < FrameWidth; ++column) {
                    const scene_test::ShownCell& cell = shown.At(row / 2, column);
                    const scene_test::Ink ink = row % 2 == 0 ? cell.upper : cell.lower;
                    const std::uint32_t pixel = scene_test::PixelAt(picture.rgb.data(), row, column);
                    float best = 1e9f;
                    for (int index = c.first; index < c.end; ++index)
                        best = std::min(best, drive::EntryDistance(c.depth, pixel, index));
                    const bool nearest = cell.drawn && ink.kind == scene_test::Ink::Entry &&
                                         static_cast<int>(ink.value) >= c.first &&
                                         static_cast<int>(ink.value) < c.end &&
                                         drive::EntryDistance(c.depth, pixel, static_cast<int>(ink.value)) == best;
                    wrong += !nearest;
                }
            }
            EXPECT_EQ(wrong, 0) << "of " << FrameWidth * FrameHeight << " pixels, entries " << c.first << ".."
                                << c.end - 1;
        }
    }
}

// After the first picture only the cells that changed are written, and what
// the terminal then shows is the new picture, as if drawn whole.
TEST(TerminalPicture, OnlyWhatChangedIsWritten) {
    for (const drive::ColorDepth depth :
         {drive::ColorDepth::Direct, drive::ColorDepth::Palette256, drive::ColorDepth::Ansi16}) {
        SCOPED_TRACE(static_cast<int>(depth));
        scene_test::LoadedScene scene;
        drive::TerminalScreen screen(depth);
        scene_test::TerminalEmulator shown(200, 60);
        const auto picture = [](const scene_test::Picture& frame) {
            return drive::Image{FrameWidth, FrameHeight, std::vector<std::uint8_t>(frame.begin(), frame.end())};
        };
        const drive::Image first = picture(scene.Draw(0, 0));
        const std::string whole = screen.Draw(first, 200, 60);
        shown.Feed(whole);
        EXPECT_EQ(screen.Draw(first, 200, 60), "") << "no change, nothing written";

        drive::Image one_pixel = first;
        one_pixel.rgb[3 * (FrameWidth * 41 + 7)] ^= 0xFF;
        const std::string changed = screen.Draw(one_pixel, 200, 60);
        EXPECT_LT(changed.size(), 64u) << "one cell: its place, its colours, its glyph";
        shown.Feed(changed);
        const std::string back = screen.Draw(first, 200, 60);
        EXPECT_FALSE(back.empty()) << "and back";
        shown.Feed(back);

        for (std::uint32_t counter = 1; counter < 20; ++counter) {
            const drive::Image next = picture(scene.Draw(counter, counter < 10 ? -1 : 1));
            const std::string update = screen.Draw(next, 200, 60);
            EXPECT_LT(update.size(), whole.size() / 2) << "frame " << counter;
            shown.Feed(update);
            drive::TerminalScreen fresh(depth);
            scene_test::TerminalEmulator expected(200, 60);
            expected.Feed(fresh.Draw(next, 200, 60));
            for (int line = 0; line < 60; ++line) {
                for (int column = 0; column < 200; ++column) {
                    const scene_test::ShownCell& a = shown.At(line, column);
                    const scene_test::ShownCell& b = expected.At(line, column);
                    ASSERT_TRUE(a.drawn == b.drawn && a.upper == b.upper && a.lower == b.lower)
                        << "frame " << counter << ", cell " << line << "," << column;
                }
            }
        }

        // Forgotten (the terminal was left and taken again): drawn whole.
        screen.Forget();
        EXPECT_EQ(screen.Draw(first, 200, 60).size(), whole.size());
    }
}

}  // namespace
