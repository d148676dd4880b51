/*
 * Maps 24-bit colours to terminal palette entries by their distance in OKLab. A single colour
 * simply takes its nearest entry. For whole pictures, ChooseEntries counts pixels and adjacent
 * colour pairs, starts every colour on its nearest entry, then moves colours one at a time until
 * pairs that must differ do, or have no entry left. The depth selects both the range of entries
 * searched and the distance formula, and the OKLab values of the palette are computed once and
 * shared by all searches.
 */
#include "host/terminal/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <map>
#include <set>
#include <utility>

namespace drive {
namespace {

// The Linux console's default colours: black, red, green, brown, blue,
// magenta, cyan, light grey, then their bright forms.
constexpr std::array<std::uint32_t, 16> AnsiColors{
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

// Neighbours closer than this in OKLab (a step of the sky's gradient is
// about 0.007) may share an entry; the scene's regions are 0.045 and more apart.
constexpr float ApartStep = 0.04f;

struct Lab {
    float l, a, b;
};

// Uses only the low 8 bits, so callers can pass a shifted colour without masking it, and undoes
// the sRGB transfer curve.
float Linear(std::uint32_t channel) {
    const float c = static_cast<float>(channel & 0xFFu) / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

// sRGB to OKLab, with the published matrices.
Lab ToLab(std::uint32_t rgb) {
    const float r = Linear(rgb >> 16);
    const float g = Linear(rgb >> 8);
    const float b = Linear(rgb);
    const float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    const float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    const float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

float Squared(float x) { return x * x; }

// The squared distance, which is enough for ordering; a threshold compared with it must be squared
// too.
float LabDistance(const Lab& p, const Lab& q) { return Squared(p.l - q.l) + Squared(p.a - q.a) + Squared(p.b - q.b); }

// For 16 colours: the colour's hue tripled in strength and lightness halved
// in weight, so a dark teal goes to cyan rather than to dark grey.
float AnsiDistance(const Lab& colour, const Lab& entry) {
    // Only the picture's colour is tripled, not the entry's, so a saturated colour scores above 0
    // even against an identical entry.
    return Squared(0.5f * (colour.l - entry.l)) + Squared(3 * colour.a - entry.a) + Squared(3 * colour.b - entry.b);
}

const std::array<Lab, 256>& EntryLabs() {
    static const std::array<Lab, 256> labs = [] {
        std::array<Lab, 256> all{};
        for (int index = 0; index < 256; ++index) all[static_cast<std::size_t>(index)] = ToLab(PaletteColor(index));
        return all;
    }();
    return labs;
}

float Distance(ColorDepth depth, const Lab& colour, int index) {
    const Lab& entry = EntryLabs()[static_cast<std::size_t>(index)];
    return depth == ColorDepth::Ansi16 ? AnsiDistance(colour, entry) : LabDistance(colour, entry);
}

// The range is half-open, and every depth other than Ansi16 gets 16..255.
int FirstEntry(ColorDepth depth) { return depth == ColorDepth::Ansi16 ? 0 : 16; }
int EndEntry(ColorDepth depth) { return depth == ColorDepth::Ansi16 ? 16 : 256; }

int Nearest(ColorDepth depth, const Lab& colour) {
    int best = FirstEntry(depth);
    float best_distance = Distance(depth, colour, best);
    for (int index = best + 1; index < EndEntry(depth); ++index) {
        const float distance = Distance(depth, colour, index);
        // Strictly less, so the lowest index wins a tie.
        if (distance < best_distance) best = index, best_distance = distance;
    }
    return best;
}

std::uint32_t PixelAt(const Image& picture, std::size_t at) {
    const std::uint8_t* p = picture.rgb.data() + 3 * at;
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

}  // namespace

std::uint32_t PaletteColor(int index) {
    if (index < 16) return AnsiColors[static_cast<std::size_t>(index)];
    if (index >= 232) {
        const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
        // The multiplication copies the grey into all three channels: entry 255 is 8 + 10 * 23 =
        // 238, giving 0xEEEEEE.
        return grey * 0x010101u;
    }
    const int cube = index - 16;
    const auto level = [](int step) { return static_cast<std::uint32_t>(step == 0 ? 0 : 55 + 40 * step); };
    // The index is a three-digit number in base 6, red first. Entry 110 is cube 94, digits 2, 3,
    // 4, so levels 135, 175, 215 and colour 0x87AFD7.
    return level(cube / 36) << 16 | level(cube / 6 % 6) << 8 | level(cube % 6);
}

float EntryDistance(ColorDepth depth, std::uint32_t rgb, int index) { return Distance(depth, ToLab(rgb), index); }

int NearestEntry(ColorDepth depth, std::uint32_t rgb) { return Nearest(depth, ToLab(rgb)); }

std::unordered_map<std::uint32_t, std::uint32_t> ChooseEntries(ColorDepth depth, const std::vector<Image>& pictures) {
    // Ordered maps: the same pictures always give the same entries.
    std::map<std::uint32_t, std::uint32_t> pixels;                  // colour: how many pixels have it
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint32_t> meetings;  // (lower, higher): how often
    for (const Image& picture : pictures) {
        const auto width = static_cast<std::size_t>(picture.width);
        const std::size_t count = width * static_cast<std::size_t>(picture.height);
        for (std::size_t at = 0; at < count; ++at) {
            const std::uint32_t colour = PixelAt(picture, at);
            ++pixels[colour];
            const auto meet = [&](std::size_t other_at) {
                const std::uint32_t other = PixelAt(picture, other_at);
                // Ordering the pair makes both directions count under one key.
                if (other != colour) ++meetings[std::minmax(colour, other)];
            };
            // Looking only right and down visits each adjacent pair once. In a 3 by 2 picture,
            // pixel 2 ends its row and has no right neighbour, and pixel 3 has none below, as 3 +
            // 3 is not under 6.
            if (at % width + 1 < width) meet(at + 1);
            if (at + width < count) meet(at + width);
        }
    }
    std::map<std::uint32_t, Lab> labs;
    std::map<std::uint32_t, int> entries;
    for (const auto& [colour, count] : pixels) {
        labs[colour] = ToLab(colour);
        entries[colour] = Nearest(depth, labs[colour]);
    }
    std::map<std::uint32_t, std::vector<std::uint32_t>> apart;  // colour: the colours it must differ from
    for (auto it = meetings.begin(); it != meetings.end();) {
        const auto [p, q] = it->first;
        // Plain OKLab distance even for Ansi16, because both sides are picture colours and neither
        // is an entry.
        if (LabDistance(labs[p], labs[q]) < ApartStep * ApartStep) {
            it = meetings.erase(it);
            continue;
        }
        // Recorded both ways, since either colour of a clash may be the one to move.
        apart[p].push_back(q);
        apart[q].push_back(p);
        ++it;
    }

    // Each move settles one clash and makes none, so this ends.
    std::set<std::pair<std::uint32_t, std::uint32_t>> unsettled;  // no entry was left for either
    while (true) {
        // Points at a key inside meetings, which must therefore not be changed in this loop.
        const std::pair<std::uint32_t, std::uint32_t>* clash = nullptr;
        std::uint32_t clash_meetings = 0;
        for (const auto& [pair, count] : meetings) {
            if (entries[pair.first] != entries[pair.second] || unsettled.count(pair) != 0) continue;
            // The pair that meets most often goes first, while the choice of entries is still
            // widest.
            if (clash == nullptr || count > clash_meetings) clash = &pair, clash_meetings = count;
        }
        if (clash == nullptr) break;
        float best_cost = 0;
        std::uint32_t best_colour = 0;
        int best_entry = -1;
        for (const std::uint32_t colour : {clash->first, clash->second}) {
            const float now = Distance(depth, labs[colour], entries[colour]);
            for (int index = FirstEntry(depth); index < EndEntry(depth); ++index) {
                bool free = true;
                // The clash partner is in this list and holds the current entry, so staying put is
                // ruled out too. A moved colour shares no entry with its list, and later moves
                // avoid its entry, so it moves at most once.
                for (const std::uint32_t other : apart[colour]) free = free && entries[other] != index;
                if (!free) continue;
                // The added distance times the pixel count: 10 pixels moving 0.02 further cost 0.2
                // and go before 100 pixels moving 0.005 further, which cost 0.5.
                const float cost = static_cast<float>(pixels[colour]) * (Distance(depth, labs[colour], index) - now);
                if (best_entry < 0 || cost < best_cost) best_cost = cost, best_colour = colour, best_entry = index;
            }
        }
        if (best_entry < 0) {
            // Without this the same pair would be picked again forever; its colours keep sharing
            // an entry unless another clash moves one of them.
            unsettled.insert(*clash);
        } else {
            entries[best_colour] = best_entry;
        }
    }
    std::unordered_map<std::uint32_t, std::uint32_t> chosen;
    for (const auto& [colour, entry] : entries) chosen.emplace(colour, static_cast<std::uint32_t>(entry));
    return chosen;
}

}  // namespace drive
