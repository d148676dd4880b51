#include "host/output/replacement_attributes.h"

#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace drive {
namespace {

using Attributes = std::map<std::string, std::string>;

// Reads a list or a value whose size is asked for first; it may grow in
// between, so it is asked again then. Empty when the file system keeps none.
template <typename Read>
std::optional<std::string> ReadGrowing(Read read) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const ssize_t size = read(nullptr, 0);
        if (size < 0) return errno == ENOTSUP ? std::optional<std::string>("") : std::nullopt;
        std::string bytes(static_cast<std::size_t>(size), '\0');
        const ssize_t got = read(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return bytes;
        }
        if (errno != ERANGE) return std::nullopt;
    }
    return std::nullopt;
}

// Every extended attribute this user can see, by name; nullopt on an error.
template <typename List, typename Get>
std::optional<Attributes> ReadAttributes(List list, Get get) {
    const std::optional<std::string> names = ReadGrowing(list);
    if (!names) return std::nullopt;
    Attributes attributes;
    for (std::size_t start = 0; start < names->size();) {
        const std::string name = names->c_str() + start;
        start += name.size() + 1;
        const auto value = ReadGrowing([&](char* buffer, std::size_t size) { return get(name.c_str(), buffer, size); });
        if (!value) return std::nullopt;
        attributes[name] = *value;
    }
    return attributes;
}

std::optional<Attributes> NamedFileAttributes(const std::string& path) {
    return ReadAttributes(
        [&](char* buffer, std::size_t size) { return llistxattr(path.c_str(), buffer, size); },
        [&](const char* name, char* buffer, std::size_t size) { return lgetxattr(path.c_str(), name, buffer, size); });
}

std::optional<Attributes> OpenFileAttributes(int descriptor) {
    return ReadAttributes(
        [&](char* buffer, std::size_t size) { return flistxattr(descriptor, buffer, size); },
        [&](const char* name, char* buffer, std::size_t size) { return fgetxattr(descriptor, name, buffer, size); });
}

}  // namespace

bool TakeOnAttributes(int replacement, const std::string& original_name, const struct stat& original) {
    const std::optional<Attributes> wanted = NamedFileAttributes(original_name);
    const std::optional<Attributes> inherited = OpenFileAttributes(replacement);
    if (!wanted || !inherited) return false;
    // Owner first: a change of owner clears set-id bits and file capabilities,
    // which come after. Failures show in the comparison at the end.
    const uid_t owner = geteuid() == 0 ? original.st_uid : static_cast<uid_t>(-1);  // else only a group we are in
    if (fchown(replacement, owner, original.st_gid) != 0) return false;
    // A default ACL of the folder gives a new file one the old file may lack.
    for (const auto& [name, value] : *inherited) {
        if (!wanted->contains(name)) (void)fremovexattr(replacement, name.c_str());
    }
    for (const auto& [name, value] : *wanted) {
        (void)fsetxattr(replacement, name.c_str(), value.data(), value.size(), 0);
    }
    (void)fchmod(replacement, original.st_mode & 07777);
    struct stat now {};
    if (fstat(replacement, &now) != 0) return false;
    return now.st_uid == original.st_uid && now.st_gid == original.st_gid &&
           (now.st_mode & 07777) == (original.st_mode & 07777) && OpenFileAttributes(replacement) == wanted;
}

}  // namespace drive
