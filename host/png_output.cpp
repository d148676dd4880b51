/*
 * Encodes a picture as 8-bit RGB through libpng's simplified API into an AtomicFile; a failed
 * encode throws before Commit is reached.
 */
#include "host/png_output.h"

#include <png.h>

#include "host/atomic_file.h"
#include "host/failure.h"

namespace drive {

void WritePng(const Image& image, const std::string& path) {
    AtomicFile file(path);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // A row stride of 0 means tightly packed rows.
    if (png_image_write_to_stdio(&png, file.Stream(), 0, image.rgb.data(), 0, nullptr) == 0) {
        throw Failure("cannot write '" + path + "': " + png.message);
    }
    file.Commit();
}

}  // namespace drive
