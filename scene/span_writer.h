// Writes one row as a list of spans, each a run of one colour, with whole
// 16-byte stores: every byte is written once, in increasing address order, and
// nothing is ever read back.
//
// A row is written in units of 16 pixels: 48 bytes, three stores whose phases
// are always 0, 1 and 2, since a row is 480 bytes. A unit that spans begin or
// end inside is put together in three registers before it is stored.
#pragma once

#include <cstdint>

#include "scene/paint.h"
#include "scene/scene.h"

namespace scene {

struct Span {
    std::int32_t end;  // column just past the span
    const Paint* paint;
};

// One row's spans, left to right; the last one ends at the row's end.
struct RowSpans {
    static constexpr int Capacity = 24;  // a sky row needs at most 3 per skyline block
    Span spans[Capacity];
    int count = 0;

    // Extends the last span instead when it has the same Paint.
    void Add(std::int32_t end, const Paint& paint) {
        if (count > 0 && spans[count - 1].paint == &paint) {
            spans[count - 1].end = end;
        } else {
            spans[count++] = {end, &paint};
        }
    }
};

// Writes the row's 480 bytes at `row_bytes`.
void WriteRow(std::uint8_t* row_bytes, const RowSpans& row);

}  // namespace scene
