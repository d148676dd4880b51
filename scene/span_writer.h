// Writes a frame as a sequence of spans, each a run of one colour, with whole
// 16-byte stores: every byte is written once, in increasing address order, and
// nothing is ever read back. A store that straddles span boundaries is put
// together in a register first. Neighbouring spans of the same Paint are
// merged before anything is written.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "scene/paint.h"

namespace scene {

class SpanWriter {
public:
    SpanWriter(std::uint8_t* frame, const Paint& first) : frame_(frame), open_(&first) {}

    // Bytes from the current position up to `end` (an offset into the frame,
    // at a pixel boundary, beyond the current position) take `paint`.
    void Fill(std::uint32_t end, const Paint& paint) {
        if (&paint != open_) {
            Write(open_end_, *open_);
            open_ = &paint;
        }
        open_end_ = end;
    }

    // Current position: the first byte no span has covered yet.
    std::uint32_t At() const { return open_end_; }

    // Writes what is still open; the spans must have reached the frame's end.
    void Finish() { Write(open_end_, *open_); }

private:
    void Write(std::uint32_t end, const Paint& paint) {
        const __m128i first = paint.at[phase_];
        const std::uint32_t taken = at_ - chunk_;  // bytes of the pending store already decided
        pending_ = taken == 0 ? first : KeepFirstBytes(pending_, first, taken);
        if (end < chunk_ + 16) {
            at_ = end;
            return;
        }
        Store(pending_);
        FillWholeStores(end, paint);
        pending_ = paint.at[phase_];
        at_ = end;
    }

    // The first `count` bytes (1..15) of `kept`, the rest of `fill`.
    static __m128i KeepFirstBytes(__m128i kept, __m128i fill, std::uint32_t count) {
        const __m128i byte_index = _mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        const __m128i from_fill = _mm_cmpgt_epi8(byte_index, _mm_set1_epi8(static_cast<char>(count - 1)));
        return _mm_or_si128(_mm_and_si128(from_fill, fill), _mm_andnot_si128(from_fill, kept));
    }

    void Store(__m128i bytes) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(frame_ + chunk_), bytes);
        chunk_ += 16;
        phase_ = phase_ == 2 ? 0 : phase_ + 1;  // 16 = 1 mod 3
    }

    // Every store that lies wholly before `end`, three at a time so the
    // phases come round in registers.
    void FillWholeStores(std::uint32_t end, const Paint& paint) {
        std::uint32_t count = (end - chunk_) / 16;
        const __m128i first = paint.at[phase_];
        const __m128i second = paint.at[phase_ == 2 ? 0 : phase_ + 1];
        const __m128i third = paint.at[phase_ == 0 ? 2 : phase_ - 1];
        std::uint8_t* out = frame_ + chunk_;
        chunk_ += 16 * count;
        for (; count >= 3; count -= 3, out += 48) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), second);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), third);
        }
        if (count > 0) _mm_storeu_si128(reinterpret_cast<__m128i*>(out), first);
        if (count > 1) _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16), second);
        phase_ = chunk_ % 3;
    }

    std::uint8_t* frame_;
    const Paint* open_;           // the span not written yet
    std::uint32_t open_end_ = 0;
    std::uint32_t chunk_ = 0;  // offset of the pending store, a multiple of 16
    std::uint32_t phase_ = 0;  // chunk_ modulo 3
    std::uint32_t at_ = 0;     // chunk_ <= at_ < chunk_ + 16
    __m128i pending_ = _mm_setzero_si128();
};

}  // namespace scene
