// In 256 and 16 colours the scene's regions stay apart: the colours on the
// two sides of each edge between two regions, taken from the definition over
// every road phase and car position, are drawn with different entries by a
// screen fitted as drive play fits it. Measured by RGB distance, the sky,
// skyline, ground and road of 16 colours all come out as one grey.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "host/terminal/terminal_picture.h"
#include "scene/pixel_walk.h"
#include "tests/host/terminal_emulator.h"
#include "tests/loaded_scene.h"

namespace {

enum class Region { Sky, Sun, Skyline, Grass, LightKerb, DarkKerb, Road, CentreLine, Car };

// Which region the definition paints at a pixel.
Region RegionAt(std::int32_t row, std::int32_t column, std::uint32_t frame, std::int32_t car) {
    if (scene::CarColor(row, column, car).covered) return Region::Car;
    if (row < scene::HorizonRow) {
        if (scene::InSkyline(row, column)) return Region::Skyline;
        if (scene::InSunDisc(row, column) && !scene::IsSunGapRow(row)) return Region::Sun;
        return Region::Sky;
    }
    const std::int32_t dx = scene::Distance(column, scene::RoadCentreColumn);
    const bool light = scene::InLightBand(row, frame);
    if (dx <= scene::RoadHalfWidth(row))
        return dx <= scene::CentreLineHalfWidth(row) && light ? Region::CentreLine : Region::Road;
    if (dx <= scene::KerbHalfWidth(row)) return light ? Region::LightKerb : Region::DarkKerb;
    return Region::Grass;
}

using ColourPairs = std::set<std::pair<std::uint32_t, std::uint32_t>>;

struct Edges {
    std::map<std::pair<Region, Region>, ColourPairs> meeting;  // the colours either side, per region pair
    std::map<Region, std::set<std::uint32_t>> at_edges;        // each region's colours next to another region
};

// Every edge between 4-neighbours of different regions, in all 16 road
// phases with the car at the left, centre and right.
Edges EdgesOfTheDefinition() {
    Edges edges;
    for (std::uint32_t frame = 0; frame < 16; ++frame) {
        for (const std::int32_t car : {scene::CarLeftLimit, scene::CarStartColumn, scene::CarRightLimit}) {
            for (std::int32_t row = 0; row < FrameHeight; ++row) {
                for (std::int32_t column = 0; column < FrameWidth; ++column) {
                    const auto add = [&](std::int32_t other_row, std::int32_t other_column) {
                        if (other_row >= FrameHeight || other_column >= FrameWidth) return;
                        const Region a = RegionAt(row, column, frame, car);
                        const Region b = RegionAt(other_row, other_column, frame, car);
                        if (a == b) return;
                        const std::uint32_t colour_a = scene::PixelColor(row, column, frame, car);
                        const std::uint32_t colour_b = scene::PixelColor(other_row, other_column, frame, car);
                        edges.meeting[{a, b}].insert({colour_a, colour_b});
                        edges.meeting[{b, a}].insert({colour_b, colour_a});
                        edges.at_edges[a].insert(colour_a);
                        edges.at_edges[b].insert(colour_b);
                    };
                    add(row + 1, column);
                    add(row, column + 1);
                }
            }
        }
    }
    return edges;
}

struct Apart {
    const char* name;
    Region a;
    std::vector<Region> b;
    bool in_16;  // the least that 16 colours must keep apart too
};

const std::vector<Region> Ground{Region::Grass, Region::LightKerb, Region::DarkKerb, Region::Road, Region::CentreLine};

// The pairs of item 1. Regions that never touch (grass and road, sky and
// road) are compared by all their colours at edges.
const Apart Pairs[] = {
    {"sky / skyline", Region::Sky, {Region::Skyline}, true},
    {"skyline / ground", Region::Skyline, Ground, true},
    {"grass / road", Region::Grass, {Region::Road}, true},
    {"sky / road", Region::Sky, {Region::Road}, true},
    {"car / road", Region::Car, {Region::Road}, true},
    {"grass / kerb", Region::Grass, {Region::LightKerb, Region::DarkKerb}, false},
    {"light kerb / dark kerb", Region::LightKerb, {Region::DarkKerb}, false},
    {"road / centre line", Region::Road, {Region::CentreLine}, false},
};

// The colour pairs to keep apart for one line of the table.
ColourPairs PairsFor(const Edges& edges, const Apart& apart) {
    ColourPairs pairs;
    for (const Region b : apart.b) {
        const auto met = edges.meeting.find({apart.a, b});
        if (met != edges.meeting.end()) {
            pairs.insert(met->second.begin(), met->second.end());
            continue;
        }
        for (const std::uint32_t x : edges.at_edges.at(apart.a)) {
            for (const std::uint32_t y : edges.at_edges.at(b)) pairs.insert({x, y});
        }
    }
    return pairs;
}

TEST(TerminalColours, NeighbouringRegionsStayApart) {
    const Edges edges = EdgesOfTheDefinition();
    scene_test::LoadedScene scene;
    std::vector<drive::Image> references;
    for (const std::uint32_t counter : drive::PaletteFrames) {
        const scene_test::Picture picture = scene.Draw(counter, 0);
        references.push_back({FrameWidth, FrameHeight, std::vector<std::uint8_t>(picture.begin(), picture.end())});
    }
    for (const drive::ColorDepth depth : {drive::ColorDepth::Palette256, drive::ColorDepth::Ansi16}) {
        const bool ansi = depth == drive::ColorDepth::Ansi16;
        SCOPED_TRACE(ansi ? "16 colours" : "256 colours");
        drive::TerminalScreen screen(depth);
        screen.Fit(references);
        scene_test::TerminalEmulator shown(1, 1);
        for (const Apart& apart : Pairs) {
            if (ansi && !apart.in_16) continue;
            const ColourPairs pairs = PairsFor(edges, apart);
            ASSERT_FALSE(pairs.empty()) << apart.name;
            int together = 0;
            std::string example;
            for (const auto& [x, y] : pairs) {
                // One cell: x above y, as the terminal shows it.
                const drive::Image cell{1, 2, {std::uint8_t(x >> 16), std::uint8_t(x >> 8), std::uint8_t(x),
                                               std::uint8_t(y >> 16), std::uint8_t(y >> 8), std::uint8_t(y)}};
                shown.Feed(screen.Draw(cell, 1, 1));
                const scene_test::ShownCell& drawn = shown.At(0, 0);
                if (drawn.upper == drawn.lower) {
                    if (together++ == 0) {
                        char text[64];
                        std::snprintf(text, sizeof text, "%06X and %06X as entry %u", x, y, drawn.upper.value);
                        example = text;
                    }
                }
            }
            EXPECT_EQ(together, 0) << apart.name << ": " << together << " of " << pairs.size()
                                   << " colour pairs share an entry, e.g. " << example;
        }
    }
}

// The issue's own example: in 256 colours the teal grass is no grey.
TEST(TerminalColours, TealStaysTeal) {
    const std::uint32_t entry = drive::PaletteColor(drive::NearestEntry(drive::ColorDepth::Palette256, scene::GrassColor));
    EXPECT_FALSE((entry >> 16) == (entry >> 8 & 0xFF) && (entry >> 8 & 0xFF) == (entry & 0xFF)) << std::hex << entry;
}

}  // namespace
