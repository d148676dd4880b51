// Frames as a raw stream on standard output: 46,080 bytes of RGB each, back to
// back, for tools that read raw video.
#pragma once

#include "host/scene_module.h"

namespace drive {

class RawStream {
public:
    // Throws Failure when standard output is closed or is a terminal.
    RawStream();
    // Throws Failure when the frame cannot be written (for example a closed pipe).
    void Write(const Frame& frame);
    void Finish();
};

}  // namespace drive
