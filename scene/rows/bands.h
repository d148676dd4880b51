// The two bands of the picture as the rows see them: the rows they cover and
// the definition's colour of each pixel. Nothing else about the picture is
// written here; the rows work out the rest from Color.
#pragma once

#include <cstdint>

#include "scene/ground_band.h"
#include "scene/rgb.h"
#include "scene/sky_band.h"

namespace scene {

struct SkyBand {
    static constexpr std::int32_t FirstRow = 0;
    static constexpr std::int32_t EndRow = HorizonRow;
    static constexpr std::uint32_t FramePhases = 1;  // the sky does not move
    static constexpr Rgb Color(std::int32_t row, std::int32_t column, std::uint32_t /*frame*/) {
        return SkyColor(row, column);
    }
};

struct GroundBand {
    static constexpr std::int32_t FirstRow = HorizonRow;
    static constexpr std::int32_t EndRow = FrameHeight;
    static constexpr std::uint32_t FramePhases = 16;  // only the frame's low four bits matter
    static constexpr Rgb Color(std::int32_t row, std::int32_t column, std::uint32_t frame) {
        return GroundColor(row, column, frame);
    }
};

}  // namespace scene
