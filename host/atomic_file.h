// An output file that appears complete or not at all: everything is written to
// a temporary file beside the target, which replaces the target only on Commit.
#pragma once

#include <cstdio>
#include <string>

namespace drive {

class AtomicFile {
public:
    // Throws Failure when the target's folder is missing or not writable.
    explicit AtomicFile(std::string target);
    ~AtomicFile();  // removes the temporary file unless committed
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    std::FILE* Stream() const { return stream_; }

    // Flushes, closes and renames into place. Throws Failure on any error.
    void Commit();

private:
    std::string target_;
    std::string temporary_;
    std::FILE* stream_ = nullptr;
    bool committed_ = false;
};

}  // namespace drive
