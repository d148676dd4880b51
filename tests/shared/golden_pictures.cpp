/*
 * Replays a list of drawing calls and compares the picture at the end of each entry with a raw RGB
 * file. ReadList turns the text into entries, ReadFrame fetches the expected bytes, and Report
 * writes two PNG files and a message for a mismatch. Problems gather in one vector of strings, so
 * a bad entry does not stop the ones after it. The drawing module keeps the car's position between
 * calls, so the entries depend on their order in the list.
 */
#include "tests/shared/golden_pictures.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "scene/scene.h"
#include "tests/shared/png_writer.h"

namespace golden {
namespace {

struct Line {
    std::uint32_t first_frame = 0;
    std::uint32_t calls = 0;
    std::int32_t steer = 0;
    std::string name;
};

// Reads four fields separated by white space, skipping empty lines and those starting with #. A
// malformed line is reported and passed over; an unreadable file gives one problem and no entries.
std::vector<Line> ReadList(const std::string& path, std::vector<std::string>& problems) {
    std::ifstream file(path);
    if (!file) problems.push_back("cannot read the list of golden pictures '" + path + "'");
    std::vector<Line> lines;
    std::string text;
    while (std::getline(file, text)) {
        if (text.empty() || text[0] == '#') continue;
        std::istringstream fields(text);
        Line line;
        long long steer = 0;
        if (!(fields >> line.first_frame >> line.calls >> steer >> line.name)) {
            problems.push_back("a line of '" + path + "' is not first-frame calls steer name: " + text);
            continue;
        }
        line.steer = static_cast<std::int32_t>(steer);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::uint8_t> ReadFrame(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // Asks for one byte more than a frame, so a file that is too long ends up with a size other
    // than FrameBytes and cannot pass as a match. A missing file gives an empty vector.
    std::vector<std::uint8_t> bytes(FrameBytes + 1);
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(file.gcount()));
    return bytes;
}

std::string Hex(const std::uint8_t* rgb) {
    // Exactly room for #, six digits and the terminator.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgb[0], rgb[1], rgb[2]);
    return text;
}

// Leaves the actual and the diff picture, and says where they differ first.
std::string Report(const std::string& name, std::uint32_t frame, const std::vector<std::uint8_t>& expected,
                   const std::uint8_t* actual, const std::string& results) {
    const std::string actual_png = results + "/" + name + "-actual.png";
    const std::string diff_png = results + "/" + name + "-diff.png";
    std::vector<std::uint8_t> diff(FrameBytes);
    std::string first;
    for (std::uint32_t pixel = 0; pixel < FrameWidth * FrameHeight; ++pixel) {
        const std::uint8_t* got = actual + 3 * pixel;
        std::uint8_t* shown = diff.data() + 3 * pixel;
        // The size is tested first, which keeps a short or missing golden from being indexed.
        // Without a full golden no pixel counts as the same, and the diff is red throughout.
        const bool same = expected.size() == FrameBytes &&
                          got[0] == expected[3 * pixel] && got[1] == expected[3 * pixel + 1] && got[2] == expected[3 * pixel + 2];
        if (same) {
            // Dims to a quarter: a channel of 200 becomes 50.
            for (int channel = 0; channel < 3; ++channel) shown[channel] = static_cast<std::uint8_t>(got[channel] / 4);
            continue;
        }
        shown[0] = 0xFF;
        shown[1] = shown[2] = 0;
        if (first.empty() && expected.size() == FrameBytes) {
            first = "first differing pixel at row " + std::to_string(pixel / FrameWidth) + ", column " +
                    std::to_string(pixel % FrameWidth) + " (golden " + Hex(expected.data() + 3 * pixel) + ", drawn " +
                    Hex(got) + ")";
        }
    }
    if (expected.size() != FrameBytes) first = "no golden picture yet (tests/golden/" + name + ".png)";
    // The diff is tried only after the actual picture was written.
    const bool written = test_pictures::WritePng(actual_png, FrameWidth, FrameHeight, actual) &&
                         test_pictures::WritePng(diff_png, FrameWidth, FrameHeight, diff.data());
    return "golden picture " + name + " (frame " + std::to_string(frame) + "): " + first + "; " +
           (written ? "see " + actual_png + " and " + diff_png : "and the pictures cannot be written to " + results);
}

}  // namespace

std::vector<std::string> CheckGoldenPictures(const Paths& paths, const DrawFn& draw) {
    std::vector<std::string> problems;
    std::vector<std::uint8_t> pixels(FrameBytes);
    for (const Line& line : ReadList(paths.list, problems)) {
        // An entry with first frame 10, 3 calls and steer -1 draws frames 10, 11 and 12 into the
        // same buffer. Only frame 12 is compared, and 10 + 3 - 1 is the number reported.
        for (std::uint32_t call = 0; call < line.calls; ++call) draw(pixels.data(), line.first_frame + call, line.steer);
        const std::vector<std::uint8_t> expected = ReadFrame(paths.raw + "/" + line.name + ".rgb");
        // The size test must come before std::equal, which would read past `pixels` if the file
        // were longer than a frame.
        if (expected.size() == FrameBytes && std::equal(expected.begin(), expected.end(), pixels.begin())) continue;
        problems.push_back(Report(line.name, line.first_frame + line.calls - 1, expected, pixels.data(), paths.results));
    }
    return problems;
}

}  // namespace golden
