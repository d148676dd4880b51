#include "host/output/output_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <random>
#include <utility>

#include "host/failure.h"
#include "host/output/replacement_attributes.h"
#include "host/standard_descriptors.h"
#include "host/output/unfinished_file.h"

namespace drive {
namespace {

namespace fs = std::filesystem;

constexpr int MaxLinkHops = 40;  // as the kernel's own path lookup

// A path's last name as a descriptor's entry in a /proc fd folder.
struct DescriptorEntry {
    int number;
    bool ours;  // in this process's own fd folder (or this thread's)
};

bool SameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Whether two open folders are one: folders in /proc get their inode numbers
// when first looked up, so both are held open while compared.
bool SameFolder(int folder, const char* other_path) {
    const int other = open(other_path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (other < 0) return false;
    struct stat mine {};
    struct stat theirs {};
    const bool same = fstat(folder, &mine) == 0 && fstat(other, &theirs) == 0 && SameFile(mine, theirs);
    close(other);
    return same;
}

// When `path` is an entry of a /proc fd folder (reached also as /dev/fd/N,
// /dev/stdout or a thread's fd folder): which descriptor, and whether it is
// ours. Ours is told by the folder itself, not by a process id, which differs
// in a PID namespace that sees another namespace's /proc.
std::optional<DescriptorEntry> FindDescriptorEntry(const fs::path& path) {
    const std::string name = path.filename().string();
    int number = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (name.empty() || error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const int folder = open(parent.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return std::nullopt;
    std::optional<DescriptorEntry> entry;
    struct statfs file_system {};
    char resolved[PATH_MAX];
    if (fstatfs(folder, &file_system) == 0 && file_system.f_type == PROC_SUPER_MAGIC) {
        if (SameFolder(folder, "/proc/self/fd") || SameFolder(folder, "/proc/thread-self/fd")) {
            entry = DescriptorEntry{number, true};
        } else if (realpath(parent.c_str(), resolved) != nullptr && fs::path(resolved).filename() == "fd") {
            entry = DescriptorEntry{number, false};
        }
    }
    close(folder);
    return entry;
}

// Where a chain of symlinks ends: a name (that file may not exist yet), or a
// descriptor's entry in /proc, whose link text is only a name (or
// "pipe:[...]", or a deleted file's name), not where its writes go.
struct Destination {
    fs::path path;
    std::optional<DescriptorEntry> descriptor;
};

Destination ResolveLinks(fs::path path) {
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        if (const auto descriptor = FindDescriptorEntry(path)) return {path, descriptor};
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {path, std::nullopt};
        const fs::path link = fs::read_symlink(path);
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    throw fs::filesystem_error("too many symbolic links", path, std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

// An open descriptor, closed when it goes.
class Descriptor {
public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) close(descriptor_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return descriptor_; }
    int Release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_;
};

// A name for the temporary file beside `name`: hidden (a leading dot), then
// the start of the name and 6 random characters, as long as the name itself
// so that every name the folder accepts works (or 7 characters for shorter
// names).
std::string RandomTemporaryName(const std::string& name) {
    static constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    constexpr std::size_t RandomCharacters = 6;
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof Alphabet - 2);
    std::string temporary = ".";
    if (name.size() > RandomCharacters + 1) temporary.append(name, 0, name.size() - RandomCharacters - 1);
    while (temporary.size() < std::max(name.size(), RandomCharacters + 1)) temporary += Alphabet[pick(random)];
    return temporary;
}

TemporaryNamer temporary_namer = RandomTemporaryName;

// Whether a new file may take the place of `path` without the swap showing:
// it is still the file the kernel found, it has no other names (hard links)
// that would go on naming the old file, we may give the new file its owner
// (only root gives files away), and the folder lets us rename over it. The
// new file must then also take on its group, mode and attributes.
bool MayReplace(const fs::path& path, const struct stat& found) {
    struct stat named {};
    if (lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) || !SameFile(named, found)) return false;
    if (found.st_nlink != 1) return false;
    // Also all a sticky folder (/tmp) lets replace, with the folder's owner.
    if (geteuid() != 0 && geteuid() != found.st_uid) return false;
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    return faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0;
}

}  // namespace

OutputFile::OutputFile(const std::string& target) : label_("'" + target + "'") {
    if (target == "-") {
        OpenStandardOutput();
        return;
    }
    Destination destination;
    try {
        destination = ResolveLinks(target);
    } catch (const fs::filesystem_error& error) {
        throw Failure(Failed(error.code().message()));
    }
    // The kernel follows the links under its own rules (another user's link
    // in a sticky folder, /proc's links to open files), without opening a
    // device or waiting on a FIFO. What it refuses, drive refuses; a missing
    // file is created.
    const Descriptor found(open(target.c_str(), O_PATH | O_CLOEXEC));
    if (found.Get() < 0 && errno != ENOENT) throw Failure(Failed(std::strerror(errno)));
    struct stat status {};
    if (found.Get() >= 0 && fstat(found.Get(), &status) != 0) throw Failure(Failed(std::strerror(errno)));
    if (destination.descriptor && destination.descriptor->ours) {
        OpenDescriptor(destination.descriptor->number);
        return;
    }
    if (found.Get() < 0) {
        if (destination.descriptor) throw Failure(Failed("that process has no such descriptor open"));
        OpenReplacement(destination.path, nullptr);
    } else if (S_ISDIR(status.st_mode)) {
        throw Failure(Failed("it is a folder"));
    } else if (S_ISSOCK(status.st_mode)) {
        throw Failure(Failed("it is a socket, which cannot be opened by name; use - and a program that connects"));
    } else if (destination.descriptor) {
        // Another process's open file, which may hold what it wrote, or be
        // deleted: added to as the shell's >> adds, never emptied or named.
        WriteInPlace(OpenForWriting(target, status, O_APPEND), false);
    } else if (S_ISREG(status.st_mode)) {
        // Opened as the shell's > opens it, less the emptying: what the
        // kernel refuses there, drive refuses, even where the folder would
        // let it replace the file. A file we may not write (root, groups and
        // ACLs decide, not the mode bits), another user's file in a sticky
        // folder under fs.protected_regular.
        Descriptor file(OpenForWriting(target, status, O_CREAT));
        if (MayReplace(destination.path, status) && OpenReplacement(destination.path, &status)) return;
        // As cp does where the file cannot be replaced with all it carries
        // kept: in place, giving up "whole or not at all".
        WriteInPlace(file.Release(), true);
    } else {
        WriteInPlace(OpenForWriting(target, status, O_CREAT), false);  // O_CREAT: fs.protected_fifos applies
    }
}

std::optional<OutputFile> OutputFile::CreateNew(const std::string& path) {
    OutputFile output(Unopened{}, "'" + path + "'");
    auto file = std::make_unique<UnfinishedFile>(path);
    if (!file->Created() && file->Error() == EEXIST) return std::nullopt;
    output.OpenCreated(std::move(file));
    return output;
}

OutputFile::OutputFile(OutputFile&& other) noexcept
    : label_(std::move(other.label_)),
      final_path_(std::move(other.final_path_)),
      unfinished_(std::move(other.unfinished_)),
      stream_(std::exchange(other.stream_, nullptr)),
      owns_stream_(other.owns_stream_) {}

OutputFile::~OutputFile() {
    if (stream_ != nullptr && owns_stream_) std::fclose(stream_);
}

void OutputFile::OpenStandardOutput() {
    label_ = "standard output";
    if (WasClosedAtStart(STDOUT_FILENO) || fcntl(STDOUT_FILENO, F_GETFL) == -1) {
        throw Failure("standard output is closed; redirect it to a file or a pipe");
    }
    if (isatty(STDOUT_FILENO)) throw Failure("standard output is a terminal; redirect it to a file or a pipe");
    stream_ = stdout;
    owns_stream_ = false;
}

void OutputFile::OpenDescriptor(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 || WasClosedAtStart(descriptor)) {
        throw Failure(Failed("descriptor " + std::to_string(descriptor) + " is not open"));
    }
    if ((flags & O_ACCMODE) == O_RDONLY) {
        throw Failure(Failed("descriptor " + std::to_string(descriptor) + " is open for reading only"));
    }
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) throw Failure(Failed("it is a folder"));
    if (isatty(descriptor)) throw Failure(Failed("it is a terminal"));
    // A duplicate shares the open file: its offset and append mode, so what
    // is written follows what the shell and others wrote there before.
    const int duplicate = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
    if (duplicate < 0) throw Failure(Failed(std::strerror(errno)));
    stream_ = fdopen(duplicate, "wb");
    if (stream_ == nullptr) {
        close(duplicate);
        throw Failure(Failed(std::strerror(errno)));
    }
}

int OutputFile::OpenForWriting(const std::string& path, const struct stat& found, int flags) const {
    Descriptor descriptor(open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags, 0666));
    if (descriptor.Get() < 0) throw Failure(Failed(std::strerror(errno)));
    struct stat opened {};
    if (fstat(descriptor.Get(), &opened) != 0 || !SameFile(opened, found)) {
        throw Failure(Failed("it was replaced while being opened"));
    }
    if (isatty(descriptor.Get())) throw Failure(Failed("it is a terminal"));
    return descriptor.Release();
}

void OutputFile::WriteInPlace(int descriptor, bool empty_first) {
    Descriptor file(descriptor);
    if (empty_first && ftruncate(file.Get(), 0) != 0) throw Failure(Failed(std::strerror(errno)));
    stream_ = fdopen(file.Get(), "wb");
    if (stream_ == nullptr) throw Failure(Failed(std::strerror(errno)));
    file.Release();
}

bool OutputFile::OpenReplacement(const std::string& final_path, const struct stat* existing) {
    const fs::path path(final_path);
    const std::string name = path.filename().string();
    if (name.empty() || name == "." || name == "..") throw Failure(Failed("not a file name"));
    final_path_ = final_path;
    std::unique_ptr<UnfinishedFile> file;
    // A random name is taken only by another run writing beside the same target.
    for (int attempt = 0; attempt < 100 && (file == nullptr || file->Error() == EEXIST); ++attempt) {
        file.reset();  // a taken name's object goes before the next is made
        file = std::make_unique<UnfinishedFile>((path.parent_path() / temporary_namer(name)).string());
    }
    if (!file->Created() && file->Error() == ENOENT) {
        // Also what a folder that takes no new files says (/proc, /sys).
        const std::string folder = path.parent_path().string();
        struct stat status {};
        const bool exists = stat(folder.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
        throw Failure(Failed("folder '" + folder + (exists ? "' takes no new files" : "' does not exist")));
    }
    OpenCreated(std::move(file));
    if (existing != nullptr && !TakeOnAttributes(fileno(stream_), final_path, *existing)) {
        std::fclose(stream_);
        stream_ = nullptr;
        unfinished_.reset();  // removes it
        final_path_.clear();
        return false;
    }
    return true;
}

void OutputFile::OpenCreated(std::unique_ptr<UnfinishedFile> file) {
    if (!file->Created()) throw Failure(Failed(std::strerror(file->Error())));
    unfinished_ = std::move(file);
    const int descriptor = unfinished_->TakeDescriptor();
    stream_ = fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
        close(descriptor);
        throw Failure(Failed(std::strerror(errno)));
    }
}

void OutputFile::Commit() {
    bool written = std::fflush(stream_) == 0 && std::ferror(stream_) == 0;
    int error = errno;
    if (written && unfinished_ != nullptr && fsync(fileno(stream_)) != 0) {
        written = false;
        error = errno;
    }
    if (owns_stream_ && std::fclose(stream_) != 0 && written) {
        written = false;
        error = errno;
    }
    stream_ = nullptr;
    if (!written) throw Failure(Failed(std::strerror(error)));
    if (unfinished_ == nullptr) return;
    if (!final_path_.empty() && std::rename(unfinished_->Path().c_str(), final_path_.c_str()) != 0) {
        throw Failure(Failed(std::strerror(errno)));
    }
    unfinished_->Keep();
}

void SetTemporaryNamer(TemporaryNamer namer) { temporary_namer = namer != nullptr ? namer : RandomTemporaryName; }

std::string OutputFile::WriteError() const { return Failed(std::strerror(errno)); }

std::string OutputFile::Failed(const std::string& reason) const { return "cannot write " + label_ + ": " + reason; }

}  // namespace drive
