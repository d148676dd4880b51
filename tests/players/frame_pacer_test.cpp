// The players' pacing, on a clock the test turns by hand: frames due on a
// fixed grid without drift, a late frame made up on the grid, and a long
// stall counted from its end without a rush of missed frames.
#include <gtest/gtest.h>

#include "players/frame_pacer.h"

namespace {

using namespace std::chrono_literals;
using players::FramePacer;
using Clock = FramePacer::Clock;
const Clock::time_point start{};

TEST(FramePacer, FramesAreDueOnAGridWithoutDrift) {
    FramePacer pacer(30, start);
    EXPECT_EQ(pacer.Due(), start);
    // Each frame shown 7 ms late: ten seconds on, exactly 300 frames have
    // been shown and the next is due at 10 s, not 2.1 s later.
    for (int frame = 0; frame < 300; ++frame) pacer.Next(pacer.Due() + 7ms);
    EXPECT_EQ(pacer.Due(), start + 10s);
}

TEST(FramePacer, ALateFrameIsMadeUpOnTheGrid) {
    FramePacer pacer(30, start);
    pacer.Next(start);          // frame 0 on time
    pacer.Next(start + 83ms);   // frame 1, due at 33 ms, shown 50 ms late
    EXPECT_EQ(pacer.Due(), start + 66'666'666ns) << "frame 2 keeps its time, so it is due at once";
    pacer.Next(start + 84ms);
    EXPECT_EQ(pacer.Due(), start + 100ms) << "frame 3 waits for its own time";
}

TEST(FramePacer, ALongStallCountsFromItsEnd) {
    FramePacer pacer(25, start);
    pacer.Next(start + 3ms);
    EXPECT_EQ(pacer.Due(), start + 40ms);
    pacer.Next(start + 2s);  // a stop of two seconds
    EXPECT_EQ(pacer.Due(), start + 2s) << "the next frame at once";
    pacer.Next(start + 2s + 1ms);
    EXPECT_EQ(pacer.Due(), start + 2s + 40ms) << "then steady again, not 49 missed frames";
}

}  // namespace
