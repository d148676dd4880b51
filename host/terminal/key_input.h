// Keys read from a terminal in raw mode, turned into what the player acts on.
// Escape sequences are read whole, with their modifiers, so a key the player
// has no use for (Shift-F2, a mouse report) is ignored as a whole and never
// mistaken for letters; an Esc quits only when nothing follows it.
#pragma once

#include <string>
#include <string_view>

namespace drive {

struct KeyPresses {
    int steer = 0;         // net steering: left -1, right +1 each
    bool quit = false;     // q, a lone Esc or Ctrl-C
    bool suspend = false;  // Ctrl-Z (raw mode delivers it as a byte)
    int pauses = 0;        // Space or P presses: each pauses or goes on
    int records = 0;       // R presses: each starts or stops a recording

    KeyPresses& operator+=(const KeyPresses& more);
};

// The keys of drive play in the players' table (players/keys.h): the left
// and right arrows (CSI or SS3 form, also with Shift, Ctrl or Alt), letters
// in either case, Space and Ctrl keys as the bytes raw mode gives them;
// everything else is ignored.
class KeyReader {
public:
    // The keys complete in what was held back plus `bytes`. A sequence cut
    // off at the end (the terminal's bytes may come in two reads) is held
    // back for the next call.
    KeyPresses Feed(std::string_view bytes);
    // No more bytes came: what is held back is a key on its own. A lone Esc
    // quits; a cut-off sequence is dropped.
    KeyPresses Flush();
    bool Holding() const { return !held_.empty(); }

private:
    std::string held_;
};

// The keys in one complete input: Feed, then Flush.
KeyPresses ParseKeys(std::string_view bytes);

}  // namespace drive
