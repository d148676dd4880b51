// Where a row's paints change, worked out by the compiler from the per-pixel
// definitions. A band sorts each pixel of a row into a kind of paint (sky:
// gradient, sun, skyline; ground: grass, road, kerb, centre line); a row is
// then a few runs of one kind, and each 16-byte store of it one to six pieces.
//
// Only positions are fixed at compile time. The colours of the kinds are
// worked out on every call, and the pieces of a store are put together then.
#pragma once

#include <cstdint>

#include "scene/rgb.h"

namespace scene {

inline constexpr std::int32_t RowBytes = 3 * FrameWidth;
inline constexpr std::int32_t StoreBytes = 16;
inline constexpr std::int32_t StoresPerRow = RowBytes / StoreBytes;
// Three stores make 16 whole pixels, so a store's phase within its pixels
// (which channel its first byte holds) is its index in the row modulo 3.
inline constexpr std::int32_t StoresPerUnit = 3;
inline constexpr std::int32_t UnitsPerRow = StoresPerRow / StoresPerUnit;
static_assert(RowBytes % (StoreBytes * StoresPerUnit) == 0, "a row is whole units, so every row starts at phase 0");

// Reached only where a plan cannot be made. It is not constexpr, so the
// compiler stops there, pointing at the reason.
inline void CannotPlan(const char* /*why*/) {}

// A row as runs of one kind, left to right.
struct RowPlan {
    static constexpr std::int32_t MaxRuns = 32;
    std::int32_t run_count = 0;
    std::int32_t run_start[MaxRuns]{};  // first column
    std::int32_t run_kind[MaxRuns]{};
};

// `kind_of(column)` gives the kind of each pixel of the row.
template <typename KindOf>
constexpr RowPlan PlanRow(KindOf kind_of) {
    RowPlan plan;
    for (std::int32_t column = 0; column < FrameWidth; ++column) {
        const std::int32_t kind = kind_of(column);
        if (plan.run_count > 0 && plan.run_kind[plan.run_count - 1] == kind) continue;
        if (plan.run_count == RowPlan::MaxRuns) CannotPlan("row has more runs than RowPlan holds");
        plan.run_start[plan.run_count] = column;
        plan.run_kind[plan.run_count] = kind;
        ++plan.run_count;
    }
    return plan;
}

// One store of a row: the kind of its first byte, then each kind that takes
// over from a byte inside it.
struct StorePlan {
    static constexpr std::int32_t MaxPieces = StoreBytes / 3 + 1;
    std::int32_t piece_count = 0;
    std::int32_t piece_kind[MaxPieces]{};
    std::int32_t piece_first_byte[MaxPieces]{};  // 0 for the first piece
};

constexpr StorePlan PlanStore(const RowPlan& row, std::int32_t store) {
    const std::int32_t first = StoreBytes * store;
    StorePlan plan;
    for (std::int32_t run = 0; run < row.run_count; ++run) {
        const std::int32_t start = 3 * row.run_start[run];
        const std::int32_t end = run + 1 < row.run_count ? 3 * row.run_start[run + 1] : RowBytes;
        if (end <= first || start >= first + StoreBytes) continue;
        plan.piece_kind[plan.piece_count] = row.run_kind[run];
        plan.piece_first_byte[plan.piece_count] = start > first ? start - first : 0;
        ++plan.piece_count;
    }
    return plan;
}

}  // namespace scene
