/*
 * Walks the command line once, left to right, and returns a message for the first fault it meets.
 * Two things are carried from word to word: the command found so far and how many of its
 * positionals are filled. Until a command is found, options are looked up among drive's own; after
 * that, among the command's. Running out of words ends the walk with a check that the command has
 * all its positionals.
 */
#include "host/usage_error.h"

#include <algorithm>
#include <cctype>

namespace drive {
namespace {

// A lone "-" and negative numbers such as "-5" are not options, so they can stand as values or
// positionals. The cast is needed because isdigit is undefined for negative char values.
bool LooksLikeOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
}

const CommandShape* FindCommand(const CommandLineShape& shape, const std::string& name) {
    const auto found = std::find_if(shape.commands.begin(), shape.commands.end(),
                                    [&name](const CommandShape& command) { return command.name == name; });
    return found == shape.commands.end() ? nullptr : &*found;
}

const OptionShape* FindOption(const CommandShape& command, const std::string& name) {
    for (const OptionShape& option : command.options) {
        if (std::find(option.names.begin(), option.names.end(), name) != option.names.end()) return &option;
    }
    return nullptr;
}

}  // namespace

std::string UsageError(const CommandLineShape& shape, int argc, const char* const* argv) {
    const CommandShape* command = nullptr;
    std::size_t positionals = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const std::string in = command ? "drive " + command->name : "drive";
        if (LooksLikeOption(word)) {
            // For "--scale=4" the name is "--scale"; without "=", find gives npos and substr keeps
            // the whole word.
            const std::size_t equals = word.find('=');
            const std::string name = word.substr(0, equals);
            const OptionShape* option = FindOption(command ? *command : shape.drive, name);
            // Looked up only to tell a misplaced option from an unknown one.
            const OptionShape* before_command = command ? FindOption(shape.drive, name) : nullptr;
            if (option == nullptr && before_command != nullptr) {
                return name + " goes before the command: drive " + name + " " + before_command->value_text + " " +
                       command->name + " ...";
            }
            if (option == nullptr) return "unknown option '" + name + "'; " + in + " --help lists the options";
            if (!option->takes_value && equals != std::string::npos) return name + " takes no value";
            if (option->takes_value && equals == std::string::npos) {
                if (i + 1 >= argc || LooksLikeOption(argv[i + 1])) {
                    return name + " needs a value (" + option->value_text + ")";
                }
                // The next word is this option's value, so it is skipped and not counted as a
                // positional.
                ++i;
            }
        } else if (command == nullptr) {
            command = FindCommand(shape, word);
            if (command == nullptr) return "unknown command '" + word + "'; drive --help lists the commands";
        } else if (positionals < command->positionals) {
            // Open places are filled first, so a file named like a command is accepted here.
            ++positionals;
        } else if (FindCommand(shape, word) != nullptr) {
            return "one command at a time: '" + word + "' after " + in;
        } else {
            return "unexpected argument '" + word + "' for " + in;
        }
    }
    if (command != nullptr && positionals < command->positionals) {
        return command->name + " needs the output FILE (- for standard output)";
    }
    return "";
}

}  // namespace drive
