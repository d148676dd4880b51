// The row writer: spans to whole 16-byte stores.
#include "scene/span_writer.h"

#include <emmintrin.h>

namespace scene {
namespace {

// `fill` where `mask` is set, `kept` elsewhere.
__m128i TakeWhere(__m128i mask, __m128i kept, __m128i fill) {
    return _mm_xor_si128(kept, _mm_and_si128(mask, _mm_xor_si128(kept, fill)));
}

}  // namespace

// Everything WriteRow works with is local, which keeps it in registers: its
// stores could alias any memory, as far as the compiler knows.
void WriteRow(std::uint8_t* row_bytes, const RowSpans& row) {
    const __m128i place = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    const __m128i sixteen = _mm_set1_epi8(16);
    const __m128i thirty_two = _mm_set1_epi8(32);
    const auto store = [](std::uint8_t* at, __m128i bytes) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(at), bytes);
    };
    std::uint8_t* out = row_bytes;
    std::int32_t unit_start = 0;  // column where the pending unit starts
    std::int32_t start = 0;       // column where the next span starts
    __m128i pending0 = _mm_setzero_si128();
    __m128i pending1 = pending0;
    __m128i pending2 = pending0;
    const Span* const last = row.spans + row.count;  // read once: the stores below could alias `row`
    for (const Span* span = row.spans; span != last; ++span) {
        const __m128i fill0 = span->paint->at[0];
        const __m128i fill1 = span->paint->at[1];
        const __m128i fill2 = span->paint->at[2];
        if (start == unit_start) {
            pending0 = fill0;
            pending1 = fill1;
            pending2 = fill2;
        } else {
            // Bytes from 3 * (start - unit_start) on take the new paint; byte
            // b of the unit is byte b % 16 of store b / 16. Masks for all three
            // stores, rather than a branch on which store the boundary is in:
            // boundaries land anywhere, and mispredicted branches cost more.
            const __m128i last_kept = _mm_set1_epi8(static_cast<char>(3 * (start - unit_start) - 1));
            pending0 = TakeWhere(_mm_cmpgt_epi8(place, last_kept), pending0, fill0);
            pending1 = TakeWhere(_mm_cmpgt_epi8(_mm_add_epi8(place, sixteen), last_kept), pending1, fill1);
            pending2 = TakeWhere(_mm_cmpgt_epi8(_mm_add_epi8(place, thirty_two), last_kept), pending2, fill2);
        }
        start = span->end;
        if (start < unit_start + 16) continue;  // ends inside the pending unit
        store(out, pending0);
        store(out + 16, pending1);
        store(out + 32, pending2);
        // Units wholly inside the span, then the one it ends in (or the next).
        const std::int32_t end_unit_start = start & ~15;
        std::uint8_t* const end_out = row_bytes + 3 * end_unit_start;
        for (out += 48; out != end_out; out += 48) {
            store(out, fill0);
            store(out + 16, fill1);
            store(out + 32, fill2);
        }
        unit_start = end_unit_start;
        pending0 = fill0;
        pending1 = fill1;
        pending2 = fill2;
    }
}

}  // namespace scene
