// Reads a PNG file back with Windows Imaging Component, as 160 x 96 RGB.
#pragma once

#include <optional>
#include <string>

#include "tests/windows/library_frames.h"

namespace harness {

// The picture when the file is a PNG of exactly the frame's size.
std::optional<Frame> ReadFramePng(const std::string& path);

}  // namespace harness
