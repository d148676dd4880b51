/*
 * Writes the page from DrivePage through an AtomicFile, so the target changes only once the whole
 * page is written.
 */
#include "host/html_command.h"

#include <cstdio>

#include "host/atomic_file.h"
#include "host/drive_page.h"
#include "host/failure.h"

namespace drive {

#ifdef SCENE_WITHOUT_WEB_PAGE
std::string_view DrivePage() { throw Failure("this drive was built without the web page (SCENE_BUILD_WEB=OFF)"); }
#endif

void RunHtml(const std::string& path) {
    // Fetched first: if DrivePage throws, no temporary file has been made.
    const std::string_view page = DrivePage();
    AtomicFile file(path);
    if (std::fwrite(page.data(), 1, page.size(), file.Stream()) != page.size()) {
        throw Failure(WithErrno("cannot write '" + path + "'"));
    }
    file.Commit();
}

}  // namespace drive
