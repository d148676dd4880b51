/*
 * Passes each frame's bytes on unchanged; a short write becomes a Failure with the output's
 * message.
 */
#include "host/raw_output.h"

#include <cstdio>

#include "host/failure.h"

namespace drive {

void RawStream::Write(const Frame& frame) {
    if (std::fwrite(frame.data(), 1, frame.size(), output_.Stream()) != frame.size()) {
        throw Failure(output_.WriteError());
    }
}

}  // namespace drive
