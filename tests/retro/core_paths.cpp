// The built core's path and a copy's, made once per test process (ctest may
// run several at once) and removed when it ends.
#include "tests/retro/core_paths.h"

#include <filesystem>

#if defined(_WIN32)
#include <process.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

namespace retro_test {

namespace {

struct CopiedCore {
    std::filesystem::path folder, path;
    CopiedCore() {
        const std::filesystem::path core = CorePath();
        folder = std::filesystem::temp_directory_path() / ("scene-retro-test-" + std::to_string(getpid()));
        std::filesystem::create_directories(folder);
        path = folder / ("copy_of_" + core.filename().string());
        std::filesystem::copy_file(core, path, std::filesystem::copy_options::overwrite_existing);
    }
    ~CopiedCore() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
};

}  // namespace

std::string CorePath() {
#if defined(_WIN32)
    // Wine hands over the build tree's Unix path; Windows calls want a drive path.
    std::string path = SCENE_LIBRETRO_PATH;
    for (char& c : path) c = c == '/' ? '\\' : c;
    return "Z:" + path;
#else
    return SCENE_LIBRETRO_PATH;
#endif
}

std::string CopyPath() {
    static const CopiedCore copy;
    return copy.path.string();
}

}  // namespace retro_test
