// What was wrong with drive's command line, in drive's own words.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace drive {

// The options and commands drive takes, as the command-line parser has them.
struct OptionShape {
    std::vector<std::string> names;  // "--scale", "-h"
    bool takes_value = false;
    std::string value_text;  // "K", "PATH"
};

struct CommandShape {
    std::string name;  // empty for drive itself
    std::vector<OptionShape> options;
    std::size_t positionals = 0;
};

struct CommandLineShape {
    CommandShape drive;
    std::vector<CommandShape> commands;
};

// The first thing wrong with argv for the commands and options of shape, as
// one line without the leading "drive: ", such as
//   unknown option '--bogus'; drive --help lists the options
// Empty when no command was given (drive alone shows the usage) or when
// argv's words are all known and in place, so the fault is in a value, which
// the option's own check words.
std::string UsageError(const CommandLineShape& shape, int argc, const char* const* argv);

}  // namespace drive
