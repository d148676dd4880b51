// Opens a renderer module the way every host of ours does: the file is loaded
// at run time and DrawFrame is looked up by name; nothing links the renderer.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace scene_loader {

using DrawFrameFn = void (*)(std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer);

// Why a module could not be used, as one line naming the file.
class ModuleError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class LoadedModule {
public:
    // `path` is opened as given, never searched for on the library path (a
    // bare name means the working folder). Throws ModuleError when the file
    // cannot be loaded or exports no DrawFrame.
    explicit LoadedModule(const std::string& path);
    ~LoadedModule();
    LoadedModule(const LoadedModule&) = delete;
    LoadedModule& operator=(const LoadedModule&) = delete;

    DrawFrameFn DrawFrame() const { return draw_; }

private:
    void* handle_ = nullptr;
    DrawFrameFn draw_ = nullptr;
};

}  // namespace scene_loader
