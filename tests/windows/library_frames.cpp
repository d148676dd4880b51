/*
 * Builds a table of pictures by running the module's DrawFrame through each car position and road
 * phase, then traces a picture back to its place in that table.
 */
#include "tests/windows/library_frames.h"

#include <windows.h>

namespace harness {

LibraryFrames::LibraryFrames(const std::string& scene_exe) {
    HMODULE module = LoadLibraryExA(scene_exe.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (module == nullptr) return;
    auto draw = reinterpret_cast<void (*)(std::uint8_t*, std::uint32_t, std::int32_t)>(
        reinterpret_cast<void*>(GetProcAddress(module, "DrawFrame")));
    if (draw == nullptr) return;
    frames_.resize((2 * MaxSteps + 1) * 16);
    int steps = 0;  // where the module's car is now
    for (int target = -MaxSteps; target <= MaxSteps; ++target) {
        for (std::uint32_t phase = 0; phase < 16; ++phase) {
            // DrawFrame takes a change of position and the module remembers the car, so -30 goes
            // in first, later targets add 1 at phase 0, and the remaining phases steer 0.
            draw(frames_[static_cast<std::size_t>((target + MaxSteps) * 16) + phase].data(), phase, target - steps);
            steps = target;
        }
    }
    FreeLibrary(module);
}

std::optional<FrameOrigin> LibraryFrames::Find(const Frame& frame) const {
    for (std::size_t i = 0; i < frames_.size(); ++i) {
        if (frames_[i] == frame) return FrameOrigin{static_cast<int>(i / 16) - MaxSteps, static_cast<std::uint32_t>(i % 16)};
    }
    return std::nullopt;
}

}  // namespace harness
