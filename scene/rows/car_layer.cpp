#include "scene/rows/car_layer.h"

#include "scene/rows/for_each_index.h"

namespace scene {

CarLayer::CarLayer(std::int32_t carX) {
    // The one place where a car that breaks an assumption stops the build.
    if constexpr (!Plannable<CheckCar()>) return;
    const std::int32_t first_byte = 3 * (carX - (CarWidestHalfWidth - 1));
    first_unit_ = first_byte / UnitBytes < UnitsPerRow - CarUnits ? first_byte / UnitBytes : UnitsPerRow - CarUnits;
    touched_units_ = ((1u << CarUnits) - 1) << first_unit_;
    const std::int32_t base = UnitBytes * first_unit_;

    // Offsets from `base` go up to 48 * CarUnits, which fits a byte; a byte b
    // is within when b - from, wrapping, is at most the span's last offset.
    static_assert(StoreBytes * CarStores <= 256);
    // Unrolled, so that half-widths and colours are constants in the code.
    ForEachIndex<CarPartsOfAllRows.half_widths.count>([&](auto i) SCENE_INLINE_LAMBDA {
        constexpr std::int32_t half_width = CarPartsOfAllRows.half_widths.items[i];
        const Bytes16 from = EveryByte(static_cast<std::uint8_t>(3 * (carX - (half_width - 1)) - base));
        const Bytes16 last = EveryByte(static_cast<std::uint8_t>(3 * (2 * half_width - 1) - 1));
        for (std::int32_t store = 0; store < CarStores; ++store) {
            const Bytes16 offset = BytePlaces() + EveryByte(static_cast<std::uint8_t>(StoreBytes * store));
            within_[i][store] = MaskOf(offset - from <= last);
        }
    });
    ForEachIndex<CarPartsOfAllRows.colors.count>([&](auto i) SCENE_INLINE_LAMBDA {
        colors_[i] = MadeAtRunTime(StoreColourOf(CarPartsOfAllRows.colors.items[i]));
    });
}

}  // namespace scene
