// drive writes where the shell's redirection would, and no further: it
// follows links only as the kernel lets the shell follow them, adds to
// another process's open file as >> does, finds its own descriptors in a PID
// namespace, and never changes what a file carries (owner, group, mode, ACL,
// extended attributes, other names) by replacing it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "tests/host/drive_fixture.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uid_t Nobody = 65534;
const std::string PageStart = "<!doctype html>";

bool IsPage(const std::string& bytes) { return bytes.rfind(PageStart, 0) == 0 && bytes.ends_with("</html>\n"); }

// As `user` (root, or nobody with no other groups).
ProgramResult RunAs(uid_t user, std::vector<std::string> command) {
    if (user != 0) {
        command.insert(command.begin(), {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups"});
    }
    return RunProgram(command, Within(20s));
}

// drive as root or nobody, from a copy nobody can reach (the build tree may be
// under /root); `html` needs no module.
class OutputLikeShellTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
        fs::permissions(folder_, fs::perms(0755));
        fs::copy_file(DRIVE_PATH, Path("drive"));
        fs::permissions(Path("drive"), fs::perms(0755));
    }
    ProgramResult DriveHtml(uid_t user, const std::string& target) {
        return RunAs(user, {Path("drive"), "html", target});
    }
};

// Sets one of the kernel's fs.protected_* settings for the test's duration,
// putting back what it was.
class KernelSetting {
public:
    explicit KernelSetting(std::string name) : file_("/proc/sys/fs/" + name), before_(ReadFile(file_)) {}
    ~KernelSetting() {
        if (!before_.empty()) Set(before_);
    }
    bool Set(const std::string& value) {
        std::ofstream out(file_);
        out << value;
        out.flush();
        return out.good();
    }

private:
    std::string file_;
    std::string before_;
};

TEST_F(OutputLikeShellTest, ALinkIsFollowedExactlyWhereTheShellFollowsIt) {
    KernelSetting setting("protected_symlinks");
    if (!setting.Set("1")) GTEST_SKIP() << "cannot set fs.protected_symlinks (/proc/sys read-only?)";
    // nobody's link, in a folder anyone may add to (as /tmp), to root's file.
    fs::create_directory(Path("sticky"));
    fs::permissions(Path("sticky"), fs::perms::all | fs::perms::sticky_bit);
    const std::string link = Path("sticky/out.html");
    ASSERT_EQ(RunAs(Nobody, {"/bin/ln", "-s", Path("victim"), link}).status, 0);
    const struct {
        std::string protection;
        uid_t user;
        fs::perms victim_mode;
        bool shell_writes;
    } cases[] = {
        {"1", 0, fs::perms(0600), false},  // root may not follow another user's link in a sticky folder
        {"0", 0, fs::perms(0600), true},
        {"1", Nobody, fs::perms(0600), false},  // nobody's own link, but root's file
        {"1", Nobody, fs::perms(0666), true},
        {"0", Nobody, fs::perms(0666), true},
    };
    for (const auto& [protection, user, victim_mode, shell_writes] : cases) {
        SCOPED_TRACE("protected_symlinks " + protection + (user == 0 ? ", root" : ", nobody") + ", victim " +
                     std::to_string(static_cast<int>(victim_mode)));
        ASSERT_TRUE(setting.Set(protection));
        const auto reset_victim = [&, mode = victim_mode] {
            std::ofstream(Path("victim")) << "root's";
            fs::permissions(Path("victim"), mode);
        };
        reset_victim();
        const ProgramResult shell = RunAs(user, {"/bin/sh", "-c", "echo x > \"$0\"", link});
        ASSERT_EQ(shell.status == 0, shell_writes) << "the shell, as this test expects it: " << shell.err;
        reset_victim();
        const ProgramResult result = DriveHtml(user, link);
        if (shell_writes) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_TRUE(IsPage(ReadFile(Path("victim"))));
        } else {
            EXPECT_EQ(result.status, 1);
            EXPECT_EQ(result.err, "drive: cannot write '" + link + "': Permission denied\n");
            EXPECT_TRUE(ReadFile(Path("victim")) == "root's") << "the file the link points to is unchanged";
        }
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(link)));
    }
}

// Another user's file in a sticky folder anyone may write (as in /tmp):
// under fs.protected_regular even root's shell may not open it to write, and
// drive, which could replace it, leaves it alone too.
TEST_F(OutputLikeShellTest, AFileInAStickyFolderIsWrittenOnlyWhereTheShellWritesIt) {
    KernelSetting setting("protected_regular");
    if (!setting.Set("1")) GTEST_SKIP() << "cannot set fs.protected_regular (/proc/sys read-only?)";
    fs::permissions(folder_, fs::perms::all | fs::perms::sticky_bit);
    const std::string file = Path("nobody's.html");
    for (const std::string protection : {"1", "0"}) {
        SCOPED_TRACE("protected_regular " + protection);
        ASSERT_TRUE(setting.Set(protection));
        std::ofstream(file) << "nobody's";
        ASSERT_EQ(chown(file.c_str(), Nobody, Nobody), 0);
        fs::permissions(file, fs::perms(0666));
        const bool shell_writes = RunAs(0, {"/bin/sh", "-c", "echo x > \"$0\"", file}).status == 0;
        ASSERT_EQ(shell_writes, protection == "0");
        std::ofstream(file) << "nobody's";
        const ProgramResult result = DriveHtml(0, file);
        if (shell_writes) {
            EXPECT_EQ(result.status, 0) << result.err;
            EXPECT_TRUE(IsPage(ReadFile(file)));
        } else {
            EXPECT_EQ(result.err, "drive: cannot write '" + file + "': Permission denied\n");
            EXPECT_EQ(ReadFile(file), "nobody's");
        }
        struct stat status {};
        ASSERT_EQ(stat(file.c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, Nobody) << "still nobody's";
        fs::remove(file);
    }
}

// Another process's descriptor (here this test's, which drive does not
// inherit) is added to, as >> adds: what the file holds stays, and a deleted
// file is not brought back under a name.
TEST_F(OutputLikeShellTest, AnotherProcesssDescriptorIsAddedToAndNeverEmptiedOrNamed) {
    for (const bool deleted : {false, true}) {
        SCOPED_TRACE(deleted ? "a deleted file" : "a log");
        const std::string log = Path("log");
        std::ofstream(log) << "old\n";
        const int held = open(log.c_str(), O_RDWR | O_APPEND | O_CLOEXEC);
        ASSERT_GE(held, 0);
        ASSERT_EQ(write(held, "before\n", 7), 7);
        if (deleted) fs::remove(log);
        const std::string target = "/proc/" + std::to_string(getpid()) + "/fd/" + std::to_string(held);
        const ProgramResult result = DriveHtml(0, target);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(FolderContents(),
                  (deleted ? std::vector<std::string>{"drive"} : std::vector<std::string>{"drive", "log"}));
        ASSERT_EQ(write(held, "after\n", 6), 6);
        std::string written(1 << 20, '\0');
        const ssize_t size = pread(held, written.data(), written.size(), 0);
        close(held);
        ASSERT_GT(size, 0);
        written.resize(static_cast<std::size_t>(size));
        const std::string head = "old\nbefore\n";
        ASSERT_GT(written.size(), head.size() + 6);
        EXPECT_EQ(written.substr(0, head.size()), head);
        EXPECT_TRUE(IsPage(written.substr(head.size(), written.size() - head.size() - 6)));
        EXPECT_TRUE(written.ends_with("</html>\nafter\n"));
        fs::remove(log);
    }
}

// In a PID namespace that sees the outer /proc, drive's process id is not the
// one /proc knows it by; /dev/stdout is still its own descriptor.
TEST_F(OutputLikeShellTest, StandardOutputIsFoundInAPidNamespace) {
    if (RunProgram({"/usr/bin/unshare", "--pid", "--fork", "/bin/true"}, Within(20s)).status != 0) {
        GTEST_SKIP() << "cannot make a PID namespace here";
    }
    const std::string log = Path("log");
    std::ofstream(log) << "old\n";
    const ProgramResult logged =
        RunProgram({"/usr/bin/unshare", "--pid", "--fork", "/bin/sh", "-c",
                    "(echo before; \"$0\" html /dev/stdout; echo after) >> \"$1\"", Path("drive"), log},
                   Within(20s));
    EXPECT_EQ(logged.status, 0) << logged.err;
    const std::string written = ReadFile(log);
    EXPECT_EQ(written.rfind("old\nbefore\n" + PageStart, 0), 0u) << written.substr(0, 40);
    EXPECT_TRUE(written.ends_with("</html>\nafter\n"));

    const ProgramResult piped = RunProgram(
        {"/usr/bin/unshare", "--pid", "--fork", DRIVE_PATH, "png", "/dev/stdout", "--frame", "5"}, Within(20s));
    EXPECT_EQ(piped.status, 0) << piped.err;
    std::ofstream(Path("piped.png"), std::ios::binary) << piped.out;
    EXPECT_EQ(ReadPng(Path("piped.png"), 1), LoadedScene().Draw(5, 0));
}

// All a file carries besides its bytes.
struct Carried {
    uid_t owner;
    gid_t group;
    mode_t mode;
    nlink_t links;
    std::map<std::string, std::string> attributes;  // the ACL is one
    bool operator==(const Carried&) const = default;
};

void PrintTo(const Carried& carried, std::ostream* out) {
    *out << "owner " << carried.owner << ", group " << carried.group << ", mode " << std::oct << carried.mode
         << std::dec << ", " << carried.links << " name(s), attributes";
    for (const auto& [name, value] : carried.attributes) *out << " " << name << " (" << value.size() << " bytes)";
}

Carried CarriedBy(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(lstat(path.c_str(), &status), 0) << path;
    Carried carried{status.st_uid, status.st_gid, status.st_mode & 07777, status.st_nlink, {}};
    char names[4096];
    const ssize_t size = llistxattr(path.c_str(), names, sizeof names);
    for (ssize_t start = 0; start < size;) {
        const std::string name = names + start;
        start += static_cast<ssize_t>(name.size()) + 1;
        char value[4096];
        const ssize_t length = lgetxattr(path.c_str(), name.c_str(), value, sizeof value);
        carried.attributes[name] = std::string(value, static_cast<std::size_t>(std::max<ssize_t>(length, 0)));
    }
    return carried;
}

ino_t InodeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status.st_ino;
}

void RunTool(const std::vector<std::string>& command) {
    const ProgramResult result = RunProgram(command, Within(20s));
    ASSERT_EQ(result.status, 0) << command[0] << ": " << result.err;
}

// The shell's > writes into the file and so keeps all it carries; drive,
// which replaces a file to make it appear whole, keeps it all too, or where
// it cannot, writes in place.
TEST_F(OutputLikeShellTest, WritingAFileKeepsAllItCarries) {
    const struct {
        std::string kind;
        uid_t user;
        fs::perms folder_mode;
        std::function<void(const std::string& file)> make;
    } cases[] = {
        {"root's file with an ACL letting nobody write, an attribute and a second name, in a folder anyone may "
         "write; by nobody",
         Nobody, fs::perms(0777),
         [](const std::string& file) {
             RunTool({"/usr/bin/setfacl", "-m", "u:nobody:rw", file});
             RunTool({"/usr/bin/setfattr", "-n", "user.note", "-v", "kept", file});
             fs::create_hard_link(file, file + ".second");
         }},
        {"root's file anyone may write, in a folder only root may write; by nobody", Nobody, fs::perms(0755),
         [](const std::string& file) { fs::permissions(file, fs::perms(0666)); }},
        {"nobody's file in root's group, in nobody's folder; by nobody", Nobody, fs::perms(0755),
         [](const std::string& file) {
             ASSERT_EQ(chown(file.c_str(), Nobody, 0), 0);
             ASSERT_EQ(chown(fs::path(file).parent_path().c_str(), Nobody, 0), 0);
         }},
        {"nobody's file with a second name, in nobody's folder; by nobody", Nobody, fs::perms(0755),
         [](const std::string& file) {
             ASSERT_EQ(chown(file.c_str(), Nobody, Nobody), 0);
             ASSERT_EQ(chown(fs::path(file).parent_path().c_str(), Nobody, Nobody), 0);
             fs::create_hard_link(file, file + ".second");
         }},
        {"another owner's file with an ACL and attributes; by root, replaced whole", 0, fs::perms(0755),
         [](const std::string& file) {
             ASSERT_EQ(chown(file.c_str(), 4321, 4321), 0);
             fs::permissions(file, fs::perms(02640));
             RunTool({"/usr/bin/setfacl", "-m", "u:nobody:rw,g:nogroup:r", file});
             RunTool({"/usr/bin/setfattr", "-n", "user.note", "-v", "kept", file});
             RunTool({"/usr/bin/setfattr", "-n", "trusted.note", "-v", "kept", file});
         }},
        {"a file without an ACL in a folder whose default ACL would give one; by root", 0, fs::perms(0755),
         [](const std::string& file) {
             RunTool({"/usr/bin/setfacl", "-d", "-m", "u:nobody:rwx", fs::path(file).parent_path().string()});
         }},
    };
    for (const auto& [kind, user, folder_mode, make] : cases) {
        SCOPED_TRACE(kind);
        const fs::path folder = Path("files");
        fs::remove_all(folder);
        fs::create_directory(folder);
        fs::permissions(folder, folder_mode);
        const std::string file = (folder / "picture.html").string();
        std::ofstream(file) << std::string(100000, 'x');  // longer than the page: what is left must go
        make(file);
        const Carried before = CarriedBy(file);
        const ino_t inode_before = InodeOf(file);
        const std::vector<std::string> names = [&] {
            std::vector<std::string> found;
            for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().string());
            return found;
        }();
        const ProgramResult result = DriveHtml(user, file);
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_EQ(CarriedBy(file), before);
        // Root can give a new file all the old one carries: it appears whole.
        // nobody cannot in any of these, so writes in place.
        EXPECT_EQ(InodeOf(file) != inode_before, user == 0) << (user == 0 ? "replaced whole" : "written in place");
        for (const std::string& name : names) EXPECT_TRUE(IsPage(ReadFile(name))) << name;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()),
                  static_cast<std::ptrdiff_t>(names.size()))
            << "no temporary file";
    }
}

}  // namespace
}  // namespace scene_test
