#include "host/terminal/scale_down.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace drive {
namespace {

struct Share {
    int source;
    unsigned weight;
};

// Along one axis, the source pixels each target pixel covers and how much of
// each. Lengths are counted in 1/target of a source pixel, so they are whole
// numbers: target t spans [t*source, (t+1)*source), source s spans
// [s*target, (s+1)*target), and each target's weights add up to `source`.
std::vector<std::vector<Share>> Shares(int source, int target) {
    std::vector<std::vector<Share>> shares(static_cast<std::size_t>(target));
    for (int t = 0; t < target; ++t) {
        const int begin = t * source;
        const int end = begin + source;
        for (int s = begin / target; s * target < end; ++s) {
            const int overlap = std::min(end, (s + 1) * target) - std::max(begin, s * target);
            shares[static_cast<std::size_t>(t)].push_back({s, static_cast<unsigned>(overlap)});
        }
    }
    return shares;
}

}  // namespace

Image ScaleDown(const Frame& frame, int width, int height) {
    const auto columns = Shares(FrameWidth, width);
    const auto rows = Shares(FrameHeight, height);
    constexpr std::uint32_t Total = FrameWidth * FrameHeight;  // every output pixel's weights add up to this
    Image image;
    image.width = width;
    image.height = height;
    image.rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    for (const auto& row_shares : rows) {
        for (const auto& column_shares : columns) {
            std::uint32_t sum[3] = {0, 0, 0};  // at most 255 * Total: far inside 32 bits
            for (const Share& row : row_shares) {
                for (const Share& column : column_shares) {
                    const std::uint8_t* pixel = frame.data() + 3 * (row.source * FrameWidth + column.source);
                    for (int channel = 0; channel < 3; ++channel) sum[channel] += row.weight * column.weight * pixel[channel];
                }
            }
            for (const std::uint32_t channel_sum : sum) {
                image.rgb.push_back(static_cast<std::uint8_t>((channel_sum + Total / 2) / Total));
            }
        }
    }
    return image;
}

}  // namespace drive
