/*
 * Scans the bytes of one read from left to right, adding up steering and noting a quit; nothing is
 * kept between calls.
 */
#include "host/key_input.h"

namespace drive {

KeyPresses ParseKeys(std::string_view bytes) {
    KeyPresses keys;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\x1b') {
            // ESC [ C / ESC O C and friends are keys; an Esc alone is Esc.
            if (i + 2 < bytes.size() && (bytes[i + 1] == '[' || bytes[i + 1] == 'O')) {
                const char final_byte = bytes[i + 2];
                if (final_byte == 'D') --keys.steer;
                if (final_byte == 'C') ++keys.steer;
                // Skips the final byte too; otherwise the A of an up arrow, ESC [ A, would steer
                // left like the letter.
                i += 2;
            } else if (i + 1 == bytes.size()) {
                keys.quit = true;
            }
        } else if (c == 'q' || c == 'Q' || c == '\x03') {
            keys.quit = true;
        } else if (c == 'a' || c == 'A') {
            --keys.steer;
        } else if (c == 'd' || c == 'D') {
            ++keys.steer;
        }
    }
    return keys;
}

}  // namespace drive
