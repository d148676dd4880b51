// drive keys: the players' key table (players/keys.h), one key a line with
// what it does and the players that take it. The manual and docs/players.md
// are checked against this listing.
#include <cstdio>
#include <string>

#include "host/commands.h"
#include "players/keys.h"

namespace drive {

void RunKeys() {
    static constexpr struct {
        players::Player player;
        const char* name;
    } Names[] = {{players::Window, "window"}, {players::Terminal, "play"}, {players::Viewer, "drive.exe"},
                 {players::Page, "page"}};
    for (const players::Key& key : players::Keys) {
        std::string takers;
        for (const auto& [player, name] : Names) {
            if ((key.players & player) == 0) continue;
            if (!takers.empty()) takers += ", ";
            takers += name;
        }
        const std::string name(key.name);
        const std::string action(players::ActionText(key.action));
        std::printf("%-8s  %-30s  %s\n", name.c_str(), action.c_str(), takers.c_str());
    }
}

}  // namespace drive
