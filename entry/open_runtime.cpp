#include "entry/open_runtime.h"

#include <dlfcn.h>

#include <cstdio>

#include "loader/program_folder.h"

DeviceTypeQuery OpenRuntime(char* why, std::size_t why_size) {
    // Found by the program's own absolute folder, not the loader's $ORIGIN,
    // which in a dlopen names the caller's folder (a sanitizer's runtime,
    // where one intercepts it). Without that folder, the stand-in is not
    // looked for, and never in the working folder.
    char folder[PATH_MAX];
    const bool found_folder = scene_loader::FindProgramFolder(folder);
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
