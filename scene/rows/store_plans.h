// Each 16-byte store of a row, planned from the sources of the pixels it
// touches: the source of its first byte, then each source that takes over
// from a byte inside it. Only positions are fixed at compile time; the
// colours are read, and the pieces put together, on every call.
#pragma once

#include <cstdint>

#include "scene/rows/colour_source_tables.h"  // made by the build, from source_tables/
#include "scene/rows/geometry.h"

namespace scene {

struct StorePlan {
    static constexpr std::int32_t MostPieces = StoreBytes / 3 + 1;
    std::int32_t piece_count = 0;
    // Each piece's colour: the band's shared source k (0, 1, ...), or the
    // row's own source k as -1 - k.
    std::int32_t colour[MostPieces]{};
    std::int32_t first_byte[MostPieces]{};  // 0 for the first piece
};

struct RowStorePlans {
    StorePlan store[StoresPerRow];
};

template <typename Band, std::int32_t Row>
constexpr RowStorePlans PlanRowStores() {
    const RowSources& sources = SourcesOfRow<Band, Row>;
    std::int32_t colour_of[MostSources]{};
    for (std::int32_t source = 0, own = 0; source < SourcesOf<Band>.count; ++source) {
        const bool of_this_row = SourcesOf<Band>.OfOneRow(source) && SourcesOf<Band>.row[source] == Row;
        colour_of[source] = of_this_row ? -1 - own++ : SourcesOf<Band>.SharedBefore(source);
    }
    RowStorePlans plans;
    for (std::int32_t store = 0; store < StoresPerRow; ++store) {
        StorePlan& plan = plans.store[store];
        const std::int32_t first = StoreBytes * store;
        for (std::int32_t column = first / 3; column <= (first + StoreBytes - 1) / 3; ++column) {
            const std::int32_t colour = colour_of[sources.of_column[column]];
            if (plan.piece_count > 0 && plan.colour[plan.piece_count - 1] == colour) continue;
            plan.colour[plan.piece_count] = colour;
            plan.first_byte[plan.piece_count] = 3 * column > first ? 3 * column - first : 0;
            ++plan.piece_count;
        }
    }
    return plans;
}

template <typename Band, std::int32_t Row>
inline constexpr RowStorePlans StorePlansOf = PlanRowStores<Band, Row>();

}  // namespace scene
