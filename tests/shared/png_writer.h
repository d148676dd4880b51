// Writes an 8-bit RGB picture as a PNG file, for the pictures a failing test
// leaves to look at. Uncompressed (stored deflate blocks), so it needs no
// library on any target the tests run on, cross builds and Windows included.
#pragma once

#include <cstdint>
#include <string>

namespace test_pictures {

// False when the file cannot be written.
bool WritePng(const std::string& path, int width, int height, const std::uint8_t* rgb);

}  // namespace test_pictures
