// Keys from a raw terminal: arrows in both encodings, letters, and the ways to quit.
#include <gtest/gtest.h>

#include "host/key_input.h"

namespace {

struct KeyCase {
    std::string bytes;
    int steer;
    bool quit;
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
        {"\x1b", 0, true},           // Esc on its own
        {"\x1b[Dq", -1, true},
        {"x", 0, false},
    };
    for (const KeyCase& c : cases) {
        const drive::KeyPresses keys = drive::ParseKeys(c.bytes);
        EXPECT_EQ(keys.steer, c.steer) << testing::PrintToString(c.bytes);
        EXPECT_EQ(keys.quit, c.quit) << testing::PrintToString(c.bytes);
    }
}

}  // namespace
