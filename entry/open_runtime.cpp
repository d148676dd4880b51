#include "entry/open_runtime.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/auxv.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// This program's folder, by an absolute path: the kernel's record of it, else
// the absolute path it was started by. Empty when neither is known (no /proc
// and a relative start): the stand-in is then not looked for, never in the
// working folder. (The loader's $ORIGIN is no help here: in a dlopen it names
// the caller's folder, which is a sanitizer's runtime when one intercepts it.)
bool ProgramFolder(char (&folder)[PATH_MAX]) {
    const ssize_t length = readlink("/proc/self/exe", folder, sizeof folder - 1);
    if (length > 0 && folder[0] == '/') {
        folder[length] = '\0';
    } else {
        const auto* started_as = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
        if (started_as == nullptr || started_as[0] != '/' || realpath(started_as, folder) == nullptr) return false;
    }
    *std::strrchr(folder, '/') = '\0';
    return true;
}

}  // namespace

DeviceTypeQuery OpenRuntime(char* why, std::size_t why_size) {
    char folder[PATH_MAX];
    const bool found_folder = ProgramFolder(folder);
    char beside[PATH_MAX + 64];
    char installed[PATH_MAX + 256];
    std::snprintf(beside, sizeof beside, "%s/%s", folder, SCENE_RUNTIME_SONAME);
    std::snprintf(installed, sizeof installed, "%s/../%s/%s", folder, SCENE_STAND_IN_RUNTIME_DIR, SCENE_RUNTIME_SONAME);
    const char* const places[] = {SCENE_RUNTIME_SONAME, found_folder ? beside : nullptr,
                                  found_folder ? installed : nullptr};
    why[0] = '\0';
    for (const char* place : places) {
        if (place == nullptr) continue;
        void* runtime = dlopen(place, RTLD_NOW | RTLD_LOCAL);
        if (runtime == nullptr) {
            // The first failure says it best: the system's runtime is missing.
            if (why[0] == '\0') std::snprintf(why, why_size, "%s", dlerror());
            continue;
        }
        void* query = dlsym(runtime, "XSystemGetDeviceType");
        if (query == nullptr) std::snprintf(why, why_size, "%s", dlerror());
        return reinterpret_cast<DeviceTypeQuery>(query);
    }
    return nullptr;
}
