// A picture as text for a terminal: two pixel rows per character cell, one
// as the foreground of a half block, the other as the background. The frame
// at full size takes 160 columns x 48 lines; smaller terminals get it scaled
// down to fit. Colours go out as deep as the terminal says it shows them:
// 24-bit, the 256-colour palette, or the 16 ANSI colours.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/image.h"

namespace drive {

inline constexpr int TerminalColumns = FrameWidth;
inline constexpr int TerminalLines = FrameHeight / 2;

// The largest picture size, in pixels, with the frame's shape (at most the
// frame's own) that a terminal of `columns` x `lines` cells shows whole.
void FitTerminal(int columns, int lines, int& width, int& height);

enum class ColorDepth { Direct, Palette256, Ansi16 };

// From the environment's COLORTERM and TERM (either may be null): 24-bit
// when COLORTERM is "truecolor" or "24bit", else the 256-colour palette when
// TERM names 256 colours, else the 16 ANSI colours.
ColorDepth ColorDepthFor(const char* colorterm, const char* term);

// 0xRRGGBB of palette entry `index` (0..255). Entries 16..255 are the colour
// cube and the grey ramp every 256-colour terminal has; 0..15 are the Linux
// console's VGA colours (users may set their own).
std::uint32_t PaletteColor(int index);

// The palette entry nearest to `rgb` by squared RGB distance (the first of
// equals): among 16..255 for Palette256 (0..15 are the user's), among 0..15
// for Ansi16.
int NearestEntry(ColorDepth depth, std::uint32_t rgb);

// What a terminal shows, and the escape sequences that bring it up to date.
// The first picture, and the first after a change of size or Forget(), clears
// the screen and draws every cell; after that only the cells that differ from
// what was drawn are written. The picture (of even height) is centred.
class TerminalScreen {
   public:
    explicit TerminalScreen(ColorDepth depth) : depth_(depth) {}

    // The screen no longer shows what was drawn (it was left and taken again).
    void Forget() { shown_.clear(); }

    // The caller must write the whole result to the terminal: it is taken as shown.
    std::string Draw(const Image& picture, int columns, int lines);

   private:
    ColorDepth depth_;
    std::unordered_map<std::uint32_t, std::uint32_t> nearest_;  // palette entries found so far
    int columns_ = 0;
    int lines_ = 0;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint64_t> shown_;  // each cell's glyph and colours; empty: nothing known
};

}  // namespace drive
