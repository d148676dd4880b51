#include "host/raw_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "host/failure.h"

namespace drive {

RawStream::RawStream() {
    if (fcntl(STDOUT_FILENO, F_GETFL) == -1) throw Failure("standard output is closed; redirect it to a file or a pipe");
    if (isatty(STDOUT_FILENO)) throw Failure("standard output is a terminal; redirect it to a file or a pipe");
    // A reader that goes away is reported as an error, not a silent death by SIGPIPE.
    std::signal(SIGPIPE, SIG_IGN);
}

void RawStream::Write(const Frame& frame) {
    if (std::fwrite(frame.data(), 1, frame.size(), stdout) != frame.size()) {
        throw Failure(WithErrno("cannot write to standard output"));
    }
}

void RawStream::Finish() {
    if (std::fflush(stdout) != 0) throw Failure(WithErrno("cannot write to standard output"));
}

}  // namespace drive
