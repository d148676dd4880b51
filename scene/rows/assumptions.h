// What the rows take for granted of the per-pixel definitions. The bands are
// checked as their colour sources are found (source_tables/), the car once,
// by the compiler, before any of its rows is planned: a check that fails
// stops the build with a single error naming the assumption and the row and
// column where it first fails, and none of those rows is compiled.
#pragma once

#include <cstdint>

#include "scene/rows/for_each_index.h"

namespace scene {

enum class Assumption : std::int32_t {
    Holds,
    BandsHaveAtMost64Colours,
    BandsRepeatAfterTheirFramePhases,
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

}  // namespace scene
