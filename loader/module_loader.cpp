#include "loader/module_loader.h"

#include <dlfcn.h>

namespace scene_loader {

LoadedModule::LoadedModule(const std::string& path) {
    // A bare file name would make dlopen search the library path; a path never does.
    const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
    handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) throw ModuleError("cannot load module '" + path + "': " + dlerror());
    draw_ = reinterpret_cast<DrawFrameFn>(dlsym(handle_, "DrawFrame"));
    if (draw_ == nullptr) {
        dlclose(handle_);
        throw ModuleError("module '" + path + "' has no DrawFrame");
    }
}

LoadedModule::~LoadedModule() { dlclose(handle_); }

}  // namespace scene_loader
