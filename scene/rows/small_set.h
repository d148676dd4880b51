// A set of at most Max values, in the order they were added, for the
// compile-time searches of the car's half-widths and colours. Linear, since
// none holds more than a few dozen.
#pragma once

#include <cstddef>
#include <cstdint>

namespace scene {

template <typename Value, std::int32_t Max>
struct SmallSet {
    static constexpr std::int32_t Capacity = Max;
    std::int32_t count = 0;
    Value items[static_cast<std::size_t>(Max)]{};

    // -1 when absent.
    constexpr std::int32_t IndexOf(const Value& value) const {
        for (std::int32_t i = 0; i < count; ++i) {
            if (items[i] == value) return i;
        }
        return -1;
    }
    // The value's index, adding it if new; -1 when it is new and the set is full.
    constexpr std::int32_t Add(const Value& value) {
        const std::int32_t found = IndexOf(value);
        if (found >= 0 || count == Max) return found;
        items[count] = value;
        return count++;
    }
};

}  // namespace scene
