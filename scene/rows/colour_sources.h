// Which pixels of a band always share a colour, worked out by the compiler
// from the band's Color. A pixel's signature is its colour in every frame
// phase; pixels of equal signature are one colour source. The band's sources
// are numbered in the order they first appear (row by row, left to right),
// and each remembers one pixel of its own, where its colour is read on every
// call.
#pragma once

#include <cstdint>

#include "scene/rgb.h"
#include "scene/rows/assumptions.h"
#include "scene/rows/small_set.h"

namespace scene {

inline constexpr std::uint32_t MostFramePhases = 16;
inline constexpr std::int32_t MostSources = 64;
static_assert(MostSources == 64, "named in Assumption::BandsHaveAtMost64Colours");

struct Signature {
    Rgb color[MostFramePhases]{};
    constexpr bool operator==(const Signature&) const = default;
};

using Signatures = SmallSet<Signature, MostSources>;

template <typename Band>
constexpr Signature SignatureOf(std::int32_t row, std::int32_t column) {
    Signature signature;
    for (std::uint32_t frame = 0; frame < Band::FramePhases; ++frame) {
        signature.color[frame] = Band::Color(row, column, frame);
    }
    return signature;
}

// One row's signatures in the order first met, and which of them each
// column has; `overflow` is the first pixel that found no room.
struct RowSignatures {
    Signatures signatures;
    std::int32_t of_column[FrameWidth]{};
    PlanCheck overflow;
};

template <typename Band>
constexpr RowSignatures FindRowSignatures(std::int32_t row) {
    RowSignatures found;
    Signature left;
    for (std::int32_t column = 0; column < FrameWidth; ++column) {
        const Signature signature = SignatureOf<Band>(row, column);
        if (column > 0 && signature == left) {
            found.of_column[column] = found.of_column[column - 1];
            continue;
        }
        left = signature;
        found.of_column[column] = found.signatures.Add(signature);
        if (found.of_column[column] < 0) {
            found.overflow = {Assumption::BandsHaveAtMost64Colours, row, column};
            return found;
        }
    }
    return found;
}

// Each row in a constant evaluation of its own, far inside the compilers'
// limits on the work of one evaluation.
template <typename Band, std::int32_t Row>
inline constexpr RowSignatures SignaturesOfRow = FindRowSignatures<Band>(Row);

struct ColourSources {
    Signatures signatures;
    std::int32_t row[MostSources]{};  // a pixel of each source, in the first row it is met in
    std::int32_t column[MostSources]{};
    std::int32_t last_row[MostSources]{};  // the last row it is met in
    PlanCheck overflow;  // the first pixel that found no room

    // A source met in one row only is made in that row, not with the band's.
    constexpr bool OfOneRow(std::int32_t source) const { return row[source] == last_row[source]; }
    // The place of a source met in more rows among those, or their count.
    constexpr std::int32_t SharedBefore(std::int32_t source) const {
        std::int32_t shared = 0;
        for (std::int32_t before = 0; before < source; ++before) shared += OfOneRow(before) ? 0 : 1;
        return shared;
    }
};

template <typename Band>
constexpr ColourSources FindSources() {
    ColourSources sources;
    ForEachIndex<Band::EndRow - Band::FirstRow>([&](auto offset) {
        constexpr std::int32_t row = Band::FirstRow + offset;
        const RowSignatures& found = SignaturesOfRow<Band, row>;
        if (sources.overflow.broken != Assumption::Holds) return;
        for (std::int32_t column = 0; column < FrameWidth; ++column) {
            if (column > 0 && found.of_column[column] == found.of_column[column - 1]) continue;
            const std::int32_t count = sources.signatures.count;
            const std::int32_t source = found.of_column[column] < 0
                                            ? -1
                                            : sources.signatures.Add(found.signatures.items[found.of_column[column]]);
            if (source < 0) {
                sources.overflow = found.overflow.broken != Assumption::Holds
                                       ? found.overflow
                                       : PlanCheck{Assumption::BandsHaveAtMost64Colours, row, column};
                return;
            }
            if (source == count) {
                sources.row[source] = row;
                sources.column[source] = column;
            }
            sources.last_row[source] = row;
        }
    });
    return sources;
}

template <typename Band>
inline constexpr ColourSources SourcesOf = FindSources<Band>();

// The source of each pixel of a row.
struct RowSources {
    std::int32_t of_column[FrameWidth]{};
};

template <typename Band, std::int32_t Row>
constexpr RowSources FindRowSources() {
    const RowSignatures& found = SignaturesOfRow<Band, Row>;
    std::int32_t global[MostSources]{};
    for (std::int32_t i = 0; i < found.signatures.count; ++i) {
        global[i] = SourcesOf<Band>.signatures.IndexOf(found.signatures.items[i]);
    }
    RowSources sources;
    for (std::int32_t column = 0; column < FrameWidth; ++column)
        sources.of_column[column] = global[found.of_column[column]];
    return sources;
}

template <typename Band, std::int32_t Row>
inline constexpr RowSources SourcesOfRow = FindRowSources<Band, Row>();

// Every frame is one of the band's phases: frames a whole number of phases
// on, and frames on the far side of the 32-bit wrap, give the colour of
// their phase. Checked at every phase for each source's own pixel, and at
// three frames for every pixel against its signature (each pixel shares its
// source's colours in the phases themselves), which keeps the check a small
// part of the build.
template <typename Band>
constexpr bool RepeatsAt(std::int32_t row, std::int32_t column, std::uint32_t frame) {
    return Band::Color(row, column, frame) == Band::Color(row, column, frame % Band::FramePhases);
}

template <typename Band, std::int32_t Row>
constexpr PlanCheck CheckBandRow() {
    constexpr std::uint32_t phases = Band::FramePhases;
    const RowSignatures& found = SignaturesOfRow<Band, Row>;
    for (std::int32_t column = 0; column < FrameWidth; ++column) {
        const Signature& signature = found.signatures.items[found.of_column[column]];
        for (const std::uint32_t frame : {phases, 0x80000001u, 0xFFFFFFFFu}) {
            if (Band::Color(Row, column, frame) != signature.color[frame % phases])
                return {Assumption::BandsRepeatAfterTheirFramePhases, Row, column};
        }
    }
    return {};
}

template <typename Band>
constexpr PlanCheck CheckSourcesRepeat() {
    constexpr const ColourSources& sources = SourcesOf<Band>;
    constexpr std::uint32_t phases = Band::FramePhases;
    for (std::int32_t source = 0; source < sources.signatures.count; ++source) {
        for (std::uint32_t phase = 0; phase < phases; ++phase) {
            for (const std::uint32_t frame : {phase + phases, phase + 0x80000000u, phase - phases}) {
                if (!RepeatsAt<Band>(sources.row[source], sources.column[source], frame)) {
                    return {Assumption::BandsRepeatAfterTheirFramePhases, sources.row[source], sources.column[source]};
                }
            }
        }
    }
    return {};
}

// Everything rows First .. End - 1 of the band rely on, checked once. Each
// file checks the rows it writes; the sources are the whole band's.
template <typename Band, std::int32_t First, std::int32_t End>
constexpr PlanCheck CheckBand() {
    if (SourcesOf<Band>.overflow.broken != Assumption::Holds) return SourcesOf<Band>.overflow;
    const PlanCheck sources = CheckSourcesRepeat<Band>();
    if (sources.broken != Assumption::Holds) return sources;
    PlanCheck first;
    ForEachIndex<End - First>([&](auto offset) {
        if (first.broken == Assumption::Holds) first = CheckBandRow<Band, First + offset>();
    });
    return first;
}

}  // namespace scene
