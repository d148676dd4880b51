/*
 * Writes a file under a temporary name and renames it over the target at the end. The constructor
 * opens the temporary file, callers write through its stream, and Commit must follow the last
 * write. Without a successful Commit the destructor deletes the temporary file and leaves the
 * target alone.
 */
#include "host/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>

#include "host/failure.h"

namespace drive {

AtomicFile::AtomicFile(std::string target) : target_(std::move(target)) {
    const std::filesystem::path path(target_);
    if (path.filename().empty()) throw Failure("cannot write '" + target_ + "': not a file name");
    // The same folder as the target keeps the later rename within one file system: out/a.png is
    // written as out/.a.png. plus six characters chosen by mkstemp.
    temporary_ = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
    const int fd = mkstemp(temporary_.data());
    if (fd < 0 && errno == ENOENT) {
        throw Failure("cannot write '" + target_ + "': folder '" + path.parent_path().string() + "' does not exist");
    }
    if (fd < 0) throw Failure(WithErrno("cannot write '" + target_ + "'"));
    // mkstemp creates the file private to the owner; give it the usual mode.
    const mode_t mask = umask(0);
    // umask can only be read by setting it, so it is put back at once.
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    stream_ = fdopen(fd, "wb");
    if (stream_ == nullptr) {
        close(fd);
        std::remove(temporary_.c_str());
        throw Failure(WithErrno("cannot write '" + target_ + "'"));
    }
}

AtomicFile::~AtomicFile() {
    if (committed_) return;
    if (stream_ != nullptr) std::fclose(stream_);
    std::remove(temporary_.c_str());
}

void AtomicFile::Commit() {
    if (stream_ != nullptr) {
        // The data reaches the disk before the rename makes it visible.
        const bool written = std::fflush(stream_) == 0 && fsync(fileno(stream_)) == 0;
        const bool closed = std::fclose(stream_) == 0;
        // Keeps the destructor from closing the stream a second time.
        stream_ = nullptr;
        if (!written || !closed) throw Failure(WithErrno("cannot write '" + target_ + "'"));
    }
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw Failure(WithErrno("cannot write '" + target_ + "'"));
    }
    committed_ = true;
}

}  // namespace drive
