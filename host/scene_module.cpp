#include "host/scene_module.h"

#include <filesystem>

#include "host/failure.h"
#include "loader/program_folder.h"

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

namespace {

namespace fs = std::filesystem;

// Without its folder (no /proc, and started by a relative path) drive looks
// nowhere else: a relative path would depend on the working folder.
fs::path ProgramFolder() {
    char folder[PATH_MAX];
    if (!scene_loader::FindProgramFolder(folder)) {
        throw Failure(
            "cannot tell where this program lies (no /proc, and started by a relative path); "
            "name the renderer with --module");
    }
    return folder;
}

}  // namespace

std::string DefaultModulePath() {
    std::error_code error;
    const fs::path program_dir = ProgramFolder();
    for (const fs::path& candidate :
         {program_dir / SCENE_LIBRARY_FILE, program_dir / ".." / SCENE_INSTALL_LIBDIR / SCENE_LIBRARY_FILE}) {
        if (fs::exists(candidate, error)) return candidate.lexically_normal().string();
    }
    return (program_dir / SCENE_LIBRARY_FILE).string();
}

}  // namespace drive
