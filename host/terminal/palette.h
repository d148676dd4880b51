// Choosing palette entries for a picture's colours in a terminal that shows
// 256 or 16 colours. "Nearest" is measured in OKLab, where equal distances
// look about equally different; RGB distance calls the scene's teal grass
// and violet sky grey. The 16 colours are far more saturated than the
// scene, so there hue counts for more than lightness. Nearest alone still
// gives neighbouring regions one entry, so entries are chosen for a
// picture's colours together: colours that meet in the picture and look
// different are kept on different entries where the palette allows it.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "host/image.h"

namespace drive {

// Palette256 chooses among entries 16..255 (the cube and the grey ramp;
// 0..15 are the user's); Ansi16 among 0..15.
enum class ColorDepth { Direct, Palette256, Ansi16 };

// 0xRRGGBB of palette entry `index` (0..255). Entries 16..255 are the colour
// cube and the grey ramp every 256-colour terminal has; 0..15 are the Linux
// console's VGA colours (users may set their own).
std::uint32_t PaletteColor(int index);

// How different `rgb` looks from entry `index` for the palette of `depth`.
float EntryDistance(ColorDepth depth, std::uint32_t rgb, int index);

// The entry with the least EntryDistance (the first of equals).
int NearestEntry(ColorDepth depth, std::uint32_t rgb);

// Entries for every colour of `pictures` (of any size), chosen together.
// Colours that are 4-neighbours somewhere and at least a just-clear step
// apart in OKLab get different entries unless no entry is left for them;
// each move off the nearest entry is the one that costs least, weighed by
// how many pixels have the colour.
std::unordered_map<std::uint32_t, std::uint32_t> ChooseEntries(ColorDepth depth,
                                                               const std::vector<Image>& pictures);

}  // namespace drive
