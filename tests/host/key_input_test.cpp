// Keys from a raw terminal: arrows in both encodings and with modifiers,
// letters, whole escape sequences that mean nothing here, and the ways to quit.
#include <gtest/gtest.h>

#include "host/terminal/key_input.h"

namespace {

struct KeyCase {
    std::string bytes;
    int steer;
    bool quit;
    bool suspend = false;
};

TEST(KeyInput, ParsesSteeringAndQuitting) {
    const KeyCase cases[] = {
        {"", 0, false},
        {"\x1b[D", -1, false},
        {"\x1b[C", 1, false},
        {"\x1bOD\x1bOD", -2, false},
        {"\x1b[D\x1b[C", 0, false},
        {"aad", -1, false},
        {"D", 1, false},
        {"\x1b[A\x1b[B", 0, false},  // up and down do nothing
        {"q", 0, true},
        {"\x03", 0, true},
        {"\x1b", 0, true},  // Esc on its own
        {"\x1b\x1b", 0, true},    // Esc twice
        {"\x1b\x1b[D", -1, false},  // Alt-Left in rxvt: Esc before the arrow's sequence
        {"\x1b[Dq", -1, true},
        {"x", 0, false},
        {"\x1a", 0, false, true},  // Ctrl-Z
        // Arrows with modifiers are still arrows.
        {"\x1b[1;5D", -1, false},  // Ctrl-Left
        {"\x1b[1;2C", 1, false},   // Shift-Right
        {"\x1b[1;3D", -1, false},  // Alt-Left
        {"\x1bO5D", -1, false},    // Ctrl-Left, SS3 form
        {"\x1bOd", -1, false},     // Ctrl-Left in rxvt
        {"\x1bOc", 1, false},      // Ctrl-Right in rxvt
        {"\x1b[d", -1, false},     // Shift-Left in rxvt
        {"\x1b[c", 1, false},      // Shift-Right in rxvt
        // Whole sequences that mean nothing here: never letters, never quit.
        {"\x1b[1;2Q", 0, false},    // Shift-F2
        {"\x1bOQ", 0, false},       // F2
        {"\x1b[15;5~", 0, false},   // Ctrl-F5
        {"\x1b[3~", 0, false},      // Delete
        {"\x1b[[A", 0, false},      // F1 on the Linux console
        {"\x1b[<0;12;4M", 0, false},  // a mouse report
        {"\x1b[M q!", 0, false},   // an X10 mouse report: three raw bytes after M
        {"\x1b[M a!", 0, false},
        {"\x1b[?1;2c", 0, false},   // the terminal answering who it is
        {"\x1bq", 0, false},        // Alt-q
        {"\x1b" "d", 0, false},     // Alt-d
    };
    for (const KeyCase& c : cases) {
        const drive::KeyPresses keys = drive::ParseKeys(c.bytes);
        EXPECT_EQ(keys.steer, c.steer) << testing::PrintToString(c.bytes);
        EXPECT_EQ(keys.quit, c.quit) << testing::PrintToString(c.bytes);
        EXPECT_EQ(keys.suspend, c.suspend) << testing::PrintToString(c.bytes);
    }
}

// Space and P pause, R records, from the players' table; each press counts,
// so two in one frame undo each other. Sequences ending in those letters are
// other keys.
TEST(KeyInput, SpaceAndPPauseAndRRecords) {
    struct Case {
        std::string bytes;
        int pauses;
        int records;
    };
    const Case cases[] = {
        {" ", 1, 0},        {"p", 1, 0},         {"P", 1, 0},      {"r", 0, 1},     {"R", 0, 1},
        {"p r", 2, 1},      {"\x1b[P", 0, 0},    // F1 in xterm: Esc [ P
        {"\x1bOP", 0, 0},   {"\x1bOR", 0, 0},    // F1 and F3, SS3 form
        {"\x1bp", 0, 0},    {"\x1br", 0, 0},     // Alt-p, Alt-r
        {"\x10\x12", 0, 0},  // Ctrl-P, Ctrl-R
    };
    for (const Case& c : cases) {
        const drive::KeyPresses keys = drive::ParseKeys(c.bytes);
        EXPECT_EQ(keys.pauses, c.pauses) << testing::PrintToString(c.bytes);
        EXPECT_EQ(keys.records, c.records) << testing::PrintToString(c.bytes);
        EXPECT_FALSE(keys.quit) << testing::PrintToString(c.bytes);
    }
}

TEST(KeyInput, ASequenceSplitAcrossReadsIsReadWhole) {
    drive::KeyReader reader;
    drive::KeyPresses keys = reader.Feed("\x1b[1;5");
    EXPECT_EQ(keys.steer, 0);
    EXPECT_TRUE(reader.Holding());
    keys = reader.Feed("Dd");  // Ctrl-Left's last byte, then d
    EXPECT_EQ(keys.steer, 0) << "left and right, not D read as right";
    EXPECT_FALSE(keys.quit);

    keys = reader.Feed("\x1b[M q");  // an X10 mouse report cut short
    EXPECT_FALSE(keys.quit);
    keys = reader.Feed("!a");
    EXPECT_EQ(keys.steer, -1) << "the report's last byte, then a";
    EXPECT_FALSE(keys.quit);

    keys = reader.Feed("\x1b");
    EXPECT_FALSE(keys.quit) << "an Esc might begin a sequence";
    EXPECT_TRUE(reader.Flush().quit) << "and quits once nothing follows";
}

}  // namespace
