/*
 * Runs a Python script that prints a GIF's width, height and frame count, then a millisecond delay
 * line and raw RGB bytes for each frame, and parses that output into a DecodedGif.
 */
#include "tests/host/decoded_gif.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/host/run_program.h"

namespace scene_test {

DecodedGif DecodeWithPillow(const std::string& path) {
    DecodedGif gif;
    const ProgramResult decoded = RunProgram({"/usr/bin/python3", GIF_FRAMES_SCRIPT, path});
    EXPECT_EQ(decoded.status, 0) << decoded.err;
    std::istringstream in(decoded.out);
    std::size_t count = 0;
    in >> gif.width >> gif.height >> count;
    for (std::size_t i = 0; i < count && in; ++i) {
        int milliseconds = 0;
        in >> milliseconds;
        // Formatted extraction stops in front of the newline; left unread, it would become the
        // first red byte and shift the whole frame.
        in.get();  // the newline
        gif.delays_cs.push_back(milliseconds / 10);
        std::string rgb(static_cast<std::size_t>(gif.width * gif.height * 3), '\0');
        in.read(rgb.data(), static_cast<std::streamsize>(rgb.size()));
        if (rgb.size() == FrameBytes) {
            Picture& picture = gif.frames.emplace_back();
            std::copy(rgb.begin(), rgb.end(), picture.begin());
        }
    }
    EXPECT_EQ(gif.delays_cs.size(), count) << "frames Pillow decoded in " << path;
    return gif;
}

std::vector<int> TrueDelaysAt30(std::size_t count) {
    std::vector<int> delays;
    // The longer delay falls on n = 1, 4, 7, so three frames take 3 + 4 + 3 = 10 hundredths.
    for (std::size_t n = 0; n < count; ++n) delays.push_back(n % 3 == 1 ? 4 : 3);
    return delays;
}

}  // namespace scene_test
