// When each frame is due, in every player: drive play, drive window and
// drive.exe. Frame n is due at start + n / fps, so showing frames a little
// late never adds up into drift, and a late frame is made up on that grid.
// After a stall of more than a quarter second (a suspended process, a window
// held by a move) the next frame is due at once and the grid starts again
// from there, instead of rushing out the frames that were missed.
#pragma once

#include <chrono>
#include <cstdint>

namespace players {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr Clock::duration LongestCatchUp = std::chrono::milliseconds(250);

    // The first frame is due at `start`, the rest `fps` a second.
    explicit FramePacer(int fps, Clock::time_point start = Clock::now()) : fps_(fps), start_(start) {}

    // When the next frame is due.
    Clock::time_point Due() const {
        // Whole nanoseconds from the start, so the grid holds for any fps.
        return start_ + std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(
                            static_cast<std::int64_t>(shown_ * 1'000'000'000 / fps_)));
    }

    // The due frame has been shown; `now` is the time after showing it.
    void Next(Clock::time_point now = Clock::now()) {
        ++shown_;
        if (now - Due() > LongestCatchUp) Restart(now);
    }

    // Frames from `now` on, the first due at once: after a pause, none are
    // owed for the time paused.
    void Restart(Clock::time_point now = Clock::now()) {
        start_ = now;
        shown_ = 0;
    }

private:
    std::int64_t fps_;
    Clock::time_point start_;
    std::int64_t shown_ = 0;
};

}  // namespace players
