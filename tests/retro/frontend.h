// A small libretro frontend of the tests' own: it loads a core from a path,
// answers its callbacks, and records what the core asked for and showed.
// The callbacks are plain functions, so the frontend that called into a core
// last is the one that answers (one at a time, as the tests run).
#pragma once

#include <libretro.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "scene/scene.h"
#include "tests/retro/loaded_core.h"

namespace retro_test {

using Words = std::vector<std::uint32_t>;  // a frame as XRGB8888 words, FrameWidth * FrameHeight

// What the pad holds for one frame.
struct Pad {
    bool left = false;
    bool right = false;
    std::int16_t stick_x = 0;  // the left stick
};

struct Descriptor {
    unsigned device, index, id;
    std::string description;
};

class Frontend {
public:
    // Loads the core and calls retro_set_* and retro_init; `shows_xrgb` false
    // makes a frontend that refuses the XRGB8888 pixel format.
    explicit Frontend(const std::string& core_path, bool shows_xrgb = true);
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    bool LoadWithoutContent();
    // One retro_run; the frame it showed.
    const Words& Run(Pad pad = {});
    std::vector<std::uint8_t> Save();
    bool Restore(const std::vector<std::uint8_t>& state);
    void Reset();

    LoadedCore& core() { return core_; }

    // What the core did through the callbacks.
    std::vector<unsigned> environment_calls;
    std::optional<bool> supports_no_game;
    std::optional<retro_pixel_format> pixel_format;
    std::vector<Descriptor> descriptors;
    std::vector<std::string> error_lines;  // logged at RETRO_LOG_ERROR or above
    unsigned frames_shown = 0;
    std::optional<std::string> video_fault;  // a frame of the wrong size or pitch
    Words frame;

    // Called back by the core.
    bool Environment(unsigned command, void* data);
    void Video(const void* data, unsigned width, unsigned height, std::size_t pitch);
    std::int16_t Input(unsigned port, unsigned device, unsigned index, unsigned id) const;
    void Log(retro_log_level level, const std::string& line);

private:
    void Activate();

    LoadedCore core_;
    bool shows_xrgb_;
    bool loaded_ = false;
    Pad pad_;
};

// The frame DrawFrame draws in this program (its own copy of the renderer)
// for the counter and steering, in XRGB8888 words.
Words ExpectedFrame(std::uint32_t frame, std::int32_t steer);
// Puts this program's own car back where a loaded module starts it.
void ResetExpectedCar();

}  // namespace retro_test
