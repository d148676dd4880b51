// The players' keys, in one table: drive window, drive play and drive.exe
// read it to handle their keys and to show them (H or F1, `drive keys`); the
// page keeps a copy its tests compare, and the manual and docs/players.md are
// checked against `drive keys`.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace players {

enum class Action { SteerLeft, SteerRight, Pause, Record, SaveFrame, FullScreen, ShowKeys, Suspend, Quit };

// Which players take a key: a set of these.
enum Player : unsigned { Window = 1, Terminal = 2, Viewer = 4, Page = 8 };
inline constexpr unsigned EveryPlayer = Window | Terminal | Viewer | Page;

struct Key {
    // As SDL names keys: a letter in capitals, "Left", "Space", "F1", "Escape";
    // "Ctrl-C" is the letter with Ctrl held.
    std::string_view name;
    Action action;
    unsigned players;
};

// Letters are taken in either case. Arrows and letters steer while held.
inline constexpr Key Keys[] = {
    {"Left", Action::SteerLeft, EveryPlayer},
    {"A", Action::SteerLeft, EveryPlayer},
    {"Right", Action::SteerRight, EveryPlayer},
    {"D", Action::SteerRight, EveryPlayer},
    {"Space", Action::Pause, EveryPlayer},
    {"P", Action::Pause, EveryPlayer},
    {"R", Action::Record, EveryPlayer},
    {"F12", Action::SaveFrame, Window | Viewer},
    {"S", Action::SaveFrame, Page},
    {"F11", Action::FullScreen, Window | Viewer},
    {"F", Action::FullScreen, Page},
    {"H", Action::ShowKeys, Window | Viewer},
    {"F1", Action::ShowKeys, Window | Viewer},
    {"Ctrl-Z", Action::Suspend, Terminal},
    {"Escape", Action::Quit, Window | Terminal | Viewer},
    {"Q", Action::Quit, Terminal},
    {"Ctrl-C", Action::Quit, Terminal},
};

constexpr std::string_view ActionText(Action action) {
    switch (action) {
        case Action::SteerLeft: return "steer left";
        case Action::SteerRight: return "steer right";
        case Action::Pause: return "pause or go on";
        case Action::Record: return "start or stop recording a GIF";
        case Action::SaveFrame: return "save the frame as a PNG";
        case Action::FullScreen: return "full screen or back";
        case Action::ShowKeys: return "show the keys";
        case Action::Suspend: return "suspend, as in a shell";
        case Action::Quit: return "quit";
    }
    return "";
}

// The keys one player takes, a line each action: "Left, A: steer left".
inline std::string KeysHelp(Player player) {
    std::string help;
    for (std::size_t at = 0; at < std::size(Keys); ++at) {
        const Key& key = Keys[at];
        if ((key.players & player) == 0) continue;
        bool listed = false;  // the action has a line already
        for (std::size_t before = 0; before < at; ++before) {
            listed = listed || (Keys[before].action == key.action && (Keys[before].players & player) != 0);
        }
        if (listed) continue;
        std::string line;
        for (std::size_t same = at; same < std::size(Keys); ++same) {
            if (Keys[same].action != key.action || (Keys[same].players & player) == 0) continue;
            if (!line.empty()) line += ", ";
            line += Keys[same].name;
        }
        help += line + ": " + std::string(ActionText(key.action)) + "\n";
    }
    return help;
}

// A letter key's character in capitals, or 0 for a key with a longer name.
constexpr char Letter(std::string_view name) {
    return name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z' ? name[0] : '\0';
}

// The F-key's number (1 for "F1"), or 0 for other keys.
constexpr int FunctionKey(std::string_view name) {
    if (name.size() < 2 || name[0] != 'F') return 0;
    int number = 0;
    for (const char c : name.substr(1)) {
        if (c < '0' || c > '9') return 0;
        number = 10 * number + (c - '0');
    }
    return number;
}

// The letter of a Ctrl key ('C' for "Ctrl-C"), or 0.
constexpr char ControlLetter(std::string_view name) {
    return name.size() == 6 && name.substr(0, 5) == "Ctrl-" ? Letter(name.substr(5)) : '\0';
}

}  // namespace players
