// Where a row's colours change, worked out by the compiler from the per-pixel
// definitions. Each pixel of a row has a kind (for a band, its colour source;
// see colour_sources.h); a row is then a few runs of one kind, and each
// 16-byte store of it one to six pieces.
//
// Only positions are fixed at compile time. The colours of the kinds are
// worked out on every call, and the pieces of a store are put together then.
#pragma once

#include <cstdint>

#include "scene/rgb.h"
#include "scene/rows/for_each_index.h"

namespace scene {

inline constexpr std::int32_t RowBytes = 3 * FrameWidth;
inline constexpr std::int32_t StoreBytes = 16;
inline constexpr std::int32_t StoresPerRow = RowBytes / StoreBytes;
// Three stores make 16 whole pixels, so a store's phase within its pixels
// (which channel its first byte holds) is its index in the row modulo 3.
inline constexpr std::int32_t StoresPerUnit = 3;
inline constexpr std::int32_t UnitsPerRow = StoresPerRow / StoresPerUnit;
static_assert(RowBytes % (StoreBytes * StoresPerUnit) == 0, "a row is whole units, so every row starts at phase 0");

// What the plans take for granted of the per-pixel definitions. Each band
// checks its own once, before any of its rows is planned: one that does not
// hold stops the build with a single error naming it and the row and column
// where it first fails, and none of that band's rows is compiled.
enum class Assumption : std::int32_t {
    Holds,
    BandsHaveAtMost64Colours,
    BandsRepeatAfterTheirFramePhases,
    RowsHaveAtMost32Runs,
    CarIsSymmetric,
    CarCoversOneRunPerRow,
    CarRowsHaveAtMostTwoColours,
    CarRowsFollowEachOther,
    CarIsOverTheGround,
    CarStaysInsideThePicture,
};

struct PlanCheck {
    Assumption broken = Assumption::Holds;
    std::int32_t row = -1;
    std::int32_t column = -1;  // -1 where the whole row breaks it
};

template <Assumption Broken, std::int32_t Row, std::int32_t Column>
constexpr bool AssumptionHolds() {
    static_assert(Broken == Assumption::Holds,
                  "the fast rows cannot draw this picture: the assumption, row and column that fail are named above "
                  "(SCENE_RENDERER=pixels draws any picture)");
    return Broken == Assumption::Holds;
}

template <PlanCheck Check>
inline constexpr bool Plannable = AssumptionHolds<Check.broken, Check.row, Check.column>();

// Each row is checked in a constant evaluation of its own, which keeps every
// one far inside the compilers' limits on the work of a single evaluation.
template <auto CheckOneRow, std::int32_t Row>
inline constexpr PlanCheck RowCheck = CheckOneRow(Row);

// The first row, from First to End - 1, that breaks an assumption.
template <auto CheckOneRow, std::int32_t First, std::int32_t End>
constexpr PlanCheck CheckRows() {
    PlanCheck first;
    ForEachIndex<End - First>([&](auto offset) {
        if (first.broken == Assumption::Holds) first = RowCheck<CheckOneRow, First + offset>;
    });
    return first;
}

// Calls `rows` (a generic lambda, so that nothing in it is compiled unless
// called) only when the band's assumptions hold.
template <PlanCheck Check, typename Rows>
[[gnu::always_inline]] inline void IfPlannable(Rows rows) {
    if constexpr (Plannable<Check>) rows(Check);
}

// A kind_of answer for a pixel of no known kind; the band's check reports it.
inline constexpr std::int32_t NoKind = -1;

// Reached only where a checked assumption does not hold. It is not constexpr,
// so the compiler would stop there.
inline void CannotPlan(const char* /*why*/) {}

// A row as runs of one kind, left to right.
struct RowPlan {
    static constexpr std::int32_t MaxRuns = 32;
    std::int32_t run_count = 0;
    std::int32_t run_start[MaxRuns]{};  // first column
    std::int32_t run_kind[MaxRuns]{};
};

static_assert(RowPlan::MaxRuns == 32, "named in Assumption::RowsHaveAtMost32Runs");

// In both functions below, `kind_of(column)` gives the kind of each pixel of
// the row.

// The first pixel of a row of no known kind, or a row of too many runs.
template <typename KindOf>
constexpr PlanCheck CheckRow(std::int32_t row, Assumption kinds_known, KindOf kind_of) {
    std::int32_t runs = 0;
    std::int32_t previous = NoKind;
    for (std::int32_t column = 0; column < FrameWidth; ++column) {
        const std::int32_t kind = kind_of(column);
        if (kind == NoKind) return {kinds_known, row, column};
        runs += kind != previous;
        previous = kind;
    }
    if (runs > RowPlan::MaxRuns) return {Assumption::RowsHaveAtMost32Runs, row, -1};
    return {};
}

// The row as runs, from the kinds of its pixels.
template <typename KindOf>
constexpr RowPlan PlanRow(KindOf kind_of) {
    RowPlan plan;
    for (std::int32_t column = 0; column < FrameWidth; ++column) {
        const std::int32_t kind = kind_of(column);
        if (plan.run_count > 0 && plan.run_kind[plan.run_count - 1] == kind) continue;
        if (plan.run_count == RowPlan::MaxRuns) CannotPlan("more runs than RowPlan holds");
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
