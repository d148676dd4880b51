#include "host/terminal/terminal_picture.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string_view>

namespace drive {
namespace {

std::uint32_t PixelAt(const Image& picture, int row, int column) {
    const std::uint8_t* p = picture.rgb.data() + 3 * (static_cast<std::ptrdiff_t>(row) * picture.width + column);
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

bool Names256Colours(std::string_view term) { return term.find("256") != std::string_view::npos; }

// A cell as drawn: the glyph (upper or lower half block) and the foreground
// and background, each a 24-bit colour or a palette entry.
constexpr std::uint64_t LowerHalfFlag = std::uint64_t{1} << 63;

// `found`: the entries chosen or found so far. A picture has few colours,
// and each costs up to 240 distances the first time.
std::uint64_t CellOf(ColorDepth depth, std::unordered_map<std::uint32_t, std::uint32_t>& found, std::uint32_t upper,
                     std::uint32_t lower) {
    if (depth == ColorDepth::Direct) return std::uint64_t{upper} << 32 | lower;
    const auto nearest = [depth, &found](std::uint32_t rgb) {
        const auto [at, added] = found.try_emplace(rgb, 0u);
        if (added) at->second = static_cast<std::uint32_t>(NearestEntry(depth, rgb));
        return at->second;
    };
    const std::uint32_t up = nearest(upper);
    const std::uint32_t down = nearest(lower);
    // Some terminals (the Linux console among them) show bright backgrounds
    // as dark ones: a bright colour goes in the foreground where it can, by
    // drawing the lower half block instead.
    if (depth == ColorDepth::Ansi16 && up < 8 && down >= 8) return LowerHalfFlag | std::uint64_t{down} << 32 | up;
    return std::uint64_t{up} << 32 | down;
}

void AppendColor(std::string& out, ColorDepth depth, bool foreground, std::uint32_t color) {
    char code[24];
    if (depth == ColorDepth::Direct) {
        std::snprintf(code, sizeof code, "%d;2;%u;%u;%u", foreground ? 38 : 48, color >> 16, color >> 8 & 0xFFu,
                      color & 0xFFu);
    } else if (depth == ColorDepth::Palette256) {
        std::snprintf(code, sizeof code, "%d;5;%u", foreground ? 38 : 48, color);
    } else {
        std::snprintf(code, sizeof code, "%u", (foreground ? 30 : 40) + (color < 8 ? color : 60 + color - 8));
    }
    if (out.back() != '[') out += ';';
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
    height = std::max(2, height - height % 2);  // whole cells
    width = std::max(1, width);
}

ColorDepth ColorDepthFor(const char* colorterm, const char* term) {
    const std::string_view depth = colorterm != nullptr ? colorterm : "";
    if (depth == "truecolor" || depth == "24bit") return ColorDepth::Direct;
    if (term != nullptr && Names256Colours(term)) return ColorDepth::Palette256;
    return ColorDepth::Ansi16;
}

std::string TerminalScreen::Draw(const Image& picture, int columns, int lines) {
    std::string out;
    const int cells_wide = picture.width;
    const int cells_high = picture.height / 2;
    if (shown_.empty() || columns != columns_ || lines != lines_ || picture.width != width_ ||
        picture.height != height_) {
        out += "\x1b[0m\x1b[2J";  // what a new size leaves of the old picture goes too
        shown_.assign(static_cast<std::size_t>(cells_wide * cells_high), ~std::uint64_t{0});
        columns_ = columns;
        lines_ = lines;
        width_ = picture.width;
        height_ = picture.height;
    }
    const int left = std::max(0, (columns - cells_wide) / 2);
    const int top = std::max(0, (lines - cells_high) / 2);
    std::uint64_t pen = ~std::uint64_t{0};  // colours in force; none known yet
    int cursor_line = -1;
    int cursor_column = -1;
    bool wrote = false;
    for (int line = 0; line < cells_high; ++line) {
        for (int column = 0; column < cells_wide; ++column) {
            const std::uint64_t cell =
                CellOf(depth_, nearest_, PixelAt(picture, 2 * line, column), PixelAt(picture, 2 * line + 1, column));
            std::uint64_t& shown = shown_[static_cast<std::size_t>(line * cells_wide + column)];
            if (cell == shown) continue;
            shown = cell;
            if (line != cursor_line || column != cursor_column) {
                char position[32];
                std::snprintf(position, sizeof position, "\x1b[%d;%dH", top + line + 1, left + column + 1);
                out += position;
            }
            const auto foreground = static_cast<std::uint32_t>(cell >> 32 & 0x7FFFFFFFu);
            const auto background = static_cast<std::uint32_t>(cell);
            const bool new_foreground = pen == ~std::uint64_t{0} || foreground != (pen >> 32 & 0x7FFFFFFFu);
            const bool new_background = pen == ~std::uint64_t{0} || background != static_cast<std::uint32_t>(pen);
            if (new_foreground || new_background) {
                out += "\x1b[";
                if (new_foreground) AppendColor(out, depth_, true, foreground);
                if (new_background) AppendColor(out, depth_, false, background);
                out += 'm';
            }
            pen = cell & ~LowerHalfFlag;
            out += (cell & LowerHalfFlag) != 0 ? "\u2584" : "\u2580";  // lower or upper half block
            cursor_line = line;
            cursor_column = column + 1;
            wrote = true;
        }
    }
    if (wrote) out += "\x1b[0m";
    return out;
}

}  // namespace drive
