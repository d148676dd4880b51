// A GIF as Pillow decodes it (tests/host/gif_frames.py): what a viewer of
// the recordings would see, not what giflib, which wrote it, reads back.
#pragma once

#include <string>
#include <vector>

#include "tests/loaded_scene.h"

namespace scene_test {

struct DecodedGif {
    int width = 0;
    int height = 0;
    std::vector<int> delays_cs;  // hundredths of a second
    std::vector<Picture> frames;  // when 160 x 96
};

// Fails the test (and returns what it has) when Pillow cannot decode it.
DecodedGif DecodeWithPillow(const std::string& path);

// The delays the players' true timing gives `count` frames at 30 fps: 3, 4, 3, ...
std::vector<int> TrueDelaysAt30(std::size_t count);

}  // namespace scene_test
