// Calls DrawFrame from the built library a given number of times; run under
// callgrind (count_instructions.sh) to count instructions per frame.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "loader/module_loader.h"
#include "scene/scene.h"

int main(int argc, char** argv) {
    const unsigned frames = argc > 1 ? static_cast<unsigned>(std::strtoul(argv[1], nullptr, 10)) : 100;
    const scene_loader::LoadedModule module(SCENE_LIBRARY_PATH);
    const scene_loader::DrawFrameFn draw = module.DrawFrame();
    static std::uint8_t pixels[FrameBytes];
    for (unsigned frame = 0; frame < frames; ++frame) draw(pixels, frame, (frame / 32) % 2 == 0 ? 1 : -1);
    std::printf("%u frames, last pixel %02x%02x%02x\n", frames, pixels[FrameBytes - 3], pixels[FrameBytes - 2],
                pixels[FrameBytes - 1]);
    return 0;
}
