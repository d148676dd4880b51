#include "host/usage_error.h"

#include <CLI/CLI.hpp>

#include <cctype>

namespace drive {
namespace {

bool LooksLikeOption(const std::string& word) {
    return word.size() > 1 && word[0] == '-' && !std::isdigit(static_cast<unsigned char>(word[1]));
}

const CLI::App* FindCommand(const CLI::App& app, const std::string& name) {
    const auto named = app.get_subcommands([&name](const CLI::App* command) { return command->get_name() == name; });
    return named.empty() ? nullptr : named.front();
}

std::size_t PositionalCount(const CLI::App& command) {
    return command.get_options([](const CLI::Option* option) { return option->get_positional(); }).size();
}

}  // namespace

std::string UsageError(const CLI::App& app, int argc, const char* const* argv) {
    const CLI::App* command = nullptr;
    std::string command_name;
    std::size_t positionals = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        const std::string in = command ? "drive " + command_name : "drive";
        if (LooksLikeOption(word)) {
            const std::size_t equals = word.find('=');
            const std::string name = word.substr(0, equals);
            const CLI::Option* option = (command ? command : &app)->get_option_no_throw(name);
            if (option == nullptr && command != nullptr && app.get_option_no_throw(name) != nullptr) {
                return name + " goes before the command: drive " + name + " " +
                       app.get_option_no_throw(name)->get_option_text() + " " + command_name + " ...";
            }
            if (option == nullptr) return "unknown option '" + name + "'; " + in + " --help lists the options";
            const bool takes_value = option->get_type_size_max() > 0;
            if (!takes_value && equals != std::string::npos) return name + " takes no value";
            if (takes_value && equals == std::string::npos) {
                if (i + 1 >= argc || LooksLikeOption(argv[i + 1])) {
                    return name + " needs a value (" + option->get_option_text() + ")";
                }
                ++i;
            }
        } else if (command == nullptr) {
            command = FindCommand(app, word);
            if (command == nullptr) return "unknown command '" + word + "'; drive --help lists the commands";
            command_name = word;
        } else if (positionals < PositionalCount(*command)) {
            ++positionals;
        } else if (FindCommand(app, word) != nullptr) {
            return "one command at a time: '" + word + "' after " + in;
        } else {
            return "unexpected argument '" + word + "' for " + in;
        }
    }
    if (command != nullptr && positionals < PositionalCount(*command)) {
        return command_name + " needs the output FILE (- for standard output)";
    }
    return "";
}

}  // namespace drive
