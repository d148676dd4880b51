// The native library's frames for the web tests: reads "frame steer" pairs,
// one call a line, from standard input and writes each frame a freshly loaded
// libscene.so draws for them, 46,080 bytes each, to standard output.
#include <cstdio>

#include "tests/loaded_scene.h"

int main() {
    scene_test::LoadedScene scene;
    unsigned long frame = 0;
    long steer = 0;
    while (std::scanf("%lu %ld", &frame, &steer) == 2) {
        const scene_test::Picture picture =
            scene.Draw(static_cast<std::uint32_t>(frame), static_cast<std::int32_t>(steer));
        if (std::fwrite(picture.data(), 1, picture.size(), stdout) != picture.size()) return 1;
    }
    return std::ferror(stdin) || std::fflush(stdout) != 0 ? 1 : 0;
}
