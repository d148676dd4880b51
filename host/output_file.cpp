#include "host/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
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
#include "host/standard_descriptors.h"
#include "host/unfinished_file.h"

namespace drive {
namespace {

namespace fs = std::filesystem;

constexpr int MaxLinkHops = 40;  // as the kernel's own path lookup

// When `path` names one of this process's open descriptors by its entry in
// /proc/self/fd (reached also as /dev/fd/N, /dev/stdout, /proc/<pid>/fd/N or
// a thread's fd folder): that descriptor's number.
std::optional<int> DescriptorEntry(const fs::path& path) {
    const std::string name = path.filename().string();
    int descriptor = -1;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), descriptor);
    if (name.empty() || error != std::errc() || end != name.data() + name.size()) return std::nullopt;
    char folder[PATH_MAX];
    if (realpath(path.parent_path().empty() ? "." : path.parent_path().c_str(), folder) == nullptr) return std::nullopt;
    const std::string own = "/proc/" + std::to_string(getpid());
    const std::string resolved = folder;
    const bool process_folder = resolved == own + "/fd";
    const bool thread_folder = resolved.starts_with(own + "/task/") && resolved.ends_with("/fd");
    if (!process_folder && !thread_folder) return std::nullopt;
    return descriptor;
}

// Where a chain of symlinks ends: a path (that file may not exist yet), or
// one of our own descriptors, which is written through as it is.
struct Destination {
    fs::path path;
    std::optional<int> descriptor;
};

Destination ResolveLinks(fs::path path) {
    for (int hop = 0; hop < MaxLinkHops; ++hop) {
        // Checked before the link is read: what a descriptor's entry points
        // to is only a name (or "pipe:[...]"), not where its writes go.
        if (const auto descriptor = DescriptorEntry(path)) return {path, descriptor};
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return {path, std::nullopt};
        const fs::path link = fs::read_symlink(path);
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    throw fs::filesystem_error("too many symbolic links", path, std::make_error_code(std::errc::too_many_symbolic_link_levels));
}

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

// Whether the kernel would let us rename over `path` in its folder: a sticky
// folder (/tmp) lets only the file's owner, the folder's owner or root
// remove or replace a file.
bool MayReplace(const fs::path& path, const struct stat& file) {
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    struct stat status {};
    if (stat(folder.c_str(), &status) != 0 || (status.st_mode & S_ISVTX) == 0) return true;
    const uid_t user = geteuid();
    return user == 0 || user == file.st_uid || user == status.st_uid;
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
    if (destination.descriptor) {
        OpenDescriptor(*destination.descriptor);
        return;
    }
    const fs::path& path = destination.path;
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) {
        if (errno != ENOENT) throw Failure(Failed(std::strerror(errno)));
        OpenReplacement(path, nullptr);
    } else if (S_ISDIR(status.st_mode)) {
        throw Failure(Failed("it is a folder"));
    } else if (S_ISREG(status.st_mode)) {
        // As the shell's > and cp: a file we may not write is not replaced,
        // although its folder would let us. The system decides (root, groups,
        // ACLs), not the mode bits.
        if (access(path.c_str(), W_OK) != 0) throw Failure(Failed(std::strerror(errno)));
        // As cp does where a file may be written but not replaced (another
        // user's file in /tmp): in place, giving up "whole or not at all".
        if (!MayReplace(path, status)) {
            OpenInPlace(path, O_TRUNC);
            return;
        }
        OpenReplacement(path, &status);
    } else if (S_ISSOCK(status.st_mode)) {
        throw Failure(Failed("it is a socket, which cannot be opened by name; use - and a program that connects"));
    } else {
        OpenInPlace(path);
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
    if (WasClosedAtStart(STDOUT_FILENO) || fcntl(STDOUT_FILENO, F_GETFL) == -1) throw Failure("standard output is closed; redirect it to a file or a pipe");
    if (isatty(STDOUT_FILENO)) throw Failure("standard output is a terminal; redirect it to a file or a pipe");
    stream_ = stdout;
    owns_stream_ = false;
}

void OutputFile::OpenDescriptor(int descriptor) {
    const int flags = fcntl(descriptor, F_GETFL);
    if (flags == -1 || WasClosedAtStart(descriptor)) throw Failure(Failed("descriptor " + std::to_string(descriptor) + " is not open"));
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

void OutputFile::OpenInPlace(const std::string& path, int extra_flags) {
    const int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | extra_flags);
    if (descriptor < 0) throw Failure(Failed(std::strerror(errno)));
    if (isatty(descriptor)) {
        close(descriptor);
        throw Failure(Failed("it is a terminal"));
    }
    stream_ = fdopen(descriptor, "wb");
    if (stream_ == nullptr) {
        close(descriptor);
        throw Failure(Failed(std::strerror(errno)));
    }
}

void OutputFile::OpenReplacement(const std::string& final_path, const struct stat* existing) {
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
    if (existing != nullptr) {
        // The new file takes the old one's place, so it takes its mode, and
        // its owner when we may give files away (only root may).
        const int descriptor = fileno(stream_);
        if (geteuid() == 0 && fchown(descriptor, existing->st_uid, existing->st_gid) != 0) {
            throw Failure(Failed(std::string("cannot keep its owner: ") + std::strerror(errno)));
        }
        if (fchmod(descriptor, existing->st_mode & 07777) != 0) {
            throw Failure(Failed(std::string("cannot keep its mode: ") + std::strerror(errno)));
        }
    }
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
