// A file this program is creating. Until it is kept, it is removed again when
// the object goes, and also when a signal ends the program, so an interrupted
// run leaves nothing behind (SIGKILL aside). Two exist at a time at most (a
// recording and a saved frame).
#pragma once

#include <string>

#include "host/fatal_signals.h"

namespace drive {

class UnfinishedFile {
public:
    // Creates `path`, never opening an existing file, with mode 0666 less the
    // umask. Check Created(); when it failed, Error() is its errno.
    explicit UnfinishedFile(std::string path);
    ~UnfinishedFile();
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;

    bool Created() const { return descriptor_ >= 0; }
    int Error() const { return error_; }
    const std::string& Path() const { return path_; }

    // The open file; its new owner closes it.
    int TakeDescriptor();
    // The file stays (it is complete, or has been renamed away).
    void Keep();

private:
    std::string path_;
    int descriptor_ = -1;
    int error_ = 0;
    int slot_ = 0;        // which of the signal handler's paths is this file's
    bool armed_ = false;  // this object created the file and has not kept it
    CleanupOnFatalSignal removal_on_signal_;
};

}  // namespace drive
