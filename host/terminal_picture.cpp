/*
 * Turns an RGB picture into one string of escape sequences, and works out what picture size a
 * terminal can hold. FitTerminal gives an even height, which TerminalPicture needs because it
 * reads pixel rows in pairs. Nothing is remembered between calls, so each string redraws the whole
 * picture.
 */
#include "host/terminal_picture.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace drive {
namespace {

std::uint32_t PixelAt(const Image& picture, int row, int column) {
    const std::uint8_t* p = picture.rgb.data() + 3 * (static_cast<std::ptrdiff_t>(row) * picture.width + column);
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

void AppendColor(std::string& out, int layer, std::uint32_t color) {
    char code[32];
    std::snprintf(code, sizeof code, "\x1b[%d;2;%u;%u;%um", layer, color >> 16, color >> 8 & 0xFFu, color & 0xFFu);
    out += code;
}

}  // namespace

void FitTerminal(int columns, int lines, int& width, int& height) {
    const int rows = 2 * std::max(lines, 1);
    columns = std::max(columns, 1);
    if (columns * FrameHeight <= rows * FrameWidth) {  // the width limits
        width = std::min(columns, int{FrameWidth});
        height = width * FrameHeight / FrameWidth;
    } else {
        height = std::min(rows, int{FrameHeight});
        width = height * FrameWidth / FrameHeight;
    }
    // With a 160 x 96 frame, 45 columns by 24 lines give width 45 and height 27, cut to 26. One
    // column gives height 0, raised to 2 so that a cell line remains.
    height = std::max(2, height - height % 2);  // whole cells
    width = std::max(1, width);
}

std::string TerminalPicture(const Image& picture) {
    std::string out;
    out.reserve(64 * 1024);
    for (int line = 0; line < picture.height / 2; ++line) {
        char position[16];
        std::snprintf(position, sizeof position, "\x1b[%d;1H", line + 1);
        out += position;
        // Packed colours fill only 24 bits, so ~0u equals none of them and the first cell of a
        // line sets both colours.
        std::uint32_t foreground = ~0u;
        std::uint32_t background = ~0u;
        for (int column = 0; column < picture.width; ++column) {
            const std::uint32_t upper = PixelAt(picture, 2 * line, column);
            const std::uint32_t lower = PixelAt(picture, 2 * line + 1, column);
            if (upper != foreground) AppendColor(out, 38, foreground = upper);
            if (lower != background) AppendColor(out, 48, background = lower);
            out += "\u2580";  // upper half block
        }
    }
    out += "\x1b[0m";
    return out;
}

}  // namespace drive
