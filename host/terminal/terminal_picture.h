// A picture as text for a terminal: two pixel rows per character cell, one
// as the foreground of a half block, the other as the background. The frame
// at full size takes 160 columns x 48 lines; smaller terminals get it scaled
// down to fit. Colours go out as deep as the terminal says it shows them:
// 24-bit, the 256-colour palette, or the 16 ANSI colours (palette.h).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/image.h"
#include "host/terminal/palette.h"

namespace drive {

inline constexpr int TerminalColumns = FrameWidth;
inline constexpr int TerminalLines = FrameHeight / 2;

// The largest picture size, in pixels, with the frame's shape (at most the
// frame's own) that a terminal of `columns` x `lines` cells shows whole.
void FitTerminal(int columns, int lines, int& width, int& height);

// From the environment's COLORTERM and TERM (either may be null): 24-bit
// when COLORTERM is "truecolor" or "24bit", else the 256-colour palette when
// TERM names 256 colours, else the 16 ANSI colours.
ColorDepth ColorDepthFor(const char* colorterm, const char* term);

// The frame counters of the pictures a player fits the palette to (steer 0):
// the road's light and dark bands swap between them.
inline constexpr std::uint32_t PaletteFrames[] = {0, 8};

// What a terminal shows, and the escape sequences that bring it up to date.
// The first picture, and the first after a change of size or Forget(), clears
// the screen and draws every cell; after that only the cells that differ from
// what was drawn are written. The picture (of even height) is centred.
class TerminalScreen {
   public:
    explicit TerminalScreen(ColorDepth depth) : depth_(depth) {}

    // Chooses the palette entries of the colours in `pictures` together
    // (ChooseEntries); other colours still get the nearest entry.
    void Fit(const std::vector<Image>& pictures) {
        if (depth_ != ColorDepth::Direct) nearest_ = ChooseEntries(depth_, pictures);
    }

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
