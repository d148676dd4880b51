// Linux start: the C runtime's start-up calls main, which opens the game
// runtime and runs RunEntry with it. Only the low 8 bits of the status reach
// the parent on Linux.
#include <cstdio>

#include "entry/open_runtime.h"
#include "entry/run_entry.h"

namespace {

constexpr int NotStarted = 127;  // as the shell and the loader end a program that cannot run

}  // namespace

int main() {
    char why[512];
    const DeviceTypeQuery device_type = OpenRuntime(why, sizeof why);
    if (device_type == nullptr) {
        std::fprintf(stderr, "scene: %s\n", why);
        return NotStarted;
    }
    return static_cast<int>(RunEntry(device_type));
}
