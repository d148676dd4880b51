// Frames as a raw stream on standard output: 46,080 bytes of RGB each, back to
// back, for tools that read raw video.
#pragma once

#include <optional>

#include "host/frame.h"
#include "host/output/output_file.h"

namespace drive {

class RawStream {
   public:
    // Standard output is taken by the first Write, once a frame is drawn.
    // Throws Failure when standard output is closed or is a terminal, or
    // when the frame cannot be written (a full disk).
    void Write(const Frame& frame);
    void Finish();

   private:
    OutputFile& Output();

    std::optional<OutputFile> output_;
};

}  // namespace drive
