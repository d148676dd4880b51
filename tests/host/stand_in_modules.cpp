// Modules that are not the renderer, for the host's error handling:
//   NOISY: a DrawFrame that paints 15,360 different colours (too many for a GIF frame);
//   PLANTED: a library someone left in a folder, which leaves the file
//            planted-library-ran in the working folder as soon as it is loaded;
//   EXITS: a DrawFrame that ends the program with exit(0) on its third call;
//   otherwise: a module with no DrawFrame at all.
#include <cstdint>
#include <cstdlib>

#if defined(PLANTED)
#include <fcntl.h>
#include <unistd.h>

__attribute__((constructor)) static void LeaveAMark() { close(open("planted-library-ran", O_WRONLY | O_CREAT, 0644)); }
#endif

#if defined(NOISY)
extern "C" __attribute__((visibility("default"))) void DrawFrame(std::uint8_t* pixels, std::uint32_t, std::int32_t) {
    for (std::uint32_t pixel = 0; pixel < 160u * 96u; ++pixel) {
        pixels[3 * pixel] = static_cast<std::uint8_t>(pixel);
        pixels[3 * pixel + 1] = static_cast<std::uint8_t>(pixel >> 8);
        pixels[3 * pixel + 2] = 0x55;
    }
}
#elif defined(PLANTED)
extern "C" __attribute__((visibility("default"))) void DrawFrame(std::uint8_t*, std::uint32_t, std::int32_t) {}
#elif defined(EXITS)
extern "C" __attribute__((visibility("default"))) void DrawFrame(std::uint8_t* pixels, std::uint32_t, std::int32_t) {
    static int calls = 0;
    if (++calls == 3) std::exit(0);
    for (std::uint32_t byte = 0; byte < 3u * 160u * 96u; ++byte) pixels[byte] = 0x40;
}
#else
extern "C" __attribute__((visibility("default"))) int DrawSomethingElse() { return 0; }
#endif
