// The pieces of an animated, looping GIF of frames with exact colours, for
// drive.exe's recordings (Debian has no GIF library for mingw-w64; drive
// uses giflib). Each frame gets its own colour table and its delay from the
// frame's true timing; GIF's LZW is short. The page's encoder
// (web/gif_encoder.js) writes the same bytes.
#pragma once

#include <cstdint>
#include <vector>

namespace viewer {

using Bytes = std::vector<std::uint8_t>;

// Frame n of a recording at `fps` shows for this many hundredths of a
// second, so the rounding never adds up: 3, 4, 3, 3, 4, 3, ... at 30 fps.
int GifDelay(std::uint32_t n, int fps);

// The header, the screen's size and the loop-for-ever extension.
Bytes GifStart(int width, int height);
// One frame of RGB, 3 bytes a pixel, rows from the top; empty when it has
// more than 256 colours, which no GIF frame holds exactly.
Bytes GifFrame(const std::uint8_t* rgb, int width, int height, int delay_cs);
// The trailer that ends the file.
Bytes GifEnd();

}  // namespace viewer
