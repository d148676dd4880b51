// Opening the core and finding its entry points, on Linux and on Windows.
#include "tests/retro/loaded_core.h"

#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace retro_test {

namespace {

// Deduces the pointer type from the member passed in, so the cast cannot name a wrong one. Nothing
// compares that type with the library's function: member and name must be paired correctly by
// hand.
template <typename Function>
void Bind(Function& function, void* address) {
    function = reinterpret_cast<Function>(address);
}

}  // namespace

LoadedCore::LoadedCore(const std::string& path) : path_(path) {
#if defined(_WIN32)
    handle_ = reinterpret_cast<void*>(LoadLibraryA(path.c_str()));
    if (!handle_) throw std::runtime_error(path + ": cannot be loaded");
#else
    // RTLD_NOW resolves the core's symbols here, so an unresolved one fails the load and not a
    // later call. RTLD_LOCAL keeps its symbols from serving libraries loaded afterwards.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) throw std::runtime_error(dlerror());
#endif
    Bind(api_version, Find("retro_api_version"));
    Bind(set_environment, Find("retro_set_environment"));
    Bind(set_video_refresh, Find("retro_set_video_refresh"));
    Bind(set_audio_sample, Find("retro_set_audio_sample"));
    Bind(set_audio_sample_batch, Find("retro_set_audio_sample_batch"));
    Bind(set_input_poll, Find("retro_set_input_poll"));
    Bind(set_input_state, Find("retro_set_input_state"));
    Bind(init, Find("retro_init"));
    Bind(deinit, Find("retro_deinit"));
    Bind(get_system_info, Find("retro_get_system_info"));
    Bind(get_system_av_info, Find("retro_get_system_av_info"));
    Bind(reset, Find("retro_reset"));
    Bind(run, Find("retro_run"));
    Bind(serialize_size, Find("retro_serialize_size"));
    Bind(serialize, Find("retro_serialize"));
    Bind(unserialize, Find("retro_unserialize"));
    Bind(load_game, Find("retro_load_game"));
    Bind(unload_game, Find("retro_unload_game"));
}

// The function pointers are dead once the library is unloaded, so deinit has to run earlier;
// Frontend does that in its destructor body, before its members go.
LoadedCore::~LoadedCore() {
#if defined(_WIN32)
    FreeLibrary(reinterpret_cast<HMODULE>(handle_));
#else
    dlclose(handle_);
#endif
}

// Searches through this object's handle, so two loaded copies give their own addresses. A null
// result counts as a missing entry point and ends the construction.
void* LoadedCore::Find(const char* name) const {
#if defined(_WIN32)
    void* address = reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle_), name));
#else
    void* address = dlsym(handle_, name);
#endif
    if (!address) throw std::runtime_error(path_ + ": no " + name);
    return address;
}

}  // namespace retro_test
