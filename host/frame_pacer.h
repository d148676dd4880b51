// The players' clock: when each frame is due at a steady rate. Frames are due
// one period apart without drift; a player that falls behind (a slow frame, a
// suspended process) shows the next frame at once and goes on steadily from
// there, instead of rushing out the frames it missed.
#pragma once

#include <chrono>

namespace drive {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // The first frame is due at `start`, the rest `fps` a second.
    explicit FramePacer(int fps, Clock::time_point start = Clock::now());

    // When the next frame is due.
    Clock::time_point Due() const { return due_; }

    // The due frame has been shown; `now` is the time after showing it.
    void Next(Clock::time_point now = Clock::now());

private:
    Clock::duration period_;
    Clock::time_point due_;
};

}  // namespace drive
