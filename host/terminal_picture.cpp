#include "host/terminal_picture.h"

#include <cstdint>
#include <cstdio>

namespace drive {
namespace {

std::uint32_t PixelAt(const Frame& frame, int row, int column) {
    const std::uint8_t* p = frame.data() + 3 * (FrameWidth * row + column);
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

void AppendColor(std::string& out, int layer, std::uint32_t color) {
    char code[32];
    std::snprintf(code, sizeof code, "\x1b[%d;2;%u;%u;%um", layer, color >> 16, color >> 8 & 0xFFu, color & 0xFFu);
    out += code;
}

}  // namespace

std::string TerminalPicture(const Frame& frame) {
    std::string out;
    out.reserve(64 * 1024);
    for (int line = 0; line < TerminalLines; ++line) {
        char position[16];
        std::snprintf(position, sizeof position, "\x1b[%d;1H", line + 1);
        out += position;
        std::uint32_t foreground = ~0u;
        std::uint32_t background = ~0u;
        for (int column = 0; column < TerminalColumns; ++column) {
            const std::uint32_t upper = PixelAt(frame, 2 * line, column);
            const std::uint32_t lower = PixelAt(frame, 2 * line + 1, column);
            if (upper != foreground) AppendColor(out, 38, foreground = upper);
            if (lower != background) AppendColor(out, 48, background = lower);
            out += "\u2580";  // upper half block
        }
    }
    out += "\x1b[0m";
    return out;
}

}  // namespace drive
