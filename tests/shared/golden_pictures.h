// The golden pictures: a few frames kept as PNG files in tests/golden, the
// reference from outside the code that every build is held to. The build
// decodes them into raw frames on the build machine, so that targets without
// a PNG library (cross builds, Windows) compare plain bytes.
//
// On a mismatch the actual picture and a diff picture (differing pixels red,
// the rest dimmed) are left in the build folder as <golden>-actual.png and
// <golden>-diff.png, and the message names the first differing pixel.
// scripts/update-golden-pictures.sh makes an intended change the new golden.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace golden {

using DrawFn = std::function<void(std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer)>;

struct Paths {
    std::string list;     // tests/golden/goldens.txt
    std::string raw;      // folder of <golden>.rgb, decoded by the build
    std::string results;  // folder in the build for the pictures of a failure
};

// Makes the list's calls in order with `draw`, on a freshly loaded module,
// and compares the picture after each golden's last call with the golden.
// Returns one line per golden that differs, or a problem with the files;
// empty when every picture matches.
std::vector<std::string> CheckGoldenPictures(const Paths& paths, const DrawFn& draw);

}  // namespace golden
