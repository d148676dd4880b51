// libFuzzer target: sequences of (frame, steer) calls into DrawFrame, built
// with AddressSanitizer and UndefinedBehaviorSanitizer. Each call draws into a
// buffer of exactly one frame, so a byte written outside it is reported; the
// car must stay within its limits and move as steering says; the picture must
// equal the per-pixel definition.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "scene/car.h"
#include "scene/pixel_walk.h"
#include "scene/scene.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto picture = std::make_unique<std::uint8_t[]>(FrameBytes);  // ASan guards both ends
    const auto expected = std::make_unique<std::uint8_t[]>(FrameBytes);
    for (; size >= 8; data += 8, size -= 8) {
        std::uint32_t frame;
        std::int32_t steer;
        std::memcpy(&frame, data, 4);
        std::memcpy(&steer, data + 4, 4);
        const std::int32_t carX = scene::SteeredColumn(scene::CarX(), steer);
        DrawFrame(picture.get(), frame, steer);
        if (scene::CarX() != carX || carX < scene::CarLeftLimit || carX > scene::CarRightLimit) std::abort();
        scene::PaintPixelByPixel(expected.get(), frame, carX);
        if (std::memcmp(picture.get(), expected.get(), FrameBytes) != 0) std::abort();
    }
    return 0;
}
