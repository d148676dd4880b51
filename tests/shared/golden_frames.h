// A fixed sequence of DrawFrame calls, and the checksum of the frames a freshly
// loaded module draws for it. The Linux library and the Windows image are both
// held to the checksum of what the per-pixel definition draws for the same
// calls, so their pictures are byte-identical, and a change to the picture
// needs no new number here.
#pragma once

#include <climits>
#include <cstdint>

#include "scene/pixel_walk.h"
#include "scene/scene.h"

namespace golden {

inline constexpr std::uint32_t Calls = 200;

inline std::int32_t SteerFor(std::uint32_t call) {
    constexpr std::int32_t steering[] = {1, 1, -1, 0, 3, -7, 100, -100, INT32_MIN, INT32_MAX, 1 << 30, 2, -3, 0};
    return steering[call % (sizeof steering / sizeof steering[0])];
}

// Spreads the counters over the whole 32-bit range, wrapping.
inline std::uint32_t FrameFor(std::uint32_t call) { return call * 2654435761u; }

class Fnv1a {
public:
    void Add(const std::uint8_t* bytes, std::uint32_t count) {
        for (std::uint32_t i = 0; i < count; ++i) hash_ = (hash_ ^ bytes[i]) * 0x100000001B3ull;
    }
    std::uint64_t Value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

// Draws the whole sequence with `draw` (a DrawFrame) and returns the checksum.
template <typename DrawFn>
std::uint64_t ChecksumOfSequence(DrawFn draw) {
    static std::uint8_t pixels[FrameBytes];
    Fnv1a hash;
    for (std::uint32_t call = 0; call < Calls; ++call) {
        draw(pixels, FrameFor(call), SteerFor(call));
        hash.Add(pixels, FrameBytes);
    }
    return hash.Value();
}

// FNV-1a 64 of the frames the definition draws, the car steered as DrawFrame
// steers it: once a call, before drawing, from its first column.
inline std::uint64_t DefinitionChecksum() {
    std::int32_t car_column = scene::CarStartColumn;
    return ChecksumOfSequence([&](std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer) {
        car_column = scene::SteeredColumn(car_column, steer);
        scene::PaintPixelByPixel(pixels, frame, car_column);
    });
}

}  // namespace golden
