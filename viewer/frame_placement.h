// Where the frame goes in a window: enlarged by the largest whole number that
// fits (at least 1), centred, the rest left for black bars.
#pragma once

#include <algorithm>

#include "scene/scene.h"

namespace viewer {

struct FramePlacement {
    int scale;
    int left;
    int top;
    int Width() const { return FrameWidth * scale; }
    int Height() const { return FrameHeight * scale; }
};

inline FramePlacement PlaceFrame(int client_width, int client_height) {
    const int scale = std::max(1, std::min(client_width / FrameWidth, client_height / FrameHeight));
    return {scale, (client_width - FrameWidth * scale) / 2, (client_height - FrameHeight * scale) / 2};
}

}  // namespace viewer
