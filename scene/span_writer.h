// Writes one row as a sequence of spans, each a run of one colour, with whole
// 16-byte stores: every byte is written once, in increasing address order, and
// nothing is ever read back.
//
// A row is written in units of 16 pixels: 48 bytes, three stores whose phases
// are always 0, 1 and 2, since a row is 480 bytes. A unit that spans begin or
// end inside is put together in three registers before it is stored.
//
// A RowWriter lives inside one function that draws one row, with every call
// inlined, so that its state stays in registers.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "scene/paint.h"

#define SCENE_ALWAYS_INLINE [[gnu::always_inline]] inline

namespace scene {

class RowWriter {
public:
    SCENE_ALWAYS_INLINE explicit RowWriter(std::uint8_t* row_bytes) : row_(row_bytes), out_(row_bytes) {}

    // Pixels from the end of the previous span (column 0 at first) up to
    // column `end` take `paint`. The last span of a row ends at column 160.
    SCENE_ALWAYS_INLINE void Span(std::int32_t end, const Paint& paint) {
        const __m128i fill0 = paint.at[0];
        const __m128i fill1 = paint.at[1];
        const __m128i fill2 = paint.at[2];
        if (start_ == unit_start_) {
            pending0_ = fill0;
            pending1_ = fill1;
            pending2_ = fill2;
        } else {
            // Bytes from 3 * (start - unit_start) on take the new paint; byte
            // b of the unit is byte b % 16 of store b / 16. Masks for all three
            // stores, rather than a branch on which store the boundary is in:
            // boundaries land anywhere, and mispredicted branches cost more.
            const __m128i place = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
            // (The byte spread to all 16 by a multiply: one instruction fewer than set1_epi8.)
            const auto last_kept_byte = static_cast<std::uint32_t>(3 * (start_ - unit_start_) - 1);
            const __m128i last_kept = _mm_set1_epi32(static_cast<int>(last_kept_byte * 0x01010101u));
            pending0_ = TakeWhere(_mm_cmpgt_epi8(place, last_kept), pending0_, fill0);
            pending1_ = TakeWhere(_mm_cmpgt_epi8(_mm_add_epi8(place, _mm_set1_epi8(16)), last_kept), pending1_, fill1);
            pending2_ = TakeWhere(_mm_cmpgt_epi8(_mm_add_epi8(place, _mm_set1_epi8(32)), last_kept), pending2_, fill2);
        }
        start_ = end;
        if (end < unit_start_ + 16) return;  // ends inside the pending unit
        Store(out_, pending0_);
        Store(out_ + 16, pending1_);
        Store(out_ + 32, pending2_);
        // Units wholly inside the span, then the one it ends in (or the next).
        unit_start_ = end & ~15;
        std::uint8_t* const end_out = row_ + 3 * unit_start_;
        for (std::uint8_t* unit = out_ + 48; unit != end_out; unit += 48) {
            Store(unit, fill0);
            Store(unit + 16, fill1);
            Store(unit + 32, fill2);
        }
        out_ = end_out;
        pending0_ = fill0;
        pending1_ = fill1;
        pending2_ = fill2;
    }

    // Where the next span starts.
    SCENE_ALWAYS_INLINE std::int32_t At() const { return start_; }

private:
    SCENE_ALWAYS_INLINE static void Store(std::uint8_t* at, __m128i bytes) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
    }

    // `fill` where `mask` is set, `kept` elsewhere.
    SCENE_ALWAYS_INLINE static __m128i TakeWhere(__m128i mask, __m128i kept, __m128i fill) {
        return _mm_xor_si128(kept, _mm_and_si128(mask, _mm_xor_si128(kept, fill)));
    }

    std::uint8_t* const row_;
    std::uint8_t* out_;            // the pending unit
    std::int32_t unit_start_ = 0;  // its first column
    std::int32_t start_ = 0;       // column where the next span starts
    __m128i pending0_ = _mm_setzero_si128();
    __m128i pending1_ = _mm_setzero_si128();
    __m128i pending2_ = _mm_setzero_si128();
};

}  // namespace scene
