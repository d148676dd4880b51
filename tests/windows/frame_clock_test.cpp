// The viewer's pacing on a clock the test turns by hand (3,000 ticks a
// second): frames due on a fixed grid without drift, a late frame made up
// without a burst after it, a long stall counted from its end, and a pause
// that holds the frames.
#include <cstdio>
#include <string>

#include "tests/windows/check.h"
#include "viewer/frame_clock.h"

namespace {

constexpr std::int64_t TicksPerSecond = 3000;  // 100 ticks a frame at 30 a second
constexpr std::int64_t Start = 1'000'000;

TEST_CASE(FramesAreDueOnAFixedGridWithoutDrift) {
    viewer::FrameClock clock(30, TicksPerSecond, Start);
    CHECK(clock.MillisecondsToNext(Start) == 0, "the first frame is due at once");
    // Shown each time it is due, a little late every time: ten seconds later
    // exactly 300 frames have been shown and the next is due on the grid.
    for (int frame = 0; frame < 300; ++frame) {
        const std::int64_t woken = Start + 100 * frame + 7;
        CHECK(clock.MillisecondsToNext(woken) == 0, "frame " + std::to_string(frame) + " is due");
        clock.Advance();
        const unsigned long wait = clock.MillisecondsToNext(woken);
        CHECK(wait == 31, "frame " + std::to_string(frame) + ": waits " + std::to_string(wait) + " ms, not 31");
    }
    CHECK(clock.MillisecondsToNext(Start + 30000 - 1) == 1, "frame 300 is due at 10 s, not later");
    CHECK(clock.MillisecondsToNext(Start + 30000) == 0, "frame 300 is due at 10 s");
}

TEST_CASE(ALateFrameIsMadeUpWithoutABurst) {
    viewer::FrameClock clock(30, TicksPerSecond, Start);
    clock.Advance();                                       // frame 0 shown
    const std::int64_t late = Start + 100 + 150;           // frame 1 shown 50 ms late
    CHECK(clock.MillisecondsToNext(late) == 0, "frame 1 is overdue");
    clock.Advance();
    CHECK(clock.MillisecondsToNext(late) == 0, "frame 2, due at 200, is due too: the grid holds");
    clock.Advance();
    CHECK(clock.MillisecondsToNext(late) == 17, "frame 3 waits for its own time at 300");
}

// Space or P: while held no frame is ever due, so the frame counter holds
// however long the pause; going on, a frame at once and then the grid again,
// with none owed for the pause.
TEST_CASE(APauseHoldsTheFramesAndOwesNoneAfter) {
    viewer::FrameClock clock(30, TicksPerSecond, Start);
    clock.Advance();
    clock.Advance();  // frames 0 and 1 shown
    clock.Hold(true, Start + 150);
    for (const std::int64_t later : {Start + 200, Start + 1000, Start + 60 * TicksPerSecond}) {
        CHECK(clock.MillisecondsToNext(later) != 0, "no frame due while paused, at tick " + std::to_string(later));
    }
    const std::int64_t resumed = Start + 60 * TicksPerSecond + 5;
    clock.Hold(false, resumed);
    CHECK(clock.MillisecondsToNext(resumed) == 0, "the next frame at once");
    clock.Advance();
    CHECK(clock.MillisecondsToNext(resumed) == 34, "then a whole frame later: none owed for the pause");
}

TEST_CASE(ALongStallCountsFromItsEnd) {
    viewer::FrameClock clock(30, TicksPerSecond, Start);
    clock.Advance();
    const std::int64_t after_stall = Start + 2 * TicksPerSecond;  // two seconds held by a window move
    CHECK(clock.MillisecondsToNext(after_stall) == 0, "a frame at once after the stall");
    clock.Advance();
    CHECK(clock.MillisecondsToNext(after_stall) == 34, "then the next a whole frame later, not 59 missed frames");
}

}  // namespace

int main() { return check::RunAll(); }
