// The page from web/ as one self-contained HTML file (style sheet, script and
// scene.wasm inside), compiled into drive by the build.
#pragma once

#include <string_view>

namespace drive {

std::string_view DrivePage();

}  // namespace drive
