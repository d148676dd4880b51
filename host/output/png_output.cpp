/*
 * Encodes an RGB picture through libpng into the output's stream and commits it only once that
 * succeeded.
 */
#include "host/output/png_output.h"

#include <png.h>

#include <cstdio>

#include "host/failure.h"

namespace drive {

void WritePng(const Image& image, OutputFile& output) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // Row stride 0 means tightly packed rows of 3 bytes a pixel: 480 bytes for a width of 160.
    if (png_image_write_to_stdio(&png, output.Stream(), 0, image.rgb.data(), 0, nullptr) == 0) {
        // libpng says only "Write Error"; the stream knows why.
        if (std::ferror(output.Stream()) != 0) throw Failure(output.WriteError());
        throw Failure(std::string("cannot write a PNG: ") + png.message);
    }
    output.Commit();
}

}  // namespace drive
