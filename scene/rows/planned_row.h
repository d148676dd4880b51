// Writes a row from its plan: straight-line code, one 16-byte store after
// another in increasing address order, each store's bytes put together in
// registers from the paints of its pieces. Nothing is read back.
//
// A band's plans come from its colour sources, its paints from an object with
// `Of<kind>()`. An overlay (the car) may change a unit's three stores before
// they are written.
#pragma once

#include <cstdint>

#include "scene/rows/bytes16.h"
#include "scene/rows/colour_sources.h"
#include "scene/rows/for_each_index.h"
#include "scene/rows/paint.h"
#include "scene/rows/row_plan.h"

namespace scene {

// `fill` where `mask` is set, `kept` elsewhere.
SCENE_ALWAYS_INLINE Bytes16 TakeWhere(Bytes16 mask, Bytes16 kept, Bytes16 fill) {
    return kept ^ (mask & (kept ^ fill));
}

// Each byte of a store holding its own place in it, 0 to 15.
SCENE_ALWAYS_INLINE Bytes16 BytePlaces() { return Bytes16{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}; }

// Bytes FirstByte..15 of a store: a constant the compiler makes once.
template <std::int32_t FirstByte>
SCENE_ALWAYS_INLINE Bytes16 BytesFrom() {
    return MaskOf(BytePlaces() >= static_cast<std::uint8_t>(FirstByte));
}

template <typename Band, std::int32_t Row>
inline constexpr RowPlan PlanOf = PlanBandRow<Band>(Row);

template <typename Band, std::int32_t Row, std::int32_t Store>
inline constexpr StorePlan StorePlanOf = PlanStore(PlanOf<Band, Row>, Store);

template <typename Band, std::int32_t Row, std::int32_t Store, typename Paints>
SCENE_ALWAYS_INLINE Bytes16 AssembleStore(const Paints& paints) {
    constexpr const StorePlan& plan = StorePlanOf<Band, Row, Store>;
    constexpr std::int32_t phase = Store % StoresPerUnit;
    Bytes16 bytes = paints.template Of<plan.piece_kind[0]>().at[phase];
    // Each later piece takes over from its first byte to the end of the store.
    ForEachIndex<plan.piece_count - 1>([&](auto i) SCENE_INLINE_LAMBDA {
        constexpr std::int32_t piece = i + 1;
        bytes = TakeWhere(BytesFrom<plan.piece_first_byte[piece]>(), bytes,
                          paints.template Of<plan.piece_kind[piece]>().at[phase]);
    });
    return bytes;
}

struct NoOverlay {
    template <std::int32_t Unit>
    SCENE_ALWAYS_INLINE void Over(Bytes16 (&)[StoresPerUnit]) const {}
};

// The overlay of every row, for rows with nothing over them.
struct NoOverlays {
    template <typename Row>
    SCENE_ALWAYS_INLINE NoOverlay operator()(Row) const {
        return {};
    }
};

template <typename Band, std::int32_t Row, typename Paints, typename Overlay = NoOverlay>
SCENE_ALWAYS_INLINE void PaintPlannedRow(std::uint8_t* row_bytes, const Paints& paints, const Overlay& overlay = {}) {
    ForEachIndex<UnitsPerRow>([&](auto unit_index) SCENE_INLINE_LAMBDA {
        constexpr std::int32_t first = StoresPerUnit * unit_index;
        Bytes16 unit[StoresPerUnit] = {AssembleStore<Band, Row, first>(paints),
                                       AssembleStore<Band, Row, first + 1>(paints),
                                       AssembleStore<Band, Row, first + 2>(paints)};
        overlay.template Over<unit_index>(unit);
        for (std::int32_t store = 0; store < StoresPerUnit; ++store) {
            StoreInOrder(row_bytes + StoreBytes * (first + store), unit[store]);
        }
    });
}

// Rows First .. End - 1 of the band, each from its plan, top to bottom, into
// the picture at `pixels`; `overlay_for(row)` gives the overlay of a row (the
// row as a std::integral_constant). Nothing is compiled unless the band's
// assumptions hold.
template <typename Band, std::int32_t First, std::int32_t End, typename Paints, typename OverlayFor = NoOverlays>
SCENE_ALWAYS_INLINE void PaintPlannedRows(std::uint8_t* pixels, const Paints& paints, OverlayFor overlay_for = {}) {
    static_assert(Band::FirstRow <= First && First <= End && End <= Band::EndRow);
    if constexpr (Plannable<CheckBand<Band>()>) {
        ForEachIndex<End - First>([&](auto offset) SCENE_INLINE_LAMBDA {
            constexpr std::int32_t row = First + offset;
            PaintPlannedRow<Band, row>(pixels + RowBytes * row, paints,
                                       overlay_for(std::integral_constant<std::int32_t, row>{}));
        });
    }
}

}  // namespace scene
