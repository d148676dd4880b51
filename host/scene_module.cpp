#include "host/scene_module.h"

#include <dlfcn.h>

#include <filesystem>

#include "host/failure.h"

namespace drive {

SceneModule::SceneModule(const std::string& path) {
    // A bare file name would make dlopen search the library path; a path never does.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw Failure("cannot load module '" + path + "': " + dlerror());
    draw_ = reinterpret_cast<DrawFrameFn>(dlsym(handle_, "DrawFrame"));
    if (draw_ == nullptr) {
        dlclose(handle_);
        throw Failure("module '" + path + "' has no DrawFrame");
    }
}

SceneModule::~SceneModule() { dlclose(handle_); }

std::string DefaultModulePath() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program_dir = fs::read_symlink("/proc/self/exe", error).parent_path();
    for (const fs::path& candidate : {program_dir / SCENE_LIBRARY_FILE,
                                      program_dir / ".." / SCENE_INSTALL_LIBDIR / SCENE_LIBRARY_FILE}) {
        if (fs::exists(candidate, error)) return candidate.lexically_normal().string();
    }
    return (program_dir / SCENE_LIBRARY_FILE).string();
}

}  // namespace drive
