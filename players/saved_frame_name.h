// The name a player gives a saved frame: drive-frame-N.png for frame counter
// N, or drive-frame-N-2.png, -3, ... when that is taken, so that no saved
// frame is ever overwritten. drive window and drive.exe both name them so.
#pragma once

#include <cstdint>
#include <string>

namespace players {

inline constexpr int MaxSaveAttempts = 1000;  // names tried for one frame: N, then N-2 to N-1000

// The name of the `attempt`th try (from 1) for frame counter `frame`.
inline std::string SavedFrameName(std::uint32_t frame, int attempt) {
    std::string name = "drive-frame-" + std::to_string(frame);
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + ".png";
}

}  // namespace players
