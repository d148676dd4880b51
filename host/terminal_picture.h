// A picture as text for a terminal with 24-bit colour: two pixel rows per
// character cell, the upper one as the foreground of an upper half block, the
// lower one as the background. The frame at full size takes 160 columns x 48
// lines; smaller terminals get it scaled down to fit.
#pragma once

#include <string>

#include "host/image.h"

namespace drive {

inline constexpr int TerminalColumns = FrameWidth;
inline constexpr int TerminalLines = FrameHeight / 2;

// The largest picture size, in pixels, with the frame's shape (at most the
// frame's own) that a terminal of `columns` x `lines` cells shows whole.
void FitTerminal(int columns, int lines, int& width, int& height);

// Escape sequences that draw the picture (of even height) from the top-left
// corner in place, each line positioned explicitly, colours changed only
// where they change.
std::string TerminalPicture(const Image& picture);

}  // namespace drive
