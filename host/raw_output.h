// Frames as a raw stream on standard output: 46,080 bytes of RGB each, back to
// back, for tools that read raw video.
#pragma once

#include "host/frame.h"
#include "host/output_file.h"

namespace drive {

class RawStream {
public:
    // Throws Failure when standard output is closed or is a terminal.
    RawStream() : output_("-") {}
    // Throws Failure when the frame cannot be written (a full disk).
    void Write(const Frame& frame);
    void Finish() { output_.Commit(); }

private:
    OutputFile output_;
};

}  // namespace drive
