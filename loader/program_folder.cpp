/*
 * Takes the program's absolute path and cuts it at the last slash, which leaves the folder.
 */
#include "loader/program_folder.h"

#include <sys/auxv.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace scene_loader {

bool FindProgramFolder(char (&folder)[PATH_MAX]) {
    // readlink writes no terminator, so one byte is kept for it.
    const ssize_t length = readlink("/proc/self/exe", folder, sizeof folder - 1);
    if (length > 0 && folder[0] == '/') {
        folder[length] = '\0';
    } else {
        const auto* started_as = reinterpret_cast<const char*>(getauxval(AT_EXECFN));
        if (started_as == nullptr || started_as[0] != '/' || std::strlen(started_as) >= sizeof folder) return false;
        // When links cannot be resolved, the path as started still serves.
        if (realpath(started_as, folder) == nullptr) std::strcpy(folder, started_as);
    }
    *std::strrchr(folder, '/') = '\0';
    if (folder[0] == '\0') std::strcpy(folder, "/");  // a program in the root folder
    return true;
}

}  // namespace scene_loader
