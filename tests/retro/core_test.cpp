// The core in the tests' own frontend: what it tells and asks a frontend, the
// frames it shows against DrawFrame's, its steering, retro_reset, a frontend
// that cannot show its pixels, and two copies loaded at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "players/stick.h"
#include "tests/retro/core_paths.h"
#include "tests/retro/frontend.h"

namespace retro_test {
namespace {

constexpr Pad Left{true, false, 0};
constexpr Pad Right{false, true, 0};

bool Called(const Frontend& frontend, unsigned command) {
    return std::find(frontend.environment_calls.begin(), frontend.environment_calls.end(), command) !=
           frontend.environment_calls.end();
}

TEST(Core, TellsItsApiAndPictureAndAsksForWhatItNeeds) {
    Frontend frontend(CorePath());
    EXPECT_EQ(frontend.core().api_version(), 1u);
    retro_system_info info{};
    frontend.core().get_system_info(&info);
    EXPECT_STREQ(info.library_name, "scene");
    EXPECT_FALSE(info.need_fullpath);
    retro_system_av_info av{};
    frontend.core().get_system_av_info(&av);
    EXPECT_EQ(av.geometry.base_width, 160u);
    EXPECT_EQ(av.geometry.base_height, 96u);
    EXPECT_EQ(av.geometry.max_width, 160u);
    EXPECT_EQ(av.geometry.max_height, 96u);
    EXPECT_FLOAT_EQ(av.geometry.aspect_ratio, 5.0f / 3.0f);
    EXPECT_EQ(av.timing.fps, 30.0);

    // Before any content: the frontend must know it may start the core without.
    EXPECT_EQ(frontend.supports_no_game, true);
    EXPECT_TRUE(Called(frontend, RETRO_ENVIRONMENT_GET_LOG_INTERFACE));
    ASSERT_TRUE(frontend.LoadWithoutContent());
    EXPECT_EQ(frontend.pixel_format, RETRO_PIXEL_FORMAT_XRGB8888);
    EXPECT_TRUE(Called(frontend, RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS));

    // The frontend's menu names both directions of the d-pad and the stick.
    auto named = [&](unsigned device, unsigned index, unsigned id) {
        return std::any_of(frontend.descriptors.begin(), frontend.descriptors.end(), [&](const Descriptor& d) {
            return d.device == device && d.index == index && d.id == id && !d.description.empty();
        });
    };
    EXPECT_TRUE(named(RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT));
    EXPECT_TRUE(named(RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_RIGHT));
    EXPECT_TRUE(named(RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X));
}

// 300 frames steered by the d-pad and by the stick, through the pixel
// conversion: each word is 0x00RRGGBB of DrawFrame's pixel.
TEST(Core, ShowsDrawFramesFramesSteeredByPadAndStick) {
    // The pad each run of frames holds, and how it steers: the d-pad wins,
    // both directions at once leave the stick to steer.
    const std::pair<Pad, int> pads[] = {
        {{}, 0},
        {Left, -1},
        {Right, 1},
        {{true, true, 0}, 0},
        {{false, false, -32768}, -1},
        {{false, false, 32767}, 1},
        {{false, true, -32768}, 1},
        {{true, true, 32767}, 1},
        {{true, false, 32767}, -1},
    };
    Frontend frontend(CorePath());
    ASSERT_TRUE(frontend.LoadWithoutContent());
    ResetExpectedCar();
    for (std::uint32_t frame = 0; frame < 300; ++frame) {
        const auto& [pad, steer] = pads[frame / 11 % std::size(pads)];
        ASSERT_EQ(frontend.Run(pad), ExpectedFrame(frame, steer)) << "frame " << frame;
    }
    EXPECT_EQ(frontend.frames_shown, 300u);
    EXPECT_EQ(frontend.video_fault, std::nullopt);
}

TEST(Core, StickSteersPastTheDeadZoneOfTheOtherPlayers) {
    using players::StickDeadZone;
    const std::pair<int, int> cases[] = {
        {-32768, -1},       {-StickDeadZone - 1, -1}, {-StickDeadZone, 0}, {0, 0},
        {StickDeadZone, 0}, {StickDeadZone + 1, 1},   {32767, 1},
    };
    Frontend frontend(CorePath());
    ASSERT_TRUE(frontend.LoadWithoutContent());
    for (const auto& [stick, steer] : cases) {
        frontend.Reset();
        ResetExpectedCar();
        for (std::uint32_t frame = 0; frame < 3; ++frame) {
            ASSERT_EQ(frontend.Run({false, false, static_cast<std::int16_t>(stick)}), ExpectedFrame(frame, steer))
                << "stick at " << stick << ", frame " << frame;
        }
    }
}

TEST(Core, ResetPutsTheCarAndCounterBack) {
    Frontend frontend(CorePath());
    ASSERT_TRUE(frontend.LoadWithoutContent());
    for (int frame = 0; frame < 37; ++frame) frontend.Run(Right);
    frontend.Reset();
    ResetExpectedCar();
    for (std::uint32_t frame = 0; frame < 3; ++frame) {
        ASSERT_EQ(frontend.Run(Left), ExpectedFrame(frame, -1)) << "frame " << frame << " after the reset";
    }
}

// A frontend that cannot show XRGB8888 gets no core rather than wrong colours.
TEST(Core, LoadFailsWithOneLineWhereTheFrontendRefusesItsPixels) {
    Frontend frontend(CorePath(), false);
    EXPECT_FALSE(frontend.LoadWithoutContent());
    ASSERT_EQ(frontend.error_lines.size(), 1u);
    const std::string& line = frontend.error_lines[0];
    EXPECT_NE(line.find("XRGB8888"), std::string::npos) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << line;
    EXPECT_EQ(frontend.frames_shown, 0u);
}

// RetroArch's run-ahead loads a second copy from another path: the two must
// not share one car, as they would through one shared renderer library.
TEST(Core, TwoCopiesFromTwoPathsKeepTwoCars) {
    Frontend first(CorePath());
    Frontend second(CopyPath());
    ASSERT_TRUE(first.LoadWithoutContent());
    ASSERT_TRUE(second.LoadWithoutContent());
    std::vector<Words> first_frames, second_frames;
    for (int frame = 0; frame < 12; ++frame) {
        first_frames.push_back(first.Run(Right));
        second_frames.push_back(second.Run(Left));
    }
    for (auto [frames, steer] : {std::pair{&first_frames, 1}, std::pair{&second_frames, -1}}) {
        ResetExpectedCar();
        for (std::uint32_t frame = 0; frame < frames->size(); ++frame) {
            ASSERT_EQ((*frames)[frame], ExpectedFrame(frame, steer)) << "steered " << steer << ", frame " << frame;
        }
    }
}

}  // namespace
}  // namespace retro_test
