// The colours of a band's sources on this call, each read from the
// definition at the source's remembered pixel and laid out for the stores.
#pragma once

#include <cstddef>
#include <cstdint>

#include "scene/rows/colour_source_tables.h"  // made by the build, from source_tables/
#include "scene/rows/for_each_index.h"
#include "scene/rows/store_colour.h"

namespace scene {

template <typename Band>
struct BandColours {
    // A call of its own: inlined into a band's rows, its temporaries and the
    // rows' own would pass the 4 KiB beyond which Windows code must probe the
    // stack, and the image has no runtime to do that.
    [[gnu::noinline]] explicit BandColours(std::uint32_t frame_of_call) : frame(frame_of_call) {
        constexpr const ColourSources& sources = SourcesOf<Band>;
        ForEachIndex<sources.count>([&](auto source) SCENE_INLINE_LAMBDA {
            if constexpr (!sources.OfOneRow(source)) {
                of_shared_source[sources.SharedBefore(source)] =
                    MadeAtRunTime(StoreColourOf(Band::Color(sources.row[source], sources.column[source], frame_of_call)));
            }
        });
    }
    BandColours(const BandColours&) = delete;
    BandColours& operator=(const BandColours&) = delete;

    static constexpr std::int32_t SharedCount = SourcesOf<Band>.SharedBefore(SourcesOf<Band>.count);

    std::uint32_t frame;
    // The sources met in more than one row, in order (one left unused if none is).
    StoreColour of_shared_source[SharedCount > 0 ? static_cast<std::size_t>(SharedCount) : 1];
};

// The sources met in row Row only. Their colours are made as the row begins:
// a row has few, so they stay in registers and are never stored.
template <typename Band, std::int32_t Row>
struct OwnSources {
    std::int32_t count = 0;
    std::int32_t source[FrameWidth]{};
};

template <typename Band, std::int32_t Row>
constexpr OwnSources<Band, Row> FindOwnSources() {
    constexpr const ColourSources& sources = SourcesOf<Band>;
    OwnSources<Band, Row> own;
    for (std::int32_t source = 0; source < sources.count; ++source) {
        if (sources.row[source] == Row && sources.OfOneRow(source)) own.source[own.count++] = source;
    }
    return own;
}

template <typename Band, std::int32_t Row>
inline constexpr OwnSources<Band, Row> OwnSourcesOf = FindOwnSources<Band, Row>();

// Where a store finds its colours: the band's, and the row's own.
template <typename Band>
struct StoreColours {
    const BandColours<Band>& band;
    const StoreColour* own;
};

}  // namespace scene
