#include "host/terminal/key_input.h"

#include "players/keys.h"

namespace drive {
namespace {

constexpr char Esc = '\x1b';
constexpr std::size_t LongestSequence = 32;  // longer means garbage, not a key

bool IsParameter(char c) { return c >= 0x30 && c <= 0x3f; }     // digits ; < = > ?
bool IsIntermediate(char c) { return c >= 0x20 && c <= 0x2f; }  // space ! " # ... /
bool IsFinal(char c) { return c >= 0x40 && c <= 0x7e; }

// Does what the table says the key `name` does in drive play.
void Press(std::string_view name, KeyPresses& keys) {
    for (const players::Key& key : players::Keys) {
        if (key.name != name || (key.players & players::Terminal) == 0) continue;
        switch (key.action) {
            case players::Action::SteerLeft: --keys.steer; break;
            case players::Action::SteerRight: ++keys.steer; break;
            case players::Action::Pause: ++keys.pauses; break;
            case players::Action::Record: ++keys.records; break;
            case players::Action::Suspend: keys.suspend = true; break;
            case players::Action::Quit: keys.quit = true; break;
            default: break;  // the window players' keys
        }
    }
}

// The table's name for one byte of input ("" for none).
std::string ByteName(char c) {
    if (c == ' ') return "Space";
    if (c >= 'a' && c <= 'z') return std::string(1, static_cast<char>(c - 'a' + 'A'));
    if (c >= 'A' && c <= 'Z') return std::string(1, c);
    if (c >= 1 && c <= 26) return std::string("Ctrl-") + static_cast<char>(c - 1 + 'A');
    return "";
}

enum class Scan { Key, Incomplete };

// One escape sequence starting at bytes[0] == Esc: how many bytes it takes,
// and its steering. Forms: CSI (Esc [ parameters intermediates final), SS3
// (Esc O [modifier digits] final), the Linux console's Esc [ [ letter, and
// Esc followed by one other byte (Alt and a key).
Scan ScanSequence(std::string_view bytes, std::size_t& length, int& steer) {
    steer = 0;
    if (bytes.size() < 2) return Scan::Incomplete;
    std::size_t at = 2;
    const char introducer = bytes[1];
    if (introducer != '[' && introducer != 'O') {
        length = 2;
        return Scan::Key;
    }
    bool plain_parameters = true;  // only digits and ';': an arrow's modifiers
    while (at < bytes.size() && IsParameter(bytes[at])) {
        plain_parameters = plain_parameters && (bytes[at] <= '9' || bytes[at] == ';');
        ++at;
    }
    const std::size_t intermediates_from = at;
    while (introducer == '[' && at < bytes.size() && IsIntermediate(bytes[at])) ++at;
    if (at == bytes.size()) return Scan::Incomplete;
    if (!IsFinal(bytes[at])) {  // broken: drop the introducer, read on from here
        length = at;
        return Scan::Key;
    }
    const char final_byte = bytes[at];
    length = at + 1;
    if (introducer == '[' && final_byte == '[' && at == 2) {  // Linux console F1-F5: Esc [ [ A
        if (bytes.size() < 4) return Scan::Incomplete;
        length = 4;
        return Scan::Key;
    }
    if (introducer == '[' && final_byte == 'M' && at == 2) {  // X10 mouse report: Esc [ M and 3 raw bytes
        if (bytes.size() < 6) return Scan::Incomplete;
        length = 6;
        return Scan::Key;
    }
    if (plain_parameters && intermediates_from == at) {
        // D and C: the arrows, with or without modifiers; d and c: rxvt's
        // Shift (Esc [) and Ctrl (Esc O) arrows.
        if (final_byte == 'D' || final_byte == 'd') steer = -1;
        if (final_byte == 'C' || final_byte == 'c') steer = 1;
    }
    return Scan::Key;
}

}  // namespace

KeyPresses KeyReader::Feed(std::string_view bytes) {
    held_.append(bytes);
    const std::string input = std::move(held_);
    held_.clear();
    KeyPresses keys;
    std::size_t at = 0;
    while (at < input.size()) {
        const char c = input[at];
        if (c != Esc) {
            Press(ByteName(c), keys);
            ++at;
            continue;
        }
        const std::string_view rest = std::string_view(input).substr(at);
        if (rest.size() >= 2 && rest[1] == Esc) {
            if (rest.size() == 2) {  // Alt and a key's sequence, or Esc twice: what follows tells
                held_ = rest;
                break;
            }
            // rxvt sends Alt and a key as Esc before the key's sequence: the
            // key. Otherwise the first Esc stands alone.
            if (rest[2] != '[' && rest[2] != 'O') Press("Escape", keys);
            ++at;
            continue;
        }
        std::size_t length = 0;
        int steer = 0;
        if (ScanSequence(rest, length, steer) == Scan::Incomplete) {
            if (rest.size() < LongestSequence) held_ = rest;
            break;
        }
        if (steer != 0) Press(steer < 0 ? "Left" : "Right", keys);
        at += length;
    }
    return keys;
}

KeyPresses KeyReader::Flush() {
    KeyPresses keys;
    // Escs with nothing after them are Esc; a sequence cut short is dropped.
    if (!held_.empty() && held_.find_first_not_of(Esc) == std::string::npos) Press("Escape", keys);
    held_.clear();
    return keys;
}

KeyPresses& KeyPresses::operator+=(const KeyPresses& more) {
    steer += more.steer;
    quit = quit || more.quit;
    suspend = suspend || more.suspend;
    pauses += more.pauses;
    records += more.records;
    return *this;
}

KeyPresses ParseKeys(std::string_view bytes) {
    KeyReader reader;
    KeyPresses keys = reader.Feed(bytes);
    keys += reader.Flush();
    return keys;
}

}  // namespace drive
