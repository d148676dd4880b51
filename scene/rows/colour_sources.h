// Which pixels of a band always share a colour, worked out by the compiler
// from the band's Color. A pixel's signature is its colour in every frame
// phase; pixels of equal signature are one colour source. The band's sources
// are numbered in the order they first appear (row by row, left to right),
// and each remembers one pixel of its own. On every call, each source's
// colour is worked out once, from the definition at that pixel.
#pragma once

#include <cstdint>

#include "scene/rgb.h"
#include "scene/rows/for_each_index.h"
#include "scene/rows/paint.h"
#include "scene/rows/row_plan.h"

namespace scene {

inline constexpr std::uint32_t MostFramePhases = 16;

struct Signature {
    Rgb color[MostFramePhases]{};
    constexpr bool operator==(const Signature&) const = default;
};

template <typename Band>
constexpr Signature SignatureOf(std::int32_t row, std::int32_t column) {
    Signature signature;
    for (std::uint32_t frame = 0; frame < Band::FramePhases; ++frame) {
        signature.color[frame] = Band::Color(row, column, frame);
    }
    return signature;
}

struct ColourSources {
    static constexpr std::int32_t Max = 64;
    std::int32_t count = 0;
    std::int32_t row[Max]{};  // a pixel of each source
    std::int32_t column[Max]{};
    Signature signature[Max]{};
    PlanCheck overflow;  // the first pixel that found no room

    constexpr std::int32_t Find(const Signature& signature_of_pixel) const {
        for (std::int32_t source = 0; source < count; ++source) {
            if (signature[source] == signature_of_pixel) return source;
        }
        return NoKind;
    }
};

static_assert(ColourSources::Max == 64, "named in Assumption::BandsHaveAtMost64Colours");

// `sources` with the new ones of `row` added.
template <typename Band>
constexpr ColourSources AddSourcesOfRow(ColourSources sources, std::int32_t row) {
    Signature left;
    for (std::int32_t column = 0; column < FrameWidth; ++column) {
        const Signature signature = SignatureOf<Band>(row, column);
        const bool same_as_left = column > 0 && signature == left;
        left = signature;
        if (same_as_left || sources.Find(signature) != NoKind) continue;
        if (sources.count == ColourSources::Max) {
            if (sources.overflow.broken == Assumption::Holds) {
                sources.overflow = {Assumption::BandsHaveAtMost64Colours, row, column};
            }
            continue;
        }
        sources.row[sources.count] = row;
        sources.column[sources.count] = column;
        sources.signature[sources.count] = signature;
        ++sources.count;
    }
    return sources;
}

// The sources of rows FirstRow .. Row, each row in a constant evaluation of
// its own (which keeps each far inside the compilers' limits).
template <typename Band, std::int32_t Row>
constexpr ColourSources FindSourcesThrough();

template <typename Band, std::int32_t Row>
inline constexpr ColourSources SourcesThrough = FindSourcesThrough<Band, Row>();

template <typename Band, std::int32_t Row>
constexpr ColourSources FindSourcesThrough() {
    if constexpr (Row == Band::FirstRow) {
        return AddSourcesOfRow<Band>(ColourSources{}, Row);
    } else {
        return AddSourcesOfRow<Band>(SourcesThrough<Band, Row - 1>, Row);
    }
}

template <typename Band>
inline constexpr const ColourSources& SourcesOf = SourcesThrough<Band, Band::EndRow - 1>;

// The row as runs of one source.
template <typename Band>
constexpr RowPlan PlanBandRow(std::int32_t row) {
    return PlanRow([row](std::int32_t column) { return SourcesOf<Band>.Find(SignatureOf<Band>(row, column)); });
}

// Every frame is one of the band's phases: a later frame gives the colour of
// its phase.
template <typename Band>
constexpr bool RepeatsAfterItsPhases(std::int32_t row, std::int32_t column) {
    for (std::uint32_t frame = 0; frame < MostFramePhases; ++frame) {
        const Rgb color = Band::Color(row, column, frame % Band::FramePhases);
        for (const std::uint32_t later : {frame + MostFramePhases, frame + 0x80000000u, frame - MostFramePhases}) {
            if (Band::Color(row, column, later) != color) return false;
        }
    }
    return true;
}

template <typename Band>
constexpr PlanCheck CheckBandRow(std::int32_t row) {
    for (std::int32_t column = 0; column < FrameWidth; ++column) {
        if (!RepeatsAfterItsPhases<Band>(row, column)) return {Assumption::BandsRepeatAfterTheirFramePhases, row, column};
    }
    return CheckRow(row, Assumption::BandsHaveAtMost64Colours,
                    [row](std::int32_t column) { return SourcesOf<Band>.Find(SignatureOf<Band>(row, column)); });
}

// Everything the band's rows rely on, checked once.
template <typename Band>
constexpr PlanCheck CheckBand() {
    if (SourcesOf<Band>.overflow.broken != Assumption::Holds) return SourcesOf<Band>.overflow;
    return CheckRows<CheckBandRow<Band>, Band::FirstRow, Band::EndRow>();
}

// The colours of a band's sources on this call, laid out for 16-byte stores.
template <typename Band>
class BandPaints {
public:
    explicit BandPaints(std::uint32_t frame) {
        constexpr const ColourSources& sources = SourcesOf<Band>;
        ForEachIndex<sources.count>([&](auto source) SCENE_INLINE_LAMBDA {
            paints_[source] = MadeAtRunTime(PaintOf(Band::Color(sources.row[source], sources.column[source], frame)));
        });
    }
    BandPaints(const BandPaints&) = delete;
    BandPaints& operator=(const BandPaints&) = delete;

    template <std::int32_t Source>
    SCENE_ALWAYS_INLINE const Paint& Of() const {
        return paints_[Source];
    }

private:
    Paint paints_[SourcesOf<Band>.count];
};

}  // namespace scene
