// `drive html FILE`: the page as one self-contained HTML file.
#pragma once

#include <string>

namespace drive {

// Writes the page (style sheet, script and scene.wasm inside) to `path` as
// every output is written (see output_file.h); throws Failure.
void RunHtml(const std::string& path);

}  // namespace drive
