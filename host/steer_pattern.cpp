/*
 * Turns the steering text into a list of values and picks one for each call, repeating the list
 * when it runs out. An empty list stands for weave, which is computed from the call number
 * instead. Parse returns a list only after storing a value, so the two cases cannot be confused.
 */
#include "host/steer_pattern.h"

#include <charconv>

#include "host/failure.h"

namespace drive {
namespace {

// One lap of the weave: right for 12 frames, straight, left for 24, straight,
// right for 12, back where it started (24 columns either side of it).
std::int32_t Weave(std::uint32_t call) {
    const std::uint32_t phase = call % 60;
    if (phase < 12) return 1;
    if (phase < 18) return 0;
    if (phase < 42) return -1;
    if (phase < 48) return 0;
    // Calls 48 to 59: 12 right, 24 left and 12 right sum to 0 over a lap.
    return 1;
}

}  // namespace

SteerPattern SteerPattern::Parse(const std::string& text) {
    SteerPattern pattern;
    if (text == "weave") return pattern;
    const char* at = text.data();
    const char* const end = text.data() + text.size();
    while (true) {
        std::int32_t value = 0;
        const auto [next, error] = std::from_chars(at, end, value);
        const bool ends_item = next == end || *next == ',';
        if (error != std::errc{} || !ends_item) {
            const std::string reason = error == std::errc::result_out_of_range ? " (outside the 32-bit range)" : "";
            throw Failure("unknown steering pattern '" + text + "'" + reason +
                          ": use an integer, a comma-separated list of integers, or weave");
        }
        pattern.values_.push_back(value);
        if (next == end) return pattern;
        // After a trailing comma this equals end, so the next from_chars finds no digits and "1,"
        // is refused.
        at = next + 1;
    }
}

std::int32_t SteerPattern::SteerFor(std::uint32_t call) const {
    if (values_.empty()) return Weave(call);
    return values_[call % values_.size()];
}

}  // namespace drive
