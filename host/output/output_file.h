// Where a recording or a picture goes, opened once the module is loaded and
// the first frame drawn (drive html has no module). A path is followed as the kernel follows it for the shell's
// redirection, never further. The same cases are in docs/output-targets.md
// and drive(1):
//   standard output: "-", open and not a terminal.
//   a descriptor of drive: /dev/stdout, /dev/stderr, /dev/fd/N,
//     /proc/self/fd/N or a link to one; written through that descriptor, as
//     "-" is, keeping its offset and append mode. Told by the /proc folder
//     itself, not by our process id (a PID namespace may see another /proc).
//   a descriptor of another process: /proc/PID/fd/N; opened anew through the
//     kernel as >> opens it, never emptied, never re-created by name.
//   a new file: written beside it under a temporary name and renamed to it
//     when complete, so it appears whole or not at all.
//   an existing file: replaced the same way when the new file can carry all
//     the old one did (owner, group, mode, ACL, extended attributes) and it
//     has no other name.
//   an existing file that cannot be replaced: (another user's, a second name,
//     a folder we may not write, ...) written in place, truncated, as cp and
//     the shell's > write it; it keeps all it carries, and gives up "whole or
//     not at all".
//   a symlink: the file it points to, as above; refused where the kernel
//     refuses to follow it (fs.protected_symlinks).
//   a device or FIFO: written in place, as any program writes to it.
//   refused: a folder, a terminal, a missing folder, a folder that takes no
//     new files, a socket, a file we may not write, a file or path the
//     shell's > may not open (fs.protected_symlinks, fs.protected_regular) (a
//     Failure).
#pragma once

#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include "host/output/unfinished_file.h"

namespace drive {

// Names the temporary file beside a target `name`. Random, unless a test puts
// in its own to make two names collide; nullptr puts the random one back.
using TemporaryNamer = std::string (*)(const std::string& name);
void SetTemporaryNamer(TemporaryNamer namer);

class OutputFile {
public:
    explicit OutputFile(const std::string& target);
    // A new file at `path`, created exclusively: empty when the name is taken
    // (nothing is ever overwritten); throws Failure for other errors.
    static std::optional<OutputFile> CreateNew(const std::string& path);
    ~OutputFile();  // without Commit, whatever it created is removed
    OutputFile(OutputFile&&) noexcept;
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;
    OutputFile& operator=(OutputFile&&) = delete;

    std::FILE* Stream() const { return stream_; }

    // Flushes, closes and puts the file in place. Throws Failure on any error.
    void Commit();

    // "cannot write 'target': <errno text>", for a failed write to Stream().
    std::string WriteError() const;

private:
    struct Unopened {};
    OutputFile(Unopened, std::string label) : label_(std::move(label)) {}
    void OpenStandardOutput();
    void OpenDescriptor(int descriptor);
    // Opens `path` (following links as the kernel does) for writing with the
    // extra `flags`, checking that it is still the file `found` that was
    // looked at. Returns the descriptor.
    int OpenForWriting(const std::string& path, const struct stat& found, int flags) const;
    // Writes through `descriptor` (taking it), emptied first or not.
    void WriteInPlace(int descriptor, bool empty_first);
    // A new file that is renamed to `final_path` on Commit. For an `existing`
    // file, false (and nothing opened) when the new one cannot carry all the
    // old one does.
    bool OpenReplacement(const std::string& final_path, const struct stat* existing);
    void OpenCreated(std::unique_ptr<UnfinishedFile> file);
    std::string Failed(const std::string& reason) const;

    std::string label_;       // 'name' as the user wrote it, or standard output
    std::string final_path_;  // where a replacement is renamed to
    std::unique_ptr<UnfinishedFile> unfinished_;
    std::FILE* stream_ = nullptr;
    bool owns_stream_ = true;  // standard output stays open
};

}  // namespace drive
