// Every frame the scene module can show in a short drive: the car up to 30
// steps either side of where it starts, each with all 16 road phases, drawn by
// scene.exe loaded in this process. A picture read back from a window is
// looked up here to learn exactly which call of DrawFrame it shows.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/scene.h"

namespace harness {

using Frame = std::array<std::uint8_t, FrameBytes>;

struct FrameOrigin {
    int car_steps;            // the car's steps right (+) or left (-) of its start
    std::uint32_t road_phase;  // the frame counter's low four bits
};

class LibraryFrames {
public:
    // Loads scene.exe from path; Loaded() tells whether that worked.
    explicit LibraryFrames(const std::string& scene_exe);
    bool Loaded() const { return !frames_.empty(); }
    std::optional<FrameOrigin> Find(const Frame& frame) const;
    // The frame with the car `car_steps` from its start and road phase `phase`.
    const Frame& At(int car_steps, std::uint32_t phase) const {
        return frames_[static_cast<std::size_t>((car_steps + MaxSteps) * 16) + (phase & 15)];
    }

private:
    static constexpr int MaxSteps = 30;  // 80 +- 60 columns stays inside the clamp at 19..141
    std::vector<Frame> frames_;          // [(steps + MaxSteps) * 16 + phase]
};

}  // namespace harness
