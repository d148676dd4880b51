// The players' clock: steady without drift, and no rush after falling behind.
#include <gtest/gtest.h>

#include "host/frame_pacer.h"

namespace {

using namespace std::chrono_literals;
using Clock = drive::FramePacer::Clock;

TEST(FramePacer, KeepsStepsAndStartsAfreshWhenBehind) {
    const Clock::time_point start{};
    drive::FramePacer pacer(25, start);
    EXPECT_EQ(pacer.Due(), start);
    pacer.Next(start + 3ms);  // shown a little late
    EXPECT_EQ(pacer.Due(), start + 40ms) << "the lateness does not add up";
    pacer.Next(start + 41ms);
    EXPECT_EQ(pacer.Due(), start + 80ms);
    pacer.Next(start + 300ms);  // a slow frame, or a stop
    EXPECT_EQ(pacer.Due(), start + 300ms) << "the next one at once";
    pacer.Next(start + 301ms);
    EXPECT_EQ(pacer.Due(), start + 340ms) << "then steady again, not a burst";
}

}  // namespace
