// Paces frames at a fixed rate on the performance counter. Frame n is due at
// start + n / rate, so waking a little late never adds up into drift; after a
// long stall (the window held by a move or a resize) it counts from now again
// instead of rushing through the missed frames.
#pragma once

#include <cstdint>

namespace viewer {

class FrameClock {
public:
    // On the performance counter, starting now.
    explicit FrameClock(int frames_per_second);
    // On any clock of `ticks_per_second` (a test's), starting at `start`.
    FrameClock(int frames_per_second, std::int64_t ticks_per_second, std::int64_t start);

    // Milliseconds until the next frame is due; 0 when it is due now.
    unsigned long MillisecondsToNext();
    unsigned long MillisecondsToNext(std::int64_t now);
    // The due frame has been shown.
    void Advance();
    // While held (a pause), no frame is ever due; released, frames are due
    // from then on, the first at once.
    void Hold(bool held);
    void Hold(bool held, std::int64_t now);
    bool Held() const { return held_; }

private:
    std::int64_t DueTicks() const;

    int rate_;
    std::int64_t ticks_per_second_;
    std::int64_t start_;
    std::int64_t shown_ = 0;
    bool held_ = false;
};

}  // namespace viewer
