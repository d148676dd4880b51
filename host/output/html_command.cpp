/*
 * Writes the built-in page to the target and commits it. The page is fetched before the target is
 * opened, so a build without it fails with the target untouched.
 */
#include "host/output/html_command.h"

#include <cstdio>

#include "host/output/drive_page.h"
#include "host/failure.h"
#include "host/output/output_file.h"

namespace drive {

#ifdef SCENE_WITHOUT_WEB_PAGE
std::string_view DrivePage() { throw Failure("this drive was built without the web page (SCENE_BUILD_WEB=OFF)"); }
#endif

void RunHtml(const std::string& path) {
    const std::string_view page = DrivePage();
    OutputFile output(path);
    if (std::fwrite(page.data(), 1, page.size(), output.Stream()) != page.size()) throw Failure(output.WriteError());
    output.Commit();
}

}  // namespace drive
