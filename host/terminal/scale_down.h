// A frame made smaller by averaging, for screens with fewer cells than the
// frame has pixels: each output pixel is the mean of the frame area it
// covers, pixels it covers in part counted by their share. At full size it is
// the frame itself.
#pragma once

#include "host/image.h"

namespace drive {

// 1 <= width <= FrameWidth, 1 <= height <= FrameHeight.
Image ScaleDown(const Frame& frame, int width, int height);

}  // namespace drive
