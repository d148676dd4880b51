// Keys read from a terminal in raw mode: the bytes of one read, turned into
// what the player acts on.
#pragma once

#include <string_view>

namespace drive {

struct KeyPresses {
    int steer = 0;     // net steering of the keys: left -1, right +1 each
    bool quit = false; // q, Esc or Ctrl-C
};

// Left/right arrows (CSI or SS3 form) and a/d steer; q, a lone Esc and
// Ctrl-C quit; anything else is ignored.
KeyPresses ParseKeys(std::string_view bytes);

}  // namespace drive
