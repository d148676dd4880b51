// The car laid over the ground rows. Its shape in each row is worked out at
// compile time from CarColor; where it lies is known only on the call, so
// the byte masks of the few stores it can touch are made then, once a frame.
#pragma once

#include <cstdint>

#include "scene/car.h"
#include "scene/rows/car_shape.h"
#include "scene/rows/paint.h"
#include "scene/rows/planned_row.h"

namespace scene {

// The distinct half-widths and colours the car rows use, each made once a frame.
struct CarParts {
    static constexpr std::int32_t Max = 16;
    std::int32_t half_width_count = 0;
    std::int32_t half_widths[Max]{};
    std::int32_t color_count = 0;
    Rgb colors[Max]{};

    constexpr std::int32_t HalfWidthIndex(std::int32_t half_width) const {
        for (std::int32_t i = 0; i < half_width_count; ++i) {
            if (half_widths[i] == half_width) return i;
        }
        CannotPlan("half-width not listed");
        return -1;
    }
    constexpr std::int32_t ColorIndex(Rgb color) const {
        for (std::int32_t i = 0; i < color_count; ++i) {
            if (colors[i] == color) return i;
        }
        CannotPlan("colour not listed");
        return -1;
    }
};

constexpr CarParts FindCarParts() {
    CarParts parts;
    const auto add_half_width = [&](std::int32_t half_width) {
        for (std::int32_t i = 0; i < parts.half_width_count; ++i) {
            if (parts.half_widths[i] == half_width) return;
        }
        parts.half_widths[parts.half_width_count++] = half_width;
    };
    const auto add_color = [&](Rgb color) {
        for (std::int32_t i = 0; i < parts.color_count; ++i) {
            if (parts.colors[i] == color) return;
        }
        parts.colors[parts.color_count++] = color;
    };
    for (std::int32_t row = 0; row < FrameHeight; ++row) {
        const CarRowShape shape = CarShapeOf(row);
        if (shape.cover == 0) continue;
        add_half_width(shape.cover);
        add_color(shape.inner);
        if (shape.split < shape.cover) {
            add_half_width(shape.split);
            add_color(shape.outer);
        }
    }
    return parts;
}
inline constexpr CarParts CarPartsOfAllRows = FindCarParts();

constexpr std::int32_t FindWidestHalfWidth() {
    std::int32_t widest = 0;
    for (std::int32_t i = 0; i < CarPartsOfAllRows.half_width_count; ++i) {
        widest = CarPartsOfAllRows.half_widths[i] > widest ? CarPartsOfAllRows.half_widths[i] : widest;
    }
    return widest;
}
inline constexpr std::int32_t CarWidestHalfWidth = FindWidestHalfWidth();

// Units (48 bytes) that one car row can touch, wherever the car is: its
// widest row may begin at any byte of a unit.
inline constexpr std::int32_t CarUnits =
    (StoreBytes * StoresPerUnit - 1 + 3 * (2 * CarWidestHalfWidth - 1) + StoreBytes * StoresPerUnit - 1) /
    (StoreBytes * StoresPerUnit);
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
        constexpr std::int32_t cover = CarPartsOfAllRows.HalfWidthIndex(shape.cover);
        constexpr bool two_colors = shape.split < shape.cover;
        constexpr std::int32_t first_color = CarPartsOfAllRows.ColorIndex(two_colors ? shape.outer : shape.inner);
        const Paint& first = paints_[first_color];
        const Bytes16* const covered = within_[cover] + StoresPerUnit * nth;
#pragma GCC unroll 3
        for (std::int32_t store = 0; store < StoresPerUnit; ++store) {
            unit[store] = TakeWhere(covered[store], unit[store], first.at[store]);
        }
        if constexpr (two_colors) {
            constexpr std::int32_t split = CarPartsOfAllRows.HalfWidthIndex(shape.split);
            constexpr std::int32_t inner_color = CarPartsOfAllRows.ColorIndex(shape.inner);
            const Bytes16* const inside = within_[split] + StoresPerUnit * nth;
            const Paint& inner = paints_[inner_color];
#pragma GCC unroll 3
            for (std::int32_t store = 0; store < StoresPerUnit; ++store) {
                unit[store] = TakeWhere(inside[store], unit[store], inner.at[store]);
            }
        }
    }

private:
    std::int32_t first_unit_;       // of the CarUnits units the car may touch
    std::uint32_t touched_units_;  // those units as bits, unit u at bit u
    // within_[i][s]: bytes of store s (from first_unit_'s first) less than
    // half_widths[i] pixels from the car's centre.
    Bytes16 within_[CarPartsOfAllRows.half_width_count][CarStores];
    Paint paints_[CarPartsOfAllRows.color_count];
};

// The Overlay that PaintPlannedRow takes, for one car row.
template <std::int32_t Row>
struct CarOverRow {
    const CarLayer& car;

    template <std::int32_t Unit>
    SCENE_ALWAYS_INLINE void Over(Bytes16 (&unit)[StoresPerUnit]) const {
        car.Over<Row, Unit>(unit);
    }
};

}  // namespace scene
