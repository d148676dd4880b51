/*
 * Enlarges a frame by a whole factor of at least 1: each source row is widened once, then the
 * finished line is copied downwards.
 */
#include "host/image.h"

#include <algorithm>

namespace drive {

Image Enlarge(const Frame& frame, int scale) {
    Image image;
    image.width = FrameWidth * scale;
    image.height = FrameHeight * scale;
    const auto row_bytes = static_cast<std::size_t>(image.width) * 3;
    image.rgb.resize(row_bytes * static_cast<std::size_t>(image.height));
    std::uint8_t* out = image.rgb.data();
    for (int row = 0; row < FrameHeight; ++row) {
        const std::uint8_t* source_row = frame.data() + static_cast<std::ptrdiff_t>(row) * FrameWidth * 3;
        std::uint8_t* first_line = out;
        for (int column = 0; column < FrameWidth; ++column) {
            for (int repeat = 0; repeat < scale; ++repeat) out = std::copy_n(source_row + 3 * column, 3, out);
        }
        // The first line is already written, so scale - 1 copies follow: three at scale 4, none at
        // scale 1.
        for (int repeat = 1; repeat < scale; ++repeat) out = std::copy_n(first_line, row_bytes, out);
    }
    return image;
}

}  // namespace drive
