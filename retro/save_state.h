// The core's save state: a version, the frame counter and the car's column,
// each four bytes, least significant byte first, so that a state moves
// between machines of either byte order (netplay, a state file copied over).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "scene/car.h"

namespace scene_retro {

// Raised whenever the meaning of the bytes changes: an older state is refused.
inline constexpr std::uint32_t StateVersion = 1;
inline constexpr std::size_t StateBytes = 12;

struct SavedScene {
    std::uint32_t frame;  // the frame counter the next retro_run draws
    std::int32_t car_x;   // the car's column, 19..141
};

using StateBytesArray = std::array<std::uint8_t, StateBytes>;

constexpr void PutWord(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFFu);
}

constexpr std::uint32_t GetWord(const std::uint8_t* at) {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(at[i]) << (8 * i);
    return value;
}

constexpr StateBytesArray PackState(SavedScene scene) {
    StateBytesArray bytes{};
    PutWord(&bytes[0], StateVersion);
    PutWord(&bytes[4], scene.frame);
    PutWord(&bytes[8], static_cast<std::uint32_t>(scene.car_x));
    return bytes;
}

// Nothing for a state of another size or version, or a column the car can
// never be at: such a state was not written by this core.
constexpr std::optional<SavedScene> UnpackState(const std::uint8_t* bytes, std::size_t size) {
    if (size != StateBytes || GetWord(&bytes[0]) != StateVersion) return std::nullopt;
    const auto car_x = static_cast<std::int32_t>(GetWord(&bytes[8]));
    if (car_x < scene::CarLeftLimit || car_x > scene::CarRightLimit) return std::nullopt;
    return SavedScene{GetWord(&bytes[4]), car_x};
}

}  // namespace scene_retro
