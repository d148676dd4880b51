// What was wrong with drive's command line, in drive's own words.
#pragma once

#include <string>

namespace CLI {
class App;
}

namespace drive {

// The first thing wrong with argv for the commands and options of app, as
// one line without the leading "drive: ", such as
//   unknown option '--bogus'; drive --help lists the options
// Empty when no command was given (drive alone shows the usage) or when
// argv's words are all known and in place, so the fault is in a value, which
// the option's own check words.
std::string UsageError(const CLI::App& app, int argc, const char* const* argv);

}  // namespace drive
