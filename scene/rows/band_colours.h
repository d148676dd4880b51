// The colours of a band's sources on this call, each read from the
// definition at the source's remembered pixel and laid out for the stores.
#pragma once

#include <cstdint>

#include "scene/rows/colour_sources.h"
#include "scene/rows/for_each_index.h"
#include "scene/rows/store_colour.h"

namespace scene {

template <typename Band>
struct BandColours {
    explicit BandColours(std::uint32_t frame) {
        constexpr const ColourSources& sources = SourcesOf<Band>;
        ForEachIndex<sources.signatures.count>([&](auto source) SCENE_INLINE_LAMBDA {
            of_source[source] =
                MadeAtRunTime(StoreColourOf(Band::Color(sources.row[source], sources.column[source], frame)));
        });
    }
    BandColours(const BandColours&) = delete;
    BandColours& operator=(const BandColours&) = delete;

    StoreColour of_source[SourcesOf<Band>.signatures.count];
};

}  // namespace scene
