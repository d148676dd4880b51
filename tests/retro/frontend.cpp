// The tests' frontend: the callbacks a core calls, answered by the frontend
// that called into it last.
#include "tests/retro/frontend.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "scene/car.h"

namespace retro_test {

namespace {

// Points at the frontend whose call into a core is under way. The callbacks below carry no context
// pointer, so they reach their frontend through this and use it without a null check.
Frontend* active = nullptr;

bool OnEnvironment(unsigned command, void* data) { return active->Environment(command, data); }
void OnVideo(const void* data, unsigned width, unsigned height, std::size_t pitch) {
    active->Video(data, width, height, pitch);
}
void OnAudioSample(std::int16_t, std::int16_t) {}
// Reports the whole batch as taken, so a core that resends leftovers has none to resend.
std::size_t OnAudioBatch(const std::int16_t*, std::size_t frames) { return frames; }
// Nothing to poll: Run fixes the pad before the core starts its frame.
void OnInputPoll() {}
std::int16_t OnInputState(unsigned port, unsigned device, unsigned index, unsigned id) {
    return active->Input(port, device, index, id);
}
void OnLog(retro_log_level level, const char* format, ...) {
    char line[512];
    va_list arguments;
    va_start(arguments, format);
    // Cuts a message to 511 characters and the terminator.
    std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    active->Log(level, line);
}

}  // namespace

// The core is already open here, through the member initializer. Activate comes first because a
// core may call the environment callback from within retro_set_environment, and init comes last so
// that it finds the callbacks in place.
Frontend::Frontend(const std::string& core_path, bool shows_xrgb) : core_(core_path), shows_xrgb_(shows_xrgb) {
    Activate();
    core_.set_environment(OnEnvironment);
    core_.set_video_refresh(OnVideo);
    core_.set_audio_sample(OnAudioSample);
    core_.set_audio_sample_batch(OnAudioBatch);
    core_.set_input_poll(OnInputPoll);
    core_.set_input_state(OnInputState);
    core_.init();
}

Frontend::~Frontend() {
    Activate();
    // Only a load that succeeded is undone. Both calls must precede the destruction of core_,
    // which closes the library.
    if (loaded_) core_.unload_game();
    core_.deinit();
    // Another frontend that still lives sets the pointer again on its next call, as when a test
    // drops a fresh copy and plays on with the first.
    active = nullptr;
}

void Frontend::Activate() { active = this; }

bool Frontend::LoadWithoutContent() {
    Activate();
    loaded_ = core_.load_game(nullptr);
    return loaded_;
}

// Stores the pad before core_.run(), since Input reads it from inside that call, while Video fills
// `frame`. The reference is to that member, so the next Run changes what it shows; if the core
// shows no usable frame, it still holds the earlier picture.
const Words& Frontend::Run(Pad pad) {
    Activate();
    pad_ = pad;
    core_.run();
    return frame;
}

std::vector<std::uint8_t> Frontend::Save() {
    Activate();
    std::vector<std::uint8_t> state(core_.serialize_size());
    if (!core_.serialize(state.data(), state.size())) throw std::runtime_error("retro_serialize failed");
    return state;
}

bool Frontend::Restore(const std::vector<std::uint8_t>& state) {
    Activate();
    // Hands over the vector's own size, even zero, so the core itself must judge a state of the
    // wrong length.
    return core_.unserialize(state.data(), state.size());
}

void Frontend::Reset() {
    Activate();
    core_.reset();
}

bool Frontend::Environment(unsigned command, void* data) {
    // Recorded before the switch, so commands answered with false are listed too.
    environment_calls.push_back(command);
    switch (command) {
        case RETRO_ENVIRONMENT_SET_SUPPORT_NO_GAME:
            supports_no_game = *static_cast<const bool*>(data);
            return true;
        case RETRO_ENVIRONMENT_GET_LOG_INTERFACE:
            static_cast<retro_log_callback*>(data)->log = OnLog;
            return true;
        case RETRO_ENVIRONMENT_SET_PIXEL_FORMAT: {
            const auto format = *static_cast<const retro_pixel_format*>(data);
            // A refused format is not recorded; pixel_format keeps its former value.
            if (format == RETRO_PIXEL_FORMAT_XRGB8888 && !shows_xrgb_) return false;
            pixel_format = format;
            return true;
        }
        case RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS:
            descriptors.clear();
            // The array ends at an entry whose description is null. Clearing first makes a second
            // call replace the list, not extend it.
            for (auto* d = static_cast<const retro_input_descriptor*>(data); d->description; ++d) {
                if (d->port == 0) descriptors.push_back({d->device, d->index, d->id, d->description});
            }
            return true;
        default:
            return false;
    }
}

void Frontend::Video(const void* data, unsigned width, unsigned height, std::size_t pitch) {
    ++frames_shown;
    // The pitch is in bytes and may exceed a row's 4 * FrameWidth, but not fall below it. A faulty
    // frame is counted, yet leaves `frame` untouched.
    if (!data || width != FrameWidth || height != FrameHeight || pitch < 4 * FrameWidth) {
        video_fault = "frame " + std::to_string(frames_shown) + ": " + std::to_string(width) + " x " +
                      std::to_string(height) + ", pitch " + std::to_string(pitch) + (data ? "" : ", no pixels");
        return;
    }
    frame.assign(FrameWidth * FrameHeight, 0);
    for (unsigned row = 0; row < height; ++row) {
        // Steps by pitch in the source and by FrameWidth in the copy, which drops padding between
        // rows.
        std::memcpy(&frame[row * FrameWidth], static_cast<const std::uint8_t*>(data) + row * pitch, 4 * FrameWidth);
    }
}

std::int16_t Frontend::Input(unsigned port, unsigned device, unsigned index, unsigned id) const {
    if (port != 0) return 0;
    if (device == RETRO_DEVICE_JOYPAD && index == 0) {
        if (id == RETRO_DEVICE_ID_JOYPAD_LEFT) return pad_.left;
        if (id == RETRO_DEVICE_ID_JOYPAD_RIGHT) return pad_.right;
    }
    if (device == RETRO_DEVICE_ANALOG && index == RETRO_DEVICE_INDEX_ANALOG_LEFT && id == RETRO_DEVICE_ID_ANALOG_X) {
        return pad_.stick_x;
    }
    return 0;
}

void Frontend::Log(retro_log_level level, const std::string& line) {
    if (level >= RETRO_LOG_ERROR) error_lines.push_back(line);
}

// DrawFrame also steers this program's car, so a call moves it on for the next one. Tests must
// make these calls in step with the core's frames, or place the car first.
Words ExpectedFrame(std::uint32_t frame, std::int32_t steer) {
    std::uint8_t rgb[FrameBytes];
    DrawFrame(rgb, frame, steer);
    Words words(FrameWidth * FrameHeight);
    for (std::size_t i = 0; i < words.size(); ++i) {
        // Red 0x12, green 0x34 and blue 0x56 give 0x00123456. The top byte is zero, and comparing
        // whole words holds the core to that as well.
        words[i] = std::uint32_t{rgb[3 * i]} << 16 | std::uint32_t{rgb[3 * i + 1]} << 8 | rgb[3 * i + 2];
    }
    return words;
}

void ResetExpectedCar() { scene::PlaceCar(scene::CarStartColumn); }

}  // namespace retro_test
