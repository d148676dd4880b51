#include "viewer/frame_clock.h"

#include <windows.h>

namespace viewer {
namespace {

std::int64_t Now() {
    LARGE_INTEGER ticks;
    QueryPerformanceCounter(&ticks);
    return ticks.QuadPart;
}

std::int64_t TicksPerSecond() {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return frequency.QuadPart;
}

}  // namespace

FrameClock::FrameClock(int frames_per_second) : FrameClock(frames_per_second, TicksPerSecond(), Now()) {}

FrameClock::FrameClock(int frames_per_second, std::int64_t ticks_per_second, std::int64_t start)
    : rate_(frames_per_second), ticks_per_second_(ticks_per_second), start_(start) {}

std::int64_t FrameClock::DueTicks() const { return start_ + shown_ * ticks_per_second_ / rate_; }

unsigned long FrameClock::MillisecondsToNext() { return MillisecondsToNext(Now()); }

unsigned long FrameClock::MillisecondsToNext(std::int64_t now) {
    if (held_) return INFINITE;  // until a message (the key that goes on) wakes the loop
    if (now - DueTicks() > ticks_per_second_ / 4) {
        start_ = now;
        shown_ = 0;
    }
    const std::int64_t ahead = DueTicks() - now;
    // Round up: waking a fraction of a millisecond early would only spin.
    return ahead <= 0 ? 0 : static_cast<unsigned long>((ahead * 1000 + ticks_per_second_ - 1) / ticks_per_second_);
}

void FrameClock::Advance() { ++shown_; }

void FrameClock::Hold(bool held) { Hold(held, Now()); }

void FrameClock::Hold(bool held, std::int64_t now) {
    if (held_ && !held) {  // going on: from now, with no frames owed for the pause
        start_ = now;
        shown_ = 0;
    }
    held_ = held;
}

}  // namespace viewer
