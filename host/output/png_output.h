// One picture as a PNG file.
#pragma once

#include "host/image.h"
#include "host/output/output_file.h"

namespace drive {

// Writes the picture and commits `output`; throws Failure.
void WritePng(const Image& image, OutputFile& output);

}  // namespace drive
