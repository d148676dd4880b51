// Writes rows from their store plans: straight-line code, one 16-byte store
// after another in increasing address order, each put together in registers
// from the colours of its pieces. Nothing is read back. In the car's rows the
// car layer is blended over each unit (three stores) before it is written.
#pragma once

#include <cstdint>
#include <utility>

#include "scene/rows/band_colours.h"
#include "scene/rows/bytes16.h"
#include "scene/rows/car_layer.h"
#include "scene/rows/store_plans.h"

namespace scene {

// Bytes FirstByte..15 of a store: a constant the compiler makes once.
template <std::int32_t FirstByte>
SCENE_ALWAYS_INLINE Bytes16 BytesFrom() {
    return MaskOf(BytePlaces() >= static_cast<std::uint8_t>(FirstByte));
}

// A piece's colour as a store of phase `Phase` holds it: one of the band's
// shared sources, or one of the row's own.
template <std::int32_t Colour, std::int32_t Phase, typename Band>
SCENE_ALWAYS_INLINE Bytes16 ColourAt(const StoreColours<Band>& colours) {
    if constexpr (Colour >= 0) {
        return colours.band.of_shared_source[Colour].at[Phase];
    } else {
        return colours.own[-1 - Colour].at[Phase];
    }
}

// A store's bytes: its first piece's colour, each later piece taking over
// from its first byte to the end of the store. One function for each plan
// and phase, shared by every store that has them.
template <StorePlan Plan, std::int32_t Phase, typename Band, std::int32_t... Later>
SCENE_ALWAYS_INLINE Bytes16 AssembleStore(const StoreColours<Band>& colours,
                                          std::integer_sequence<std::int32_t, Later...>) {
    Bytes16 bytes = ColourAt<Plan.colour[0], Phase>(colours);
    ((bytes = TakeWhere(BytesFrom<Plan.first_byte[Later + 1]>(), bytes,
                        ColourAt<Plan.colour[Later + 1], Phase>(colours))),
     ...);
    return bytes;
}

// Store `Store` of row `Row` put together from its plan.
template <typename Band, std::int32_t Row, std::int32_t Store>
SCENE_ALWAYS_INLINE Bytes16 AssembleStore(const StoreColours<Band>& colours) {
    constexpr StorePlan plan = StorePlansOf<Band, Row>.store[Store];
    return AssembleStore<plan, Store % StoresPerUnit>(colours,
                                                      std::make_integer_sequence<std::int32_t, plan.piece_count - 1>{});
}

// A row without the car: each store put together and written in turn.
template <typename Band, std::int32_t Row, std::int32_t... Store>
SCENE_ALWAYS_INLINE void WriteRow(std::uint8_t* row_bytes, const StoreColours<Band>& colours,
                                  std::integer_sequence<std::int32_t, Store...>) {
    (StoreInOrder(row_bytes + StoreBytes * Store, AssembleStore<Band, Row, Store>(colours)), ...);
}

// A unit of a row with the car: its three stores put together, the car laid
// over them, then written in order.
template <typename Band, std::int32_t Row, std::int32_t Unit>
SCENE_ALWAYS_INLINE void WriteCarUnit(std::uint8_t* row_bytes, const StoreColours<Band>& colours, const CarLayer& car) {
    constexpr std::int32_t first = StoresPerUnit * Unit;
    Bytes16 stores[StoresPerUnit] = {AssembleStore<Band, Row, first>(colours),
                                     AssembleStore<Band, Row, first + 1>(colours),
                                     AssembleStore<Band, Row, first + 2>(colours)};
    car.Over<Row, Unit>(stores);
    for (std::int32_t store = 0; store < StoresPerUnit; ++store) {
        StoreInOrder(row_bytes + StoreBytes * (first + store), stores[store]);
    }
}

template <typename Band, std::int32_t Row, std::int32_t... Unit>
SCENE_ALWAYS_INLINE void WriteCarRow(std::uint8_t* row_bytes, const StoreColours<Band>& colours, const CarLayer& car,
                                     std::integer_sequence<std::int32_t, Unit...>) {
    (WriteCarUnit<Band, Row, Unit>(row_bytes, colours, car), ...);
}

// Where 16-byte values live in registers, each row is inlined into its
// band's function, so the band is one straight run of stores. Where they do
// not (i386, armhf, s390x, riscv64), each value is several words, and the
// register allocator's work grows faster than the function: one function a
// row keeps it in proportion (riscv64: the ground rows compile in 9 s of CPU
// in place of 34, and the code is a quarter smaller).
#if SCENE_VECTOR_REGISTERS
#define SCENE_ROW_INLINE SCENE_ALWAYS_INLINE
#else
#define SCENE_ROW_INLINE [[gnu::noinline]]
#endif

template <typename Band, std::int32_t Row>
SCENE_ROW_INLINE void WriteAnyRow(std::uint8_t* pixels, const BandColours<Band>& band, const CarLayer* car) {
    constexpr const ColourSources& sources = SourcesOf<Band>;
    constexpr const OwnSources<Band, Row>& own_sources = OwnSourcesOf<Band, Row>;
    StoreColour own[own_sources.count > 0 ? own_sources.count : 1];
    ForEachIndex<own_sources.count>([&](auto k) SCENE_INLINE_LAMBDA {
        constexpr std::int32_t source = own_sources.source[k];
        own[k] = MadeAtRunTime(StoreColourOf(Band::Color(sources.row[source], sources.column[source], band.frame)));
    });
    const StoreColours<Band> colours{band, own};
    if constexpr (IsCarRow(Row)) {
        WriteCarRow<Band, Row>(pixels + RowBytes * Row, colours, *car,
                               std::make_integer_sequence<std::int32_t, UnitsPerRow>{});
    } else {
        WriteRow<Band, Row>(pixels + RowBytes * Row, colours, std::make_integer_sequence<std::int32_t, StoresPerRow>{});
    }
}

template <typename Band, std::int32_t First, std::int32_t... Offset>
SCENE_ALWAYS_INLINE void WriteRows(std::uint8_t* pixels, const BandColours<Band>& colours, const CarLayer* car,
                                   std::integer_sequence<std::int32_t, Offset...>) {
    (WriteAnyRow<Band, First + Offset>(pixels, colours, car), ...);
}

// Rows First .. End - 1 of the band, top to bottom, into the picture at
// `pixels`. `car` is required in the car's rows and unused elsewhere.
template <typename Band, std::int32_t First, std::int32_t End>
SCENE_ALWAYS_INLINE void WriteRows(std::uint8_t* __restrict pixels, const BandColours<Band>& colours,
                                   const CarLayer* car = nullptr) {
    static_assert(Band::FirstRow <= First && First <= End && End <= Band::EndRow);
    WriteRows<Band, First>(pixels, colours, car, std::make_integer_sequence<std::int32_t, End - First>{});
}

}  // namespace scene
