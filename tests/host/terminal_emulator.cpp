/*
 * Replays a stream of terminal output into a grid of cells. Feed walks the bytes, moving the
 * cursor, passing colour codes to Sgr and storing each half block with the colours then in force;
 * At reads the result. Cursor, colours and cells persist between calls, so successive updates
 * build on each other, but each escape sequence must arrive whole within one call.
 */
#include "tests/host/terminal_emulator.h"

#include <charconv>
#include <string>

namespace scene_test {
namespace {

// An empty field counts as 0, so "" gives {0} and "5;" gives {5, 0}; callers can rely on at least
// one number.
std::vector<int> Numbers(std::string_view parameters) {
    std::vector<int> numbers;
    std::size_t at = 0;
    while (at <= parameters.size()) {
        const std::size_t end = std::min(parameters.find(';', at), parameters.size());
        int number = 0;
        std::from_chars(parameters.data() + at, parameters.data() + end, number);
        numbers.push_back(number);
        at = end + 1;
    }
    return numbers;
}

}  // namespace

TerminalEmulator::TerminalEmulator(int columns, int lines)
    : columns_(columns), lines_(lines), cells_(static_cast<std::size_t>(columns * lines)) {}

const ShownCell& TerminalEmulator::At(int line, int column) const {
    return cells_.at(static_cast<std::size_t>(line * columns_ + column));
}

void TerminalEmulator::Sgr(std::string_view parameters) {
    const std::vector<int> n = Numbers(parameters);
    for (std::size_t i = 0; i < n.size(); ++i) {
        const int code = n[i];
        if (code == 0) {
            foreground_ = background_ = Ink{};
        } else if ((code == 38 || code == 48) && i + 1 < n.size()) {
            Ink& ink = code == 38 ? foreground_ : background_;
            if (n[i + 1] == 2 && i + 4 < n.size()) {
                ink = {Ink::Rgb, static_cast<std::uint32_t>(n[i + 2] << 16 | n[i + 3] << 8 | n[i + 4])};
                // Skips the operands, which would otherwise be read as codes: in 38;5;31 the 31
                // would set the foreground to entry 1.
                i += 4;
            } else if (n[i + 1] == 5 && i + 2 < n.size()) {
                ink = {Ink::Entry, static_cast<std::uint32_t>(n[i + 2])};
                i += 2;
            }
        } else if (code >= 30 && code <= 37) {
            foreground_ = {Ink::Entry, static_cast<std::uint32_t>(code - 30)};
        } else if (code >= 90 && code <= 97) {
            // Bright colours follow the eight plain ones, so 94 becomes entry 12, the same Ink
            // that 38;5;12 gives.
            foreground_ = {Ink::Entry, static_cast<std::uint32_t>(code - 90 + 8)};
        } else if (code >= 40 && code <= 47) {
            background_ = {Ink::Entry, static_cast<std::uint32_t>(code - 40)};
        } else if (code >= 100 && code <= 107) {
            background_ = {Ink::Entry, static_cast<std::uint32_t>(code - 100 + 8)};
        }
    }
}

void TerminalEmulator::Feed(std::string_view output) {
    for (std::size_t at = 0; at < output.size();) {
        if (output[at] == '\x1b' && at + 1 < output.size() && output[at + 1] == '[') {
            std::size_t end = at + 2;
            while (end < output.size() && !(output[end] >= '@' && output[end] <= '~')) ++end;
            if (end == output.size()) return;
            const std::string_view parameters = output.substr(at + 2, end - at - 2);
            if (output[end] == 'H') {
                const std::vector<int> n = Numbers(parameters);
                line_ = std::max(n[0], 1) - 1;
                column_ = n.size() > 1 ? std::max(n[1], 1) - 1 : 0;
            } else if (output[end] == 'm' && (parameters.empty() || parameters[0] != '?')) {
                Sgr(parameters.empty() ? "0" : parameters);
            } else if (output[end] == 'J' && parameters == "2") {
                // Cleared cells take the background in force at that moment; the cursor stays put.
                for (ShownCell& cell : cells_) cell = ShownCell{false, background_, background_};
            }
            at = end + 1;
        } else if (output.compare(at, 3, "\u2580") == 0 || output.compare(at, 3, "\u2584") == 0) {
            const bool upper = output.compare(at, 3, "\u2580") == 0;
            if (line_ < lines_ && column_ < columns_) {
                // The foreground paints the half the glyph fills and the background the other, so
                // a lower block swaps the two.
                cells_[static_cast<std::size_t>(line_ * columns_ + column_)] =
                    upper ? ShownCell{true, foreground_, background_} : ShownCell{true, background_, foreground_};
            }
            // There is no wrapping: blocks past the right edge are dropped until the cursor is
            // placed again.
            ++column_;
            at += 3;
        } else {
            ++at;
        }
    }
}

}  // namespace scene_test
