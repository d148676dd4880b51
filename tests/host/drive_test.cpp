// The drive host: what it records decodes back to DrawFrame's own bytes,
// numbers read the same everywhere, and every kind of bad input ends with one
// line, the conventional status and no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/drive_fixture.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;

// The pixels are compared with a frame drawn directly through the module, so the PNG writer has no
// reference image to fall out of date. Scale 1 covers the plain case, and scale 3 covers
// enlargement, which ReadPng undoes while checking the blocks. The steering is negative on
// purpose: "-4" has to be read as the value of --steer and not as an option of its own.
TEST_F(DriveTest, PngIsTheFrameAtScaleOneAndThree) {
    for (const int scale : {1, 3}) {
        const std::string out = Path("frame" + std::to_string(scale) + ".png");
        const ProgramResult result = Drive({"png", out, "--frame", "21", "--steer", "-4", "--scale", std::to_string(scale)});
        ASSERT_EQ(result.status, 0) << result.err;
        // A new scene for each pass, so nothing drawn in the previous pass can affect the expected
        // picture.
        LoadedScene scene;
        EXPECT_EQ(ReadPng(out, scale), scene.Draw(21, -4)) << "scale " << scale;
    }
}

TEST_F(DriveTest, GifFramesAreTheFramesAndLoop) {
    // GIF delays are whole hundredths of a second. At 25 fps each is exactly 100 / 25 = 4. At 30
    // fps a frame lasts 3.33, so the frame ends at 3.33, 6.67 and 10 round to 3, 7 and 10, giving
    // delays of 3, 4 and 3 with no drift.
    struct Case {
        int scale;
        std::string frames;
        std::string pattern;
        std::vector<std::int32_t> steering;
        std::string fps;
        std::vector<int> delays_cs;  // the first ones; 30 fps needs 3, 4, 3 for 1/10 s
    };
    // In both cases the steering list is shorter than the recording, so frames past the end of the
    // pattern are compared too.
    for (const Case& c : {Case{1, "40", "3,-1,0", {3, -1, 0}, "25", {4, 4, 4, 4, 4, 4}},
                          Case{3, "6", "-5", {-5}, "30", {3, 4, 3, 3, 4, 3}}}) {
        // Both passes use the same name, so the second recording also has to replace the first one
        // completely.
        const std::string out = Path("drive.gif");
        const ProgramResult result = Drive(
            {"gif", out, "--frames", c.frames, "--steer", c.pattern, "--scale", std::to_string(c.scale), "--fps", c.fps});
        ASSERT_EQ(result.status, 0) << result.err;
        const Gif gif = ReadGif(out, c.scale);
        const std::vector<Picture> expected = Expected(static_cast<std::uint32_t>(std::stoul(c.frames)), c.steering);
        // This must stop the test on a mismatch, because the loop below indexes gif.frames by the
        // expected count.
        ASSERT_EQ(gif.frames.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(gif.frames[i], expected[i]) << "frame " << i;
        EXPECT_TRUE(gif.loops);
        // Six delays are compared, so no case may record fewer than six frames; the second records
        // exactly that many.
        EXPECT_EQ(std::vector<int>(gif.delays_cs.begin(), gif.delays_cs.begin() + 6), c.delays_cs);
    }
}

TEST_F(DriveTest, RawStreamIsTheFramesBackToBack) {
    const ProgramResult result = Drive({"raw", "--frames", "70", "--steer", "weave"});
    ASSERT_EQ(result.status, 0) << result.err;
    // The exact size shows that no header, separator or trailer surrounds the frames, and it keeps
    // the pointer arithmetic below inside the output.
    ASSERT_EQ(result.out.size(), 70u * FrameBytes);
    // weave: right for 12 frames, straight for 6, left for 24, straight for 6, right for 12.
    std::vector<std::int32_t> weave;
    // One period is 12 + 6 + 24 + 6 + 12 = 60 frames. For example, frame 17 is straight, 18 to 41
    // go left and 42 is straight again. Recording 70 frames runs ten past the end of the period.
    for (int i = 0; i < 60; ++i) weave.push_back(i < 12 ? 1 : i < 18 ? 0 : i < 42 ? -1 : i < 48 ? 0 : 1);
    const std::vector<Picture> expected = Expected(70, weave);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The captured output is a string of char, which may be signed, so it is viewed as
        // unsigned bytes before being compared with pixels.
        EXPECT_TRUE(std::equal(expected[i].begin(), expected[i].end(),
                               reinterpret_cast<const std::uint8_t*>(result.out.data()) + i * FrameBytes))
            << "frame " << i;
    }
    EXPECT_EQ(result.err, "");
}

TEST_F(DriveTest, SameArgumentsGiveTheSameBytes) {
    // Two separate processes, so anything that differs from run to run, such as the time or an
    // address, would show if it reached the pixels.
    const ProgramResult first = Drive({"raw", "--frames", "3", "--steer", "7"});
    const ProgramResult second = Drive({"raw", "--frames", "3", "--steer", "7"});
    EXPECT_EQ(first.out, second.out);
}

TEST_F(DriveTest, NumbersAreDecimalWithLeadingZeros) {
    // Read as octal, 010 would be 8, so the checks below tell the two readings apart: frame 10 and
    // steering -10 are expected.
    ASSERT_EQ(Drive({"png", Path("f.png"), "--frame", "010", "--steer", "-010", "--scale", "02"}).status, 0);
    EXPECT_EQ(ReadPng(Path("f.png"), 2), LoadedScene().Draw(10, -10));
    const ProgramResult raw = Drive({"raw", "--frames", "010", "--steer", "010"});
    ASSERT_EQ(raw.status, 0) << raw.err;
    EXPECT_EQ(raw.out.size(), 10u * FrameBytes);
    // The last of the ten frames is enough here, since it depends on both numbers. The cast
    // matters where char is signed: a byte of 200 would otherwise compare as -56. The vector from
    // Expected is a temporary, but it lives until the end of this whole expression, so the
    // iterator into it stays valid.
    EXPECT_TRUE(std::equal(raw.out.end() - FrameBytes, raw.out.end(), Expected(10, {10}).back().begin(),
                           [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }));
}

TEST_F(DriveTest, CommandLineWithoutACommandShowsUsageAndVersion) {
    const ProgramResult bare = Drive({});
    EXPECT_EQ(bare.status, 2);
    EXPECT_NE(bare.err.find("Usage: drive"), std::string::npos) << bare.err;
    EXPECT_NE(bare.err.find("window"), std::string::npos) << "lists the commands: " << bare.err;
    const ProgramResult version = Drive({"--version"});
    EXPECT_EQ(version.status, 0);
    // rfind with position 0 matches only at the very start, so this is a prefix test. Only the
    // major version is fixed; the rest may change freely.
    EXPECT_EQ(version.out.rfind("drive 1.", 0), 0u) << version.out;
}

struct BadInput {
    std::vector<std::string> arguments;  // "OUT" stands for a file in the test's folder
    int status;                          // 2 for bad arguments, 1 for the rest
    std::string message;                 // part of the one-line error
    // Has a default so that only the rows needing a closed standard output have to name it.
    Stdout stdout_mode = Stdout::Capture;
};

TEST_F(DriveTest, BadInputFailsWithOneLineAndLeavesNoFile) {
    // Serves twice: as a path component that is not a folder, and as the one entry that must
    // remain after each case.
    const std::string not_a_folder = Path("plain-file");
    // Several numbers lie just past a limit: 4294967296 is 2^32, 2147483648 is 2^31, and 51
    // follows the highest frame rate. Rows with two faults fix which is reported: with "--module
    // x.so fly", the unknown command wins with status 2, so the module's absence must not be
    // reported first.
    const BadInput cases[] = {
        {{"--module", "/nonexistent/libscene.so", "png", "OUT"}, 1, "cannot load module '/nonexistent/libscene.so'"},
        {{"--module", NOT_A_RENDERER_PATH, "gif", "OUT"}, 1, "has no DrawFrame"},
        {{"--module", NOISY_MODULE_PATH, "gif", "OUT", "--frames", "2"}, 1, "frame 0 has 15360 colours"},
        {{"png", Path("missing/frame.png")}, 1, "folder '" + Path("missing") + "' does not exist"},
        {{"png", not_a_folder + "/frame.png"}, 1, "Not a directory"},
        {{"png", "OUT", "--frame", "abc"}, 2, "--frame"},
        {{"png", "OUT", "--frame", ""}, 2, "--frame: '' is not a decimal whole number"},
        {{"png", "OUT", "--frame", "0x10"}, 2, "--frame: '0x10' is not a decimal"},
        {{"png", "OUT", "--frame", "-1"}, 2, "--frame"},
        {{"png", "OUT", "--frame", "4294967296"}, 2, "--frame: 4294967296 is out of range: 0 to 4294967295"},
        {{"png", "OUT", "--steer", "2147483648"}, 2, "--steer"},
        {{"png", "OUT", "--scale", "0"}, 2, "--scale"},
        {{"png", "OUT", "--scale", "33"}, 2, "--scale"},
        {{"png", "OUT", "--scale", "two"}, 2, "--scale"},
        {{"gif", "OUT", "--frames", "-1"}, 2, "--frames"},
        {{"gif", "OUT", "--frames", "0"}, 2, "--frames"},
        {{"gif", "OUT", "--frames", ""}, 2, "--frames"},
        {{"gif", "OUT", "--fps", "0"}, 2, "--fps"},
        {{"gif", "OUT", "--fps", "51"}, 2, "--fps: 51 is out of range: 1 to 50"},  // viewers would slow it to 10
        {{"gif", "OUT", "--steer", "zigzag"}, 2, "unknown steering pattern 'zigzag'"},
        {{"gif", "OUT", "--steer", "1,,2"}, 2, "unknown steering pattern '1,,2'"},
        {{"raw", "--steer", "99999999999"}, 2, "outside the 32-bit range"},
        {{"raw", "--frames", "2"}, 1, "standard output is closed", Stdout::Closed},
        {{"png", "-"}, 1, "standard output is closed", Stdout::Closed},
        {{"png"}, 2, "png needs the output FILE"},
        // The command line's faults, in drive's words, naming what was wrong.
        {{"--bogus"}, 2, "unknown option '--bogus'; drive --help"},
        {{"png", "OUT", "--bogus"}, 2, "unknown option '--bogus'; drive png --help"},
        {{"--module"}, 2, "--module needs a value (PATH)"},
        {{"gif", "OUT", "--fps"}, 2, "--fps needs a value (R)"},
        {{"png", "OUT", "extra", "--module"}, 2, "unexpected argument 'extra' for drive png"},
        {{"png", "OUT", "gif", "OUT"}, 2, "one command at a time: 'gif' after drive png"},
        {{"png", "OUT", "--module", "x.so"}, 2, "--module goes before the command"},
        {{"play"}, 1, "play needs a terminal on standard input and output"},
        {{"fly"}, 2, "unknown command 'fly'"},
        {{"--module", "x.so", "fly", "OUT"}, 2, "unknown command 'fly'"},
        {{"--module", "", "png", "OUT"}, 2, "--module: an empty path names no module"},
    };
    for (const BadInput& c : cases) {
        // Each case starts from an empty folder, so a file left by one cannot be blamed on the
        // next.
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        { std::ofstream(not_a_folder) << "x"; }
        std::vector<std::string> arguments = c.arguments;
        for (std::string& argument : arguments) {
            // Only an argument that is exactly OUT is replaced; rows needing other paths build
            // them with Path themselves.
            if (argument == "OUT") argument = Path("out.file");
        }
        RunOptions options;
        options.stdout_mode = c.stdout_mode;
        const ProgramResult result = Drive(arguments, options);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << "expected '" << c.message << "' in: " << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        EXPECT_EQ(result.err.rfind("drive: ", 0), 0u) << result.err;
        // The search is case-sensitive: "Value " with a capital is forbidden, while drive's own
        // "needs a value" is allowed.
        for (const char* parser_words : {"required", "Could not convert", "not expected", "INT", "Value "}) {
            EXPECT_EQ(result.err.find(parser_words), std::string::npos) << "the parser's words: " << result.err;
        }
        // Comparing the whole listing catches a leftover temporary file under any name, as well as
        // the target itself.
        EXPECT_EQ(FolderContents(), std::vector<std::string>{"plain-file"}) << c.message;
    }
}

TEST_F(DriveTest, AClosedPipeEndsTheOutputQuietly) {
    // 100000 frames are far more than the 1000 bytes head reads, so drive is still writing when
    // the pipe closes. Both ways of streaming are covered: raw, and gif with "-" as its file.
    for (const std::string command : {"raw --frames 100000", "gif - --frames 100000"}) {
        // As in a shell pipeline: the reader takes what it wants and goes.
        const ProgramResult result =
            RunProgram({"/bin/bash", "-c", "set -o pipefail; \"$0\" " + command + " | head -c 1000 > /dev/null",
                        DRIVE_PATH},
                       Within(std::chrono::seconds(20)));
        // Bash reports a program ended by a signal as 128 plus its number, here 141. Without
        // pipefail the status would be that of head, which succeeds.
        EXPECT_EQ(result.status, 128 + SIGPIPE) << command;
        EXPECT_EQ(result.err, "") << command;
    }
}

TEST_F(DriveTest, WindowWithoutADisplayFailsWithOneLine) {
    // No display and no driver chosen: SDL would fall back to a stand-in
    // that shows nothing, and the player would run unseen for ever.
    const ProgramResult result =
        RunProgram({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER", DRIVE_PATH, "window"},
                   Within(std::chrono::seconds(10)));
    // env replaces itself with drive, so this is drive's own status.
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err.rfind("drive: no display available", 0), 0u) << result.err;
    EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
}

}  // namespace
}  // namespace scene_test
