// Just enough of a terminal to read back what drive play draws: cursor
// positions, colours (24-bit, 256-colour and 16-colour codes), clearing the
// screen, and upper and lower half blocks. Everything else is skipped.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace scene_test {

struct Ink {
    enum Kind { Default, Rgb, Entry } kind = Default;
    std::uint32_t value = 0;  // 0xRRGGBB, or the palette entry
    bool operator==(const Ink&) const = default;
};

struct ShownCell {
    bool drawn = false;  // a half block is there
    Ink upper, lower;    // the colours of its two pixels
};

class TerminalEmulator {
   public:
    TerminalEmulator(int columns, int lines);
    void Feed(std::string_view output);
    const ShownCell& At(int line, int column) const;
    int Columns() const { return columns_; }
    int Lines() const { return lines_; }

   private:
    void Sgr(std::string_view parameters);
    int columns_, lines_;
    int line_ = 0, column_ = 0;
    Ink foreground_, background_;
    std::vector<ShownCell> cells_;
};

}  // namespace scene_test
