// How a row is cut into 16-byte stores.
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
inline constexpr std::int32_t UnitBytes = StoreBytes * StoresPerUnit;
inline constexpr std::int32_t UnitsPerRow = RowBytes / UnitBytes;
static_assert(RowBytes % UnitBytes == 0, "a row is whole units, so every row starts at phase 0");

}  // namespace scene
