// A frame as text for a terminal with 24-bit colour: two pixel rows per
// character cell, the upper one as the foreground of an upper half block, the
// lower one as the background. 160 x 96 pixels take 160 columns x 48 lines.
#pragma once

#include <string>

#include "host/scene_module.h"

namespace drive {

inline constexpr int TerminalColumns = FrameWidth;
inline constexpr int TerminalLines = FrameHeight / 2;

// Escape sequences that draw the frame from the top-left corner in place,
// each line positioned explicitly, colours changed only where they change.
std::string TerminalPicture(const Frame& frame);

}  // namespace drive
