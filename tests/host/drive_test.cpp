// The drive host: what it records decodes back to DrawFrame's own bytes, and
// every kind of bad input ends with one line, a non-zero status and no file.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/host/run_program.h"
#include "tests/loaded_scene.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;

class DriveTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/drive-test-XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(folder_); }

    static ProgramResult Drive(std::vector<std::string> arguments, Stdout stdout_mode = Stdout::Capture) {
        arguments.insert(arguments.begin(), DRIVE_PATH);
        return RunProgram(arguments, stdout_mode);
    }

    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

    std::vector<std::string> FolderContents() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder_)) names.push_back(entry.path().filename().string());
        return names;
    }

    fs::path folder_;
};

// The frames a fresh module draws for frame counters 0..count-1 and the given steering.
std::vector<Picture> Expected(std::uint32_t count, const std::vector<std::int32_t>& steering) {
    LoadedScene scene;
    std::vector<Picture> pictures;
    for (std::uint32_t call = 0; call < count; ++call) pictures.push_back(scene.Draw(call, steering[call % steering.size()]));
    return pictures;
}

// Shrinks a picture enlarged by `scale`, checking every block is one colour.
Picture Shrink(const std::uint8_t* rgb, int scale) {
    Picture picture{};
    const int width = FrameWidth * scale;
    for (int y = 0; y < FrameHeight * scale; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* source = rgb + 3 * (static_cast<std::ptrdiff_t>(y) * width + x);
            std::uint8_t* target = picture.data() + 3 * ((y / scale) * FrameWidth + x / scale);
            if (y % scale == 0 && x % scale == 0) {
                std::copy_n(source, 3, target);
            } else if (!std::equal(source, source + 3, target)) {
                ADD_FAILURE() << "block at row " << y / scale << " column " << x / scale << " is not one colour";
                return picture;
            }
        }
    }
    return picture;
}

Picture ReadPng(const std::string& path, int scale) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    EXPECT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0) << image.message;
    EXPECT_EQ(image.width, static_cast<png_uint_32>(FrameWidth * scale));
    EXPECT_EQ(image.height, static_cast<png_uint_32>(FrameHeight * scale));
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
    EXPECT_NE(png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr), 0) << image.message;
    return Shrink(rgb.data(), scale);
}

struct Gif {
    std::vector<Picture> frames;
    std::vector<int> delays_cs;
    bool loops = false;
};

Gif ReadGif(const std::string& path, int scale) {
    int error = 0;
    GifFileType* file = DGifOpenFileName(path.c_str(), &error);
    EXPECT_NE(file, nullptr) << GifErrorString(error);
    if (file == nullptr) return {};
    EXPECT_EQ(DGifSlurp(file), GIF_OK);
    Gif gif;
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& saved = file->SavedImages[i];
        const ColorMapObject* map = saved.ImageDesc.ColorMap != nullptr ? saved.ImageDesc.ColorMap : file->SColorMap;
        std::vector<std::uint8_t> rgb;
        const int pixels = saved.ImageDesc.Width * saved.ImageDesc.Height;
        EXPECT_EQ(saved.ImageDesc.Width, FrameWidth * scale);
        for (int p = 0; p < pixels; ++p) {
            const GifColorType color = map->Colors[saved.RasterBits[p]];
            rgb.insert(rgb.end(), {color.Red, color.Green, color.Blue});
        }
        gif.frames.push_back(Shrink(rgb.data(), scale));
        GraphicsControlBlock timing{};
        DGifSavedExtensionToGCB(file, i, &timing);
        gif.delays_cs.push_back(timing.DelayTime);
        for (int e = 0; e < saved.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = saved.ExtensionBlocks[e];
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::string(reinterpret_cast<char*>(block.Bytes), 11) == "NETSCAPE2.0") {
                gif.loops = true;
            }
        }
    }
    DGifCloseFile(file, &error);
    return gif;
}

TEST_F(DriveTest, PngIsTheFrameAtScaleOneAndThree) {
    for (const int scale : {1, 3}) {
        const std::string out = Path("frame" + std::to_string(scale) + ".png");
        const ProgramResult result = Drive({"png", out, "--frame", "21", "--steer", "-4", "--scale", std::to_string(scale)});
        ASSERT_EQ(result.status, 0) << result.err;
        LoadedScene scene;
        EXPECT_EQ(ReadPng(out, scale), scene.Draw(21, -4)) << "scale " << scale;
    }
}

TEST_F(DriveTest, GifFramesAreTheFramesAndLoop) {
    struct Case {
        int scale;
        std::string frames;
        std::string pattern;
        std::vector<std::int32_t> steering;
    };
    for (const Case& c : {Case{1, "40", "3,-1,0", {3, -1, 0}}, Case{3, "6", "-5", {-5}}}) {
        const std::string out = Path("drive.gif");
        const ProgramResult result =
            Drive({"gif", out, "--frames", c.frames, "--steer", c.pattern, "--scale", std::to_string(c.scale), "--fps", "25"});
        ASSERT_EQ(result.status, 0) << result.err;
        const Gif gif = ReadGif(out, c.scale);
        const std::vector<Picture> expected = Expected(static_cast<std::uint32_t>(std::stoul(c.frames)), c.steering);
        ASSERT_EQ(gif.frames.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(gif.frames[i], expected[i]) << "frame " << i;
        EXPECT_TRUE(gif.loops);
        EXPECT_TRUE(std::all_of(gif.delays_cs.begin(), gif.delays_cs.end(), [](int d) { return d == 4; }));
    }
}

TEST_F(DriveTest, RawStreamIsTheFramesBackToBack) {
    const ProgramResult result = Drive({"raw", "--frames", "70", "--steer", "weave"});
    ASSERT_EQ(result.status, 0) << result.err;
    ASSERT_EQ(result.out.size(), 70u * FrameBytes);
    // weave: right for 12 frames, straight for 6, left for 24, straight for 6, right for 12.
    std::vector<std::int32_t> weave;
    for (int i = 0; i < 60; ++i) weave.push_back(i < 12 ? 1 : i < 18 ? 0 : i < 42 ? -1 : i < 48 ? 0 : 1);
    const std::vector<Picture> expected = Expected(70, weave);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_TRUE(std::equal(expected[i].begin(), expected[i].end(),
                               reinterpret_cast<const std::uint8_t*>(result.out.data()) + i * FrameBytes))
            << "frame " << i;
    }
    EXPECT_EQ(result.err, "");
}

TEST_F(DriveTest, SameArgumentsGiveTheSameBytes) {
    const ProgramResult first = Drive({"raw", "--frames", "3", "--steer", "7"});
    const ProgramResult second = Drive({"raw", "--frames", "3", "--steer", "7"});
    EXPECT_EQ(first.out, second.out);
}

struct BadInput {
    std::vector<std::string> arguments;  // "OUT" stands for a file in the test's folder
    std::string message;                 // part of the one-line error
    Stdout stdout_mode = Stdout::Capture;
};

TEST_F(DriveTest, BadInputFailsWithOneLineAndLeavesNoFile) {
    const std::string not_a_folder = Path("plain-file");
    const BadInput cases[] = {
        {{"--module", "/nonexistent/libscene.so", "png", "OUT"}, "cannot load module '/nonexistent/libscene.so'"},
        {{"--module", NOT_A_RENDERER_PATH, "gif", "OUT"}, "has no DrawFrame"},
        {{"--module", NOISY_MODULE_PATH, "gif", "OUT", "--frames", "2"}, "frame 0 has 15360 colours"},
        {{"png", Path("missing/frame.png")}, "folder '" + Path("missing") + "' does not exist"},
        {{"png", not_a_folder + "/frame.png"}, "Not a directory"},
        {{"png", "OUT", "--frame", "abc"}, "--frame"},
        {{"png", "OUT", "--frame", "-1"}, "--frame"},
        {{"png", "OUT", "--frame", "4294967296"}, "--frame"},
        {{"png", "OUT", "--steer", "2147483648"}, "--steer"},
        {{"png", "OUT", "--scale", "0"}, "--scale"},
        {{"png", "OUT", "--scale", "33"}, "--scale"},
        {{"png", "OUT", "--scale", "two"}, "--scale"},
        {{"gif", "OUT", "--frames", "-1"}, "--frames"},
        {{"gif", "OUT", "--frames", "0"}, "--frames"},
        {{"gif", "OUT", "--fps", "0"}, "--fps"},
        {{"gif", "OUT", "--steer", "zigzag"}, "unknown steering pattern 'zigzag'"},
        {{"gif", "OUT", "--steer", "1,,2"}, "unknown steering pattern '1,,2'"},
        {{"gif", "OUT", "--steer", "99999999999"}, "outside the 32-bit range"},
        {{"raw", "--frames", "2"}, "standard output is closed", Stdout::Closed},
        {{"png"}, "FILE is required"},
        {{"play"}, "play needs a terminal on standard input and output"},
        {{"fly"}, "subcommand"},
    };
    for (const BadInput& c : cases) {
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        { std::ofstream(not_a_folder) << "x"; }
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments) {
            if (argument == "OUT") argument = Path("out.file");
        }
        const ProgramResult result = Drive(arguments, c.stdout_mode);
        EXPECT_NE(result.status, 0) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << "expected '" << c.message << "' in: " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.err.rfind("drive: ", 0), 0u) << result.err;
        EXPECT_EQ(FolderContents(), std::vector<std::string>{"plain-file"}) << c.message;
    }
}

TEST_F(DriveTest, WindowWithoutADisplayFailsWithOneLine) {
    const ProgramResult result = RunProgram({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY",
                                             "SDL_VIDEODRIVER=x11", DRIVE_PATH, "window"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("drive: no display available", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

}  // namespace
}  // namespace scene_test
