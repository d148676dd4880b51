// Which pixels of a band always share a colour. A pixel's signature is its
// colour in every frame phase; pixels of equal signature are one colour
// source. The band's sources are numbered in the order they first appear
// (row by row, left to right), and each remembers one pixel of its own,
// where its colour is read on every call.
//
// The sources are found once a build, by scanning the band's Color with a
// small program run on the build machine (source_tables/), which also checks
// what the rows assume of the bands. Its table, the generated header
// scene/rows/colour_source_tables.h, is what the rows are planned from:
// found by the compiler instead, the scan took most of each row file's
// compile time.
#pragma once

#include <cstdint>

#include "scene/rgb.h"

namespace scene {

inline constexpr std::int32_t MostSources = 64;
static_assert(MostSources == 64, "named in Assumption::BandsHaveAtMost64Colours");

struct ColourSources {
    std::int32_t count = 0;
    std::int32_t row[MostSources]{};  // a pixel of each source, in the first row it is met in
    std::int32_t column[MostSources]{};
    std::int32_t last_row[MostSources]{};  // the last row it is met in

    // A source met in one row only is made in that row, not with the band's.
    constexpr bool OfOneRow(std::int32_t source) const { return row[source] == last_row[source]; }
    // The place of a source met in more rows among those, or their count.
    constexpr std::int32_t SharedBefore(std::int32_t source) const {
        std::int32_t shared = 0;
        for (std::int32_t before = 0; before < source; ++before) shared += OfOneRow(before) ? 0 : 1;
        return shared;
    }
};

// The source of each pixel of a row.
struct RowSources {
    std::int8_t of_column[FrameWidth]{};
};

// A band's sources and each of its rows', rows from Band::FirstRow on.
// Defined for each band in the generated table.
template <typename Band>
struct SourceTable;

template <typename Band>
inline constexpr const ColourSources& SourcesOf = SourceTable<Band>::sources;

template <typename Band, std::int32_t Row>
inline constexpr const RowSources& SourcesOfRow = SourceTable<Band>::rows[Row - Band::FirstRow];

}  // namespace scene
