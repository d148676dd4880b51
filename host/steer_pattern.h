// Steering for a recording: the value handed to DrawFrame on each call.
//   "3"        the same value every call
//   "1,0,-1"   the values in turn, repeated
//   "weave"    a gentle side-to-side drive
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace drive {

class SteerPattern {
public:
    // Throws Failure for anything else, and for integers outside 32 bits.
    static SteerPattern Parse(const std::string& text);

    std::int32_t SteerFor(std::uint32_t call) const;

private:
    std::vector<std::int32_t> values_;  // empty for weave
};

}  // namespace drive
