#include "entry/open_runtime.h"

#include <dlfcn.h>

#include <cstdio>

DeviceTypeQuery OpenRuntime(char* why, std::size_t why_size) {
    // $ORIGIN is this program's folder, as the loader expands it in a path.
    const char* const places[] = {SCENE_RUNTIME_SONAME, "$ORIGIN/" SCENE_RUNTIME_SONAME,
                                  "$ORIGIN/../" SCENE_STAND_IN_RUNTIME_DIR "/" SCENE_RUNTIME_SONAME};
    why[0] = '\0';
    for (const char* place : places) {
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
