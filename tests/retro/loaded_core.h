// A libretro core opened from a file, its entry points looked up by name:
// on Linux with dlopen, on Windows with LoadLibrary. Two paths give two
// copies of the core, each with its own state.
#pragma once

#include <libretro.h>

#include <cstddef>
#include <string>

namespace retro_test {

class LoadedCore {
public:
    // Throws std::runtime_error naming the file or the missing entry point.
    explicit LoadedCore(const std::string& path);
    ~LoadedCore();
    LoadedCore(const LoadedCore&) = delete;
    LoadedCore& operator=(const LoadedCore&) = delete;

    unsigned (*api_version)() = nullptr;
    void (*set_environment)(retro_environment_t) = nullptr;
    void (*set_video_refresh)(retro_video_refresh_t) = nullptr;
    void (*set_audio_sample)(retro_audio_sample_t) = nullptr;
    void (*set_audio_sample_batch)(retro_audio_sample_batch_t) = nullptr;
    void (*set_input_poll)(retro_input_poll_t) = nullptr;
    void (*set_input_state)(retro_input_state_t) = nullptr;
    void (*init)() = nullptr;
    void (*deinit)() = nullptr;
    void (*get_system_info)(retro_system_info*) = nullptr;
    void (*get_system_av_info)(retro_system_av_info*) = nullptr;
    void (*reset)() = nullptr;
    void (*run)() = nullptr;
    std::size_t (*serialize_size)() = nullptr;
    bool (*serialize)(void*, std::size_t) = nullptr;
    bool (*unserialize)(const void*, std::size_t) = nullptr;
    bool (*load_game)(const retro_game_info*) = nullptr;
    void (*unload_game)() = nullptr;

private:
    void* Find(const char* name) const;
    void* handle_ = nullptr;
    std::string path_;
};

}  // namespace retro_test
