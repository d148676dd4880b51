// The car laid over the ground rows. Its shape in each row is worked out at
// compile time from CarColor; where it lies is known only on the call, so
// the byte masks of the few stores it can touch are made then, once a frame.
#pragma once

#include <cstdint>

#include "scene/car.h"
#include "scene/rows/assumptions.h"
#include "scene/rows/bytes16.h"
#include "scene/rows/car_shape.h"
#include "scene/rows/geometry.h"
#include "scene/rows/small_set.h"
#include "scene/rows/store_colour.h"

namespace scene {

// The distinct half-widths and colours the car rows use, each made once a frame.
struct CarParts {
    SmallSet<std::int32_t, 16> half_widths;
    SmallSet<Rgb, 16> colors;
    std::int32_t widest = 0;
};

constexpr CarParts FindCarParts() {
    CarParts parts;
    for (std::int32_t row = 0; row < FrameHeight; ++row) {
        const CarRowShape shape = CarShapeOf(row);
        if (shape.cover == 0) continue;
        parts.half_widths.Add(shape.cover);
        parts.colors.Add(shape.inner);
        parts.widest = shape.cover > parts.widest ? shape.cover : parts.widest;
        if (shape.split < shape.cover) {
            parts.half_widths.Add(shape.split);
            parts.colors.Add(shape.outer);
        }
    }
    return parts;
}
inline constexpr CarParts CarPartsOfAllRows = FindCarParts();
inline constexpr std::int32_t CarWidestHalfWidth = CarPartsOfAllRows.widest;

// Units (48 bytes) that one car row can touch, wherever the car is: its
// widest row may begin at any byte of a unit.
inline constexpr std::int32_t CarUnits = (UnitBytes - 1 + 3 * (2 * CarWidestHalfWidth - 1) + UnitBytes - 1) / UnitBytes;
inline constexpr std::int32_t CarStores = StoresPerUnit * CarUnits;

constexpr PlanCheck CheckCarRow(std::int32_t row) {
    constexpr std::int32_t x = CarStartColumn;
    for (std::int32_t dx = 0; x - dx >= 0 && x + dx < FrameWidth; ++dx) {
        const CarPixel left = CarColor(row, x - dx, x);
        const CarPixel right = CarColor(row, x + dx, x);
        if (left.covered != right.covered || (left.covered && left.color != right.color)) {
            return {Assumption::CarIsSymmetric, row, x + dx};
        }
    }
    const CarRowShape shape = CarShapeOf(row);
    for (std::int32_t column = 0; column < FrameWidth; ++column) {
        const CarPixel car = CarColor(row, column, x);
        const std::int32_t dx = Distance(column, x);
        if (car.covered != (dx < shape.cover)) return {Assumption::CarCoversOneRunPerRow, row, column};
        if (car.covered && car.color != (dx < shape.split ? shape.inner : shape.outer)) {
            return {Assumption::CarRowsHaveAtMostTwoColours, row, column};
        }
    }
    if (row >= EndCarRow && IsCarRow(row)) return {Assumption::CarRowsFollowEachOther, row, -1};
    return {};
}

constexpr PlanCheck CheckCar() {
    const PlanCheck rows = CheckRows<CheckCarRow, 0, FrameHeight>();
    if (rows.broken != Assumption::Holds) return rows;
    if (FirstCarRow < HorizonRow) return {Assumption::CarIsOverTheGround, FirstCarRow, -1};
    if (CarLeftLimit - (CarWidestHalfWidth - 1) < 0 || CarRightLimit + CarWidestHalfWidth > FrameWidth ||
        CarUnits > UnitsPerRow) {
        return {Assumption::CarStaysInsideThePicture, FirstCarRow, -1};
    }
    return {};
}

// The car's rows are planned only where the car holds. When it does not,
// car_layer.cpp stops the build with the one error that names what broke,
// and the files of the car's rows stay quiet.
inline constexpr bool CarHolds = CheckCar().broken == Assumption::Holds;

// What the car rows need to know of the car on this call.
class CarLayer {
public:
    explicit CarLayer(std::int32_t carX);

    // Lays the car over the stores of unit `Unit` of row `Row`.
    template <std::int32_t Row, std::int32_t Unit>
    SCENE_ALWAYS_INLINE void Over(Bytes16 (&unit)[StoresPerUnit]) const {
        constexpr CarRowShape shape = CarShapeOf(Row);
        if ((touched_units_ & 1u << Unit) == 0) return;
        const auto nth = static_cast<std::uint32_t>(Unit - first_unit_);
        constexpr bool two_colors = shape.split < shape.cover;
        Blend<shape.cover, two_colors ? shape.outer : shape.inner>(unit, nth);
        if constexpr (two_colors) Blend<shape.split, shape.inner>(unit, nth);
    }

private:
    // `color` over the bytes less than `half_width` pixels from the car's centre.
    template <std::int32_t HalfWidth, Rgb Color>
    SCENE_ALWAYS_INLINE void Blend(Bytes16 (&unit)[StoresPerUnit], std::uint32_t nth) const {
        const Bytes16* const within = within_[CarPartsOfAllRows.half_widths.IndexOf(HalfWidth)] + StoresPerUnit * nth;
        const StoreColour& color = colors_[CarPartsOfAllRows.colors.IndexOf(Color)];
#pragma GCC unroll 3
        for (std::int32_t store = 0; store < StoresPerUnit; ++store) {
            unit[store] = TakeWhere(within[store], unit[store], color.at[store]);
        }
    }

    std::int32_t first_unit_;      // of the CarUnits units the car may touch
    std::uint32_t touched_units_;  // those units as bits, unit u at bit u
    // within_[i][s]: bytes of store s (from first_unit_'s first) less than
    // half_widths[i] pixels from the car's centre.
    Bytes16 within_[CarPartsOfAllRows.half_widths.count][CarStores];
    StoreColour colors_[CarPartsOfAllRows.colors.count];
};

}  // namespace scene
