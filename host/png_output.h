// One picture as a PNG file.
#pragma once

#include <string>

#include "host/image.h"

namespace drive {

// Replaces `path` only once the whole file is written; throws Failure.
void WritePng(const Image& image, const std::string& path);

}  // namespace drive
