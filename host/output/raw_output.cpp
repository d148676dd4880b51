/*
 * Passes each frame's bytes on unchanged through one output that both methods share.
 */
#include "host/output/raw_output.h"

#include <cstdio>

#include "host/failure.h"

namespace drive {

OutputFile& RawStream::Output() {
    if (!output_) output_.emplace("-");
    return *output_;
}

void RawStream::Write(const Frame& frame) {
    OutputFile& output = Output();
    if (std::fwrite(frame.data(), 1, frame.size(), output.Stream()) != frame.size()) throw Failure(output.WriteError());
}

// With no frame written, this still opens standard output first.
void RawStream::Finish() { Output().Commit(); }

}  // namespace drive
