// Saving the frame shown as a PNG file through Windows Imaging Component.
#pragma once

#include <cstdint>
#include <string>

namespace viewer {

// Writes the 160 x 96 RGB frame number frame_number as drive-frame-N.png in
// folder, N being that number, or drive-frame-N-2.png (then -3, ...) when
// the name is taken. The file is written under a temporary name and then
// renamed without replacing, so an earlier file is never overwritten and a
// failure leaves no partial file. Returns the file name, or an empty string
// and the reason in failure.
std::wstring SaveFramePng(const std::wstring& folder, std::uint32_t frame_number, const std::uint8_t* rgb,
                          std::wstring& failure);

}  // namespace viewer
