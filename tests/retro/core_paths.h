// Where the tests load the core from: the built file, and a copy of it at a
// second path, which loads as a second copy with a state of its own.
#pragma once

#include <string>

namespace retro_test {

std::string CorePath();
std::string CopyPath();  // made on first use, in the temporary folder

}  // namespace retro_test
