// Writes a row from its plan: straight-line code, one 16-byte store after
// another in increasing address order, each store's bytes put together in
// registers from the paints of its pieces. Nothing is read back.
//
// A band supplies its plan as `Band::Plan(row)` and its paints as an object
// with `Of<kind>()`. An overlay (the car) may change a unit's three stores
// before they are written.
#pragma once

#include <emmintrin.h>

#include <cstdint>
#include <utility>

#include "scene/paint.h"
#include "scene/row_plan.h"

#define SCENE_ALWAYS_INLINE [[gnu::always_inline]] inline
#define SCENE_INLINE_LAMBDA __attribute__((always_inline))

#if defined(__SANITIZE_ADDRESS__)
#define SCENE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SCENE_SANITIZED 1
#endif
#endif
#ifndef SCENE_SANITIZED
#define SCENE_SANITIZED 0
#endif

namespace scene {

// Writes 16 bytes at any alignment. The optimiser may reorder plain stores
// to different addresses; it keeps these in the order they are written, so
// the buffer is filled strictly front to back (one that ends early has every
// whole store before its end). Sanitized builds use the plain store, which
// AddressSanitizer can check. (movups stores the same bytes as movdqu and is
// one byte shorter.)
SCENE_ALWAYS_INLINE void StoreInOrder(std::uint8_t* at, __m128i bytes) {
#if SCENE_SANITIZED
    _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
#else
    asm volatile("movups %1, %0" : "=m"(*reinterpret_cast<__m128i_u*>(at)) : "x"(bytes));
#endif
}

// `fill` where `mask` is set, `kept` elsewhere.
SCENE_ALWAYS_INLINE __m128i TakeWhere(__m128i mask, __m128i kept, __m128i fill) {
    return _mm_xor_si128(kept, _mm_and_si128(mask, _mm_xor_si128(kept, fill)));
}

// Each byte of a store holding its own place in it, 0 to 15.
SCENE_ALWAYS_INLINE __m128i BytePlaces() { return _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15); }

// Bytes FirstByte..15 of a store: a constant the compiler makes once.
template <std::int32_t FirstByte>
SCENE_ALWAYS_INLINE __m128i BytesFrom() {
    return _mm_cmpgt_epi8(BytePlaces(), _mm_set1_epi8(static_cast<char>(FirstByte - 1)));
}

template <typename Band, std::int32_t Row>
inline constexpr RowPlan PlanOf = Band::Plan(Row);

template <typename Band, std::int32_t Row, std::int32_t Store>
inline constexpr StorePlan StorePlanOf = PlanStore(PlanOf<Band, Row>, Store);

template <typename Band, std::int32_t Row, std::int32_t Store, typename Paints>
SCENE_ALWAYS_INLINE __m128i AssembleStore(const Paints& paints) {
    constexpr const StorePlan& plan = StorePlanOf<Band, Row, Store>;
    constexpr std::int32_t phase = Store % StoresPerUnit;
    __m128i bytes = paints.template Of<plan.piece_kind[0]>().at[phase];
    [&]<std::int32_t... Piece>(std::integer_sequence<std::int32_t, Piece...>) SCENE_INLINE_LAMBDA {
        ((bytes = TakeWhere(BytesFrom<plan.piece_first_byte[Piece + 1]>(), bytes,
                            paints.template Of<plan.piece_kind[Piece + 1]>().at[phase])),
         ...);
    }(std::make_integer_sequence<std::int32_t, plan.piece_count - 1>{});
    return bytes;
}

struct NoOverlay {
    template <std::int32_t Unit>
    SCENE_ALWAYS_INLINE void Over(__m128i (&)[StoresPerUnit]) const {}
};

template <typename Band, std::int32_t Row, typename Paints, typename Overlay = NoOverlay>
SCENE_ALWAYS_INLINE void PaintPlannedRow(std::uint8_t* row_bytes, const Paints& paints, const Overlay& overlay = {}) {
    [&]<std::int32_t... Unit>(std::integer_sequence<std::int32_t, Unit...>) SCENE_INLINE_LAMBDA {
        (
            [&]() SCENE_INLINE_LAMBDA {
                constexpr std::int32_t first = StoresPerUnit * Unit;
                __m128i unit[StoresPerUnit] = {AssembleStore<Band, Row, first>(paints),
                                               AssembleStore<Band, Row, first + 1>(paints),
                                               AssembleStore<Band, Row, first + 2>(paints)};
                overlay.template Over<Unit>(unit);
                for (std::int32_t store = 0; store < StoresPerUnit; ++store) {
                    StoreInOrder(row_bytes + StoreBytes * (first + store), unit[store]);
                }
            }(),
            ...);
    }(std::make_integer_sequence<std::int32_t, UnitsPerRow>{});
}

}  // namespace scene
