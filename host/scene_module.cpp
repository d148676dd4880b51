#include "host/scene_module.h"

#include <filesystem>

#include "host/failure.h"

namespace drive {

namespace {

scene_loader::LoadedModule Load(const std::string& path) {
    try {
        return scene_loader::LoadedModule(path);
    } catch (const scene_loader::ModuleError& error) {
        throw Failure(error.what());
    }
}

}  // namespace

SceneModule::SceneModule(const std::string& path) : module_(Load(path)), draw_(module_.DrawFrame()) {}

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
