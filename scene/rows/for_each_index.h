// The one compile-time loop of the fast rows. ForEachIndex<Count>(body) calls
// body(index) for index = 0, 1, ..., Count - 1, in that order, where each
// index is a std::integral_constant: inside the body it is a constant, usable
// as a template argument or to look up a compile-time plan. The calls are
// inlined, so a loop of it is straight-line code with no counter, e.g.
//
//     ForEachIndex<3>([&](auto store) { Write<store>(...); });
//
// writes Write<0>, Write<1>, Write<2> one after another.
#pragma once

#include <cstdint>
#include <type_traits>
#include <utility>

#include "scene/rows/always_inline.h"

namespace scene {

template <std::int32_t Count, typename Body>
SCENE_ALWAYS_INLINE constexpr void ForEachIndex(Body&& body) {
    [&]<std::int32_t... Index>(std::integer_sequence<std::int32_t, Index...>) SCENE_INLINE_LAMBDA {
        (body(std::integral_constant<std::int32_t, Index>{}), ...);
    }
    (std::make_integer_sequence<std::int32_t, Count>{});
}

}  // namespace scene
