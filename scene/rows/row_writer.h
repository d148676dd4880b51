// Writes rows from their store plans: straight-line code, one 16-byte store
// after another in increasing address order, each put together in registers
// from the colours of its pieces. Nothing is read back. In the car's rows the
// car layer is blended over each unit (three stores) before it is written.
#pragma once

#include <cstdint>

#include "scene/rows/band_colours.h"
#include "scene/rows/bytes16.h"
#include "scene/rows/car_layer.h"
#include "scene/rows/for_each_index.h"
#include "scene/rows/store_plans.h"

namespace scene {

// Bytes FirstByte..15 of a store: a constant the compiler makes once.
template <std::int32_t FirstByte>
SCENE_ALWAYS_INLINE Bytes16 BytesFrom() {
    return MaskOf(BytePlaces() >= static_cast<std::uint8_t>(FirstByte));
}

template <StorePlan Plan, std::int32_t Phase, typename Band>
SCENE_ALWAYS_INLINE Bytes16 AssembleStore(const BandColours<Band>& colours) {
    Bytes16 bytes = colours.of_source[Plan.source[0]].at[Phase];
    // Each later piece takes over from its first byte to the end of the store.
    ForEachIndex<Plan.piece_count - 1>([&](auto i) SCENE_INLINE_LAMBDA {
        bytes = TakeWhere(BytesFrom<Plan.first_byte[i + 1]>(), bytes, colours.of_source[Plan.source[i + 1]].at[Phase]);
    });
    return bytes;
}

// Rows First .. End - 1 of the band, top to bottom, into the picture at
// `pixels`. `car` is required in the car's rows and unused elsewhere.
// Nothing is compiled unless the band's assumptions hold.
template <typename Band, std::int32_t First, std::int32_t End>
SCENE_ALWAYS_INLINE void WriteRows(std::uint8_t* __restrict pixels, const BandColours<Band>& colours,
                                   const CarLayer* car = nullptr) {
    static_assert(Band::FirstRow <= First && First <= End && End <= Band::EndRow);
    if constexpr (Plannable<CheckBand<Band>()>) {
        ForEachIndex<End - First>([&](auto offset) SCENE_INLINE_LAMBDA {
            constexpr std::int32_t row = First + offset;
            constexpr const RowStorePlans& plans = StorePlansOf<Band, row>;
            std::uint8_t* const row_bytes = pixels + RowBytes * row;
            ForEachIndex<UnitsPerRow>([&](auto unit) SCENE_INLINE_LAMBDA {
                constexpr std::int32_t first = StoresPerUnit * unit;
                Bytes16 stores[StoresPerUnit] = {AssembleStore<plans.store[first], 0>(colours),
                                                 AssembleStore<plans.store[first + 1], 1>(colours),
                                                 AssembleStore<plans.store[first + 2], 2>(colours)};
                if constexpr (IsCarRow(row)) car->Over<row, unit>(stores);
                for (std::int32_t store = 0; store < StoresPerUnit; ++store) {
                    StoreInOrder(row_bytes + StoreBytes * (first + store), stores[store]);
                }
            });
        });
    }
}

}  // namespace scene
