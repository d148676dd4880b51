// What a file that replaces another must carry for the swap to go unnoticed:
// the owner, group and mode, and every extended attribute (the ACL is one).
#pragma once

#include <sys/stat.h>

#include <string>

namespace drive {

// Gives the new file open as `replacement` what the file `original_name`
// (described by `original`) carries, as far as this user may. Returns whether
// the two now match in all of it; when not, the replacement would change the
// file, and it must be written in place instead.
bool TakeOnAttributes(int replacement, const std::string& original_name, const struct stat& original);

}  // namespace drive
