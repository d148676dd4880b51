// Standard descriptors the caller closed: drive fills them with /dev/null for
// its own sake, but a target naming one of them is still refused as closed,
// never written into /dev/null as if it had been given.
#include <string>

#include "tests/host/drive_fixture.h"

namespace scene_test {
namespace {

TEST_F(DriveTest, ATargetNamingAClosedStandardDescriptorIsRefused) {
    struct Case {
        std::string closing;  // the shell's redirection
        std::string target;
        std::string message;  // empty when standard error is the one closed
    };
    const Case cases[] = {
        {">&-", "/dev/stdout", "cannot write '/dev/stdout': descriptor 1 is not open"},
        {">&-", "/dev/fd/1", "cannot write '/dev/fd/1': descriptor 1 is not open"},
        {"<&-", "/dev/fd/0", "cannot write '/dev/fd/0': descriptor 0 is not open"},
        {"2>&-", "/dev/stderr", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target + " " + c.closing);
        const ProgramResult result =
            RunProgram({"/bin/sh", "-c", "\"$0\" png \"$1\" " + c.closing, DRIVE_PATH, c.target});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err, c.message.empty() ? "" : "drive: " + c.message + "\n");
        EXPECT_EQ(result.out, "");
    }
}

}  // namespace
}  // namespace scene_test
