// Save states: each column the car can be at, odd or even, restores into a
// fresh load of the core and gives the same next frames; a state of another
// size or version is refused and changes nothing.
#include "retro/save_state.h"

#include <gtest/gtest.h>

#include <set>

#include "scene/car.h"
#include "tests/retro/core_paths.h"
#include "tests/retro/frontend.h"

namespace retro_test {
namespace {

constexpr Pad Left{true, false, 0};
constexpr Pad Right{false, true, 0};
constexpr Pad NextPads[] = {Right, {}, Left, Left};

// DrawFrame's next frames in this program, from the counter and the column,
// for the pads; this program's car is put back where it was.
std::vector<Words> ExpectedNextFrames(std::uint32_t frame, std::int32_t column) {
    const std::int32_t kept = scene::CarX();
    scene::PlaceCar(column);
    std::vector<Words> frames;
    for (const Pad& pad : NextPads) frames.push_back(ExpectedFrame(frame++, pad.right - pad.left));
    scene::PlaceCar(kept);
    return frames;
}

// Steering moves the car two columns a frame, so only the clamp at a limit
// changes between odd and even: right to 141 and left to 19 pass every odd
// column; from a reset, left to 20 and right to 140 every even one.
TEST(SaveState, EveryColumnRestoresIntoAFreshLoad) {
    Frontend played(CorePath());
    ASSERT_TRUE(played.LoadWithoutContent());
    std::set<std::int32_t> restored;
    std::int32_t column = scene::CarStartColumn;
    std::uint32_t frame = 0;
    auto drive = [&](const Pad& pad, std::int32_t until) {
        while (column != until) {
            played.Run(pad);
            column = scene::SteeredColumn(column, pad.right - pad.left);
            ++frame;
            if (!restored.insert(column).second) continue;
            const auto state = played.Save();
            Frontend fresh(CopyPath());
            ASSERT_TRUE(fresh.LoadWithoutContent());
            ASSERT_TRUE(fresh.Restore(state)) << "column " << column;
            const auto expected = ExpectedNextFrames(frame, column);
            for (std::size_t i = 0; i < std::size(NextPads); ++i) {
                ASSERT_EQ(fresh.Run(NextPads[i]), expected[i]) << "restored at column " << column << ", frame " << i;
            }
        }
    };
    drive(Right, scene::CarRightLimit);
    drive(Left, scene::CarLeftLimit);
    played.Reset();
    column = scene::CarStartColumn;
    frame = 0;
    drive(Left, 20);
    drive(Right, 140);
    EXPECT_EQ(restored.size(), std::size_t{scene::CarRightLimit - scene::CarLeftLimit + 1});
}

// What a fault in a saved file or another version of the core would give.
TEST(SaveState, RefusesAStateOfAnotherSizeOrVersionAndPlaysOn) {
    using scene_retro::PackState;
    using scene_retro::PutWord;
    using State = std::vector<std::uint8_t>;
    const auto valid = PackState({7, 41});
    auto changed = [&](auto change) {
        State state(valid.begin(), valid.end());
        change(state);
        return state;
    };
    const std::pair<const char*, State> refused[] = {
        {"empty", {}},
        {"one byte short", changed([](State& s) { s.pop_back(); })},
        {"one byte more", changed([](State& s) { s.push_back(0); })},
        {"the next version", changed([](State& s) { PutWord(&s[0], scene_retro::StateVersion + 1); })},
        {"version 0", changed([](State& s) { PutWord(&s[0], 0); })},
        {"column left of the road",
         changed([](State& s) { PutWord(&s[8], static_cast<std::uint32_t>(scene::CarLeftLimit - 1)); })},
        {"column right of the road",
         changed([](State& s) { PutWord(&s[8], static_cast<std::uint32_t>(scene::CarRightLimit + 1)); })},
    };
    Frontend frontend(CorePath());
    ASSERT_TRUE(frontend.LoadWithoutContent());
    ResetExpectedCar();
    std::uint32_t frame = 0;
    for (; frame < 9; ++frame) {
        frontend.Run(Right);
        ExpectedFrame(frame, 1);
    }
    EXPECT_EQ(frontend.Save().size(), scene_retro::StateBytes);
    for (const auto& [what, state] : refused) {
        EXPECT_FALSE(frontend.Restore(state)) << what;
        ASSERT_EQ(frontend.Run(Left), ExpectedFrame(frame++, -1)) << "after " << what;
    }
    // The same bytes unchanged restore: the change was what made them refused.
    ASSERT_TRUE(frontend.Restore(State(valid.begin(), valid.end())));
    scene::PlaceCar(41);
    EXPECT_EQ(frontend.Run(), ExpectedFrame(7, 0));
}

}  // namespace
}  // namespace retro_test
