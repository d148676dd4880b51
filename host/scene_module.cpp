#include "host/scene_module.h"

#include <sys/auxv.h>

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

namespace {

namespace fs = std::filesystem;

// The folder this program was started from, always absolute: the kernel's
// link to it, or without /proc the path it was started by, when that path is
// absolute. A relative one would depend on the working folder, where anyone
// may have put a library of that name.
fs::path ProgramFolder() {
    std::error_code error;
    fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute()) {
        const auto* started_as = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
        if (started_as == nullptr || started_as[0] != '/') {
            throw Failure(
                "cannot tell where this program lies (no /proc, and started by a relative path); "
                "name the renderer with --module");
        }
        program = fs::weakly_canonical(started_as, error);
        if (error) program = started_as;
    }
    return program.parent_path();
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
