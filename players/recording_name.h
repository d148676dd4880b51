// The name a player gives a recording: drive-recording-N.gif for the frame
// counter N of its first frame, or drive-recording-N-2.gif, -3, ... when that
// is taken, so that no recording is ever overwritten. drive window, drive
// play and drive.exe name them so; the page too (its browser settles clashes).
#pragma once

#include <cstdint>
#include <string>

namespace players {

inline constexpr char RecordingPrefix[] = "drive-recording-";
inline constexpr char RecordingSuffix[] = ".gif";
inline constexpr int MaxRecordingAttempts = 1000;  // names tried for one recording

// A recording stops by itself after a minute, as on the page.
inline constexpr int LongestRecordingSeconds = 60;

// The name of the `attempt`th try (from 1) for a recording from frame `first_frame`.
inline std::string RecordingName(std::uint32_t first_frame, int attempt) {
    std::string name = RecordingPrefix + std::to_string(first_frame);
    if (attempt > 1) name += "-" + std::to_string(attempt);
    return name + RecordingSuffix;
}

}  // namespace players
