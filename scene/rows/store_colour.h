// A colour laid out for 16-byte stores. Pixels are 3 bytes and stores are 16,
// so which channel a store begins with depends on where it lands: at[p] holds
// the colour's bytes as they lie from a frame offset that is p modulo 3.
// Sixteen pixels (48 bytes) take exactly the three stores at[0], at[1], at[2].
#pragma once

#include <cstdint>

#include "scene/rgb.h"
#include "scene/rows/bytes16.h"

namespace scene {

struct StoreColour {
    Bytes16 at[3];
};

inline StoreColour StoreColourOf(Rgb color) {
    // The three rotations of the pixel as bytes in memory order: R G B, G B R, B R G.
    const std::uint64_t rgb = (color >> 16 & 0xFFu) | (color & 0xFF00u) | (color & 0xFFu) << 16;
    const std::uint64_t gbr = rgb >> 8 | (rgb & 0xFFu) << 16;
    const std::uint64_t brg = rgb >> 16 | (rgb & 0xFFFFu) << 8;
    // Multiplying by this repeats a 3-byte group every 3 bytes across 8 bytes.
    constexpr std::uint64_t spread = 0x0001000001000001u;
    const std::uint64_t from_r = rgb * spread;
    const std::uint64_t from_g = gbr * spread;
    const std::uint64_t from_b = brg * spread;
    // Byte 8 of a store is 2 channels on (8 = 2 mod 3).
    return {{BytesOfWords(from_r, from_b), BytesOfWords(from_g, from_r), BytesOfWords(from_b, from_g)}};
}

// Hides a colour's stores from the optimiser. Colours are then laid out and
// blended on every call, as the picture is computed, instead of being folded
// into constants that would amount to a stored copy of the picture.
inline StoreColour MadeAtRunTime(StoreColour colour) {
    for (Bytes16& bytes : colour.at) HideFromOptimiser(bytes);
    return colour;
}

}  // namespace scene
