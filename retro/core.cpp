// scene_libretro: the scene as a libretro core. A frontend (RetroArch,
// retro-gtk) loads it, starts it without content and asks for one frame at a
// time; the renderer is linked in, so each loaded copy has a car of its own.
#include <libretro.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "players/stick.h"
#include "retro/save_state.h"
#include "retro/xrgb_frame.h"
#include "scene/car.h"
#include "scene/scene.h"

namespace {

constexpr unsigned FramesPerSecond = 30;
// Silence at a rate that divides into whole frames, for frontends that pace
// themselves by the sound they are given.
constexpr unsigned SampleRate = 44100;
constexpr unsigned SamplesPerFrame = SampleRate / FramesPerSecond;
static_assert(SamplesPerFrame * FramesPerSecond == SampleRate);

// What the frontend gave, and the one counter the core keeps beside the car.
retro_environment_t environment = nullptr;
retro_video_refresh_t show_frame = nullptr;
retro_audio_sample_batch_t play_samples = nullptr;
retro_input_poll_t poll_input = nullptr;
retro_input_state_t input_state = nullptr;
retro_log_printf_t log_line = nullptr;
std::uint32_t frame_counter = 0;

std::array<std::uint8_t, FrameBytes> rgb_frame{};
scene_retro::XrgbFrame xrgb_frame{};
const std::array<std::int16_t, 2 * SamplesPerFrame> silence{};

void Restart() {
    frame_counter = 0;
    scene::PlaceCar(scene::CarStartColumn);
}

// As the other players steer: the d-pad, else the left stick past its dead zone.
int Steer() {
    const int pad = input_state(0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_RIGHT) -
                    input_state(0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT);
    if (pad != 0) return pad > 0 ? 1 : -1;
    return players::StickSteer(
        input_state(0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X));
}

}  // namespace

RETRO_API unsigned retro_api_version() { return RETRO_API_VERSION; }

RETRO_API void retro_set_environment(retro_environment_t callback) {
    environment = callback;
    bool no_game = true;
    environment(RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME, &no_game);
    retro_log_callback log{};
    log_line = environment(RETRO_ENVIRONMENT_GET_LOG_INTERFACE, &log) ? log.log : nullptr;
}

RETRO_API void retro_set_video_refresh(retro_video_refresh_t callback) { show_frame = callback; }
RETRO_API void retro_set_audio_sample(retro_audio_sample_t) {}
RETRO_API void retro_set_audio_sample_batch(retro_audio_sample_batch_t callback) { play_samples = callback; }
RETRO_API void retro_set_input_poll(retro_input_poll_t callback) { poll_input = callback; }
RETRO_API void retro_set_input_state(retro_input_state_t callback) { input_state = callback; }

RETRO_API void retro_init() { Restart(); }
RETRO_API void retro_deinit() {}

RETRO_API void retro_get_system_info(retro_system_info* info) {
    *info = retro_system_info{};
    info->library_name = "scene";
    info->library_version = SCENE_VERSION;
    info->valid_extensions = "";
    info->need_fullpath = false;
    info->block_extract = false;
}

RETRO_API void retro_get_system_av_info(retro_system_av_info* info) {
    *info = retro_system_av_info{};
    info->geometry = {FrameWidth, FrameHeight, FrameWidth, FrameHeight, 5.0f / 3.0f};
    info->timing = {FramesPerSecond, SampleRate};
}

RETRO_API void retro_set_controller_port_device(unsigned, unsigned) {}

RETRO_API void retro_reset() { Restart(); }

RETRO_API void retro_run() {
    poll_input();
    DrawFrame(rgb_frame.data(), frame_counter, Steer());
    ++frame_counter;  // wraps after 2^32 frames, as DrawFrame's counter may
    scene_retro::ToXrgb(rgb_frame.data(), xrgb_frame);
    show_frame(xrgb_frame.data(), FrameWidth, FrameHeight, FrameWidth * sizeof xrgb_frame[0]);
    if (play_samples) play_samples(silence.data(), SamplesPerFrame);
}

RETRO_API std::size_t retro_serialize_size() { return scene_retro::StateBytes; }

RETRO_API bool retro_serialize(void* data, std::size_t size) {
    if (size < scene_retro::StateBytes) return false;
    const auto state = scene_retro::PackState({frame_counter, scene::CarX()});
    std::copy(state.begin(), state.end(), static_cast<std::uint8_t*>(data));
    return true;
}

RETRO_API bool retro_unserialize(const void* data, std::size_t size) {
    const auto saved = scene_retro::UnpackState(static_cast<const std::uint8_t*>(data), size);
    if (!saved) return false;
    frame_counter = saved->frame;
    scene::PlaceCar(saved->car_x);
    return true;
}

RETRO_API void retro_cheat_reset() {}
RETRO_API void retro_cheat_set(unsigned, bool, const char*) {}

// No content is needed, and any given is ignored.
RETRO_API bool retro_load_game(const retro_game_info*) {
    // Only this format carries the scene's colours exactly; a frontend that
    // cannot show it would show a wrong picture, so the core does not start.
    retro_pixel_format format = RETRO_PIXEL_FORMAT_XRGB8888;
    if (!environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format)) {
        if (log_line)
            log_line(RETRO_LOG_ERROR, "scene: the frontend cannot show XRGB8888 pixels, which the scene needs\n");
        return false;
    }
    static const retro_input_descriptor descriptors[] = {
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_LEFT, "Steer left"},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_RIGHT, "Steer right"},
        {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X, "Steer"},
        {0, 0, 0, 0, nullptr},
    };
    environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, const_cast<retro_input_descriptor*>(descriptors));
    Restart();
    return true;
}

RETRO_API bool retro_load_game_special(unsigned, const retro_game_info*, std::size_t) { return false; }
RETRO_API void retro_unload_game() {}
RETRO_API unsigned retro_get_region() { return RETRO_REGION_NTSC; }
RETRO_API void* retro_get_memory_data(unsigned) { return nullptr; }
RETRO_API std::size_t retro_get_memory_size(unsigned) { return 0; }
