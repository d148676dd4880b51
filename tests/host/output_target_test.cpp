// Where drive writes: every kind of target, and recordings cut short by a
// signal. Regular files are replaced whole (keeping mode and owner), special
// files are written in place, and nothing half-written is ever left behind.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <poll.h>
#include <string>
#include <thread>
#include <vector>

#include "tests/host/drive_fixture.h"

namespace scene_test {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr uid_t OtherUser = 4321;  // replaced files must stay theirs when root replaces them

struct Target {
    std::string kind;
    // Makes the target in the folder; returns the FILE argument.
    std::function<std::string(DriveTest& test, const fs::path& folder)> make;
    int status;
    std::string message;  // part of the error, for a failing case
    // What must hold afterwards (the folder holds exactly `contents`).
    std::vector<std::string> contents;
    std::function<void(const fs::path& folder, const ProgramResult& result)> check;
};

class OutputTargetTest : public DriveTest {};

TEST_F(OutputTargetTest, EachKindOfTargetIsWrittenTheWayItsKindNeeds) {
    const Picture frame = LoadedScene().Draw(5, 0);
    const std::string long_name = std::string(251, 'n') + ".png";  // 255 characters, the most a name may have
    std::string fifo_bytes;
    std::thread fifo_reader;
    int terminal_side = -1;
    int program_side = -1;
    const Target targets[] = {
        {"new file", [](DriveTest&, const fs::path& f) { return (f / "new.png").string(); }, 0, "", {"new.png"},
         [&](const fs::path& f, const ProgramResult&) {
             EXPECT_EQ(ReadPng((f / "new.png").string(), 1), frame);
             EXPECT_EQ(fs::status(f / "new.png").permissions(), fs::perms(0644)) << "0666 less the umask";
         }},
        {"existing file, mode 0600, another owner",
         [](DriveTest&, const fs::path& f) {
             std::ofstream(f / "old.png") << "old";
             fs::permissions(f / "old.png", fs::perms(0600));
             if (geteuid() == 0) {
                 EXPECT_EQ(chown((f / "old.png").c_str(), OtherUser, OtherUser), 0);
             }
             return (f / "old.png").string();
         },
         0, "", {"old.png"},
         [&](const fs::path& f, const ProgramResult&) {
             EXPECT_EQ(ReadPng((f / "old.png").string(), 1), frame);
             struct stat status {};
             ASSERT_EQ(stat((f / "old.png").c_str(), &status), 0);
             EXPECT_EQ(status.st_mode & 07777, 0600u);
             if (geteuid() == 0) {
                 EXPECT_EQ(status.st_uid, OtherUser);
             }
         }},
        {"symlink to a file",
         [](DriveTest&, const fs::path& f) {
             std::ofstream(f / "real.png") << "old";
             fs::permissions(f / "real.png", fs::perms(0640));
             fs::create_symlink("real.png", f / "link.png");
             return (f / "link.png").string();
         },
         0, "", {"link.png", "real.png"},
         [&](const fs::path& f, const ProgramResult&) {
             EXPECT_TRUE(fs::is_symlink(fs::symlink_status(f / "link.png"))) << "the link stays a link";
             EXPECT_EQ(fs::read_symlink(f / "link.png"), "real.png");
             EXPECT_EQ(ReadPng((f / "real.png").string(), 1), frame);
             EXPECT_EQ(fs::status(f / "real.png").permissions(), fs::perms(0640));
         }},
        {"FIFO",
         [&](DriveTest&, const fs::path& f) {
             EXPECT_EQ(mkfifo((f / "pipe").c_str(), 0600), 0);
             fifo_reader = std::thread([&fifo_bytes, path = (f / "pipe").string()] { fifo_bytes = ReadFile(path); });
             return (f / "pipe").string();
         },
         0, "", {"pipe"},
         [&](const fs::path& f, const ProgramResult&) {
             fifo_reader.join();
             EXPECT_TRUE(fs::is_fifo(f / "pipe")) << "still a FIFO";
             std::ofstream(f / "read.png", std::ios::binary) << fifo_bytes;
             EXPECT_EQ(ReadPng((f / "read.png").string(), 1), frame) << "the reader got the PNG";
             fs::remove(f / "read.png");
         }},
        {"standard output", [](DriveTest&, const fs::path&) { return std::string("-"); }, 0, "", {},
         [&](const fs::path& f, const ProgramResult& result) {
             std::ofstream(f / "out.png", std::ios::binary) << result.out;
             EXPECT_EQ(ReadPng((f / "out.png").string(), 1), frame);
             fs::remove(f / "out.png");
         }},
        {"full device", [](DriveTest&, const fs::path&) { return std::string("/dev/full"); }, 1,
         "cannot write '/dev/full': No space left on device", {},
         [](const fs::path&, const ProgramResult&) {
             EXPECT_TRUE(fs::is_character_file("/dev/full")) << "the device is still a device";
         }},
        {"terminal",
         [&](DriveTest&, const fs::path&) {
             char name[256];
             EXPECT_EQ(openpty(&terminal_side, &program_side, name, nullptr, nullptr), 0);
             return std::string(name);
         },
         1, "it is a terminal", {}, [](const fs::path&, const ProgramResult&) {}},
        {"socket",
         [&](DriveTest&, const fs::path& f) {
             const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = (f / "socket").string();
             path.copy(address.sun_path, sizeof address.sun_path - 1);
             EXPECT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
             close(listener);
             return path;
         },
         1, "it is a socket", {"socket"}, [](const fs::path&, const ProgramResult&) {}},
        {"folder",
         [](DriveTest&, const fs::path& f) {
             fs::create_directory(f / "folder");
             return (f / "folder").string();
         },
         1, "it is a folder", {"folder"}, [](const fs::path&, const ProgramResult&) {}},
        {"missing folder", [](DriveTest&, const fs::path& f) { return (f / "missing" / "x.png").string(); }, 1,
         "does not exist", {}, [](const fs::path&, const ProgramResult&) {}},
        {"255-character name", [&](DriveTest&, const fs::path& f) { return (f / long_name).string(); }, 0, "",
         {long_name},
         [&](const fs::path& f, const ProgramResult&) { EXPECT_EQ(ReadPng((f / long_name).string(), 1), frame); }},
    };
    for (const Target& target : targets) {
        SCOPED_TRACE(target.kind);
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        const std::string file = target.make(*this, folder_);
        const ProgramResult result = Drive({"png", file, "--frame", "5"}, Within(20s));
        EXPECT_EQ(result.status, target.status) << result.err;
        if (target.status == 0) {
            EXPECT_EQ(result.err, "");
        } else {
            EXPECT_NE(result.err.find(target.message), std::string::npos) << result.err;
            EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << result.err;
        }
        EXPECT_EQ(FolderContents(), target.contents) << "nothing else, no temporary file";
        target.check(folder_, result);
        if (fifo_reader.joinable()) fifo_reader.join();
    }
    close(terminal_side);
    close(program_side);
}

TEST_F(OutputTargetTest, AFolderTargetFailsBeforeAnythingIsDrawn) {
    fs::create_directory(Path("folder"));
    // Hours of drawing if it drew first; the time limit would end it.
    const ProgramResult result =
        Drive({"gif", Path("folder"), "--frames", "1000000", "--scale", "32"}, Within(5s));
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("it is a folder"), std::string::npos) << result.err;
}

// A path that leads to one of drive's own descriptors is that descriptor: a
// log it is appended to keeps what was there, and a pipe gets the picture.
TEST_F(OutputTargetTest, OwnDescriptorsAreWrittenThroughKeepingTheLog) {
    const Picture frame = LoadedScene().Draw(5, 0);
    fs::create_symlink("/dev/stdout", Path("to-stdout"));
    const struct {
        std::string target;
        std::string descriptor;  // the one the log is open on
    } cases[] = {
        {"/dev/stdout", "1"},     {"/dev/stderr", "2"},          {"/dev/fd/1", "1"},
        {"/proc/self/fd/2", "2"}, {Path("to-stdout"), "1"},
    };
    for (const auto& [target, descriptor] : cases) {
        SCOPED_TRACE(target);
        const std::string log = Path("log");
        std::ofstream(log) << "old\n";
        const ProgramResult result = RunProgram(
            {"/bin/sh", "-c",
             "(echo before >&" + descriptor + "; \"$0\" png \"$1\" --frame 5; echo after >&" + descriptor + ") " +
                 descriptor + ">> \"$2\"",
             DRIVE_PATH, target, log},
            Within(20s));
        EXPECT_EQ(result.status, 0) << result.err;
        const std::string written = ReadFile(log);
        const std::string head = "old\nbefore\n";
        const std::string tail = "after\n";
        ASSERT_GT(written.size(), head.size() + tail.size());
        EXPECT_EQ(written.substr(0, head.size()), head) << "what was in the log stays, in order";
        EXPECT_EQ(written.substr(written.size() - tail.size()), tail);
        std::ofstream(Path("picture.png"), std::ios::binary)
            << written.substr(head.size(), written.size() - head.size() - tail.size());
        EXPECT_EQ(ReadPng(Path("picture.png"), 1), frame);
    }
    const ProgramResult piped = Drive({"png", "/dev/stdout", "--frame", "5"}, Within(20s));
    EXPECT_EQ(piped.status, 0) << piped.err;
    std::ofstream(Path("piped.png"), std::ios::binary) << piped.out;
    EXPECT_EQ(ReadPng(Path("piped.png"), 1), frame) << "the pipe gets the PNG";
}

// drive as an unprivileged user, in a scratch folder with the given mode,
// with drive copied there so that user can reach it (the build tree may be
// under /root).
class AsAnotherUserTest : public DriveTest {
protected:
    void SetUp() override {
        DriveTest::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
        fs::copy_file(DRIVE_PATH, Path("drive"));
        fs::permissions(Path("drive"), fs::perms(0755));
    }
    ProgramResult DriveAsNobody(const std::vector<std::string>& arguments) {
        std::vector<std::string> command = {"/usr/bin/setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups",
                                            Path("drive")};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return RunProgram(command, Within(20s));
    }
    static uid_t Owner(const std::string& path) {
        struct stat status {};
        EXPECT_EQ(stat(path.c_str(), &status), 0);
        return status.st_uid;
    }
};

// As the shell's > and cp: a file the user may not write is not replaced,
// though the folder would allow it.
TEST_F(AsAnotherUserTest, AFileTheUserMayNotWriteIsLeftAlone) {
    fs::permissions(folder_, fs::perms::all);  // anyone may add and replace files
    const struct {
        std::string kind;
        fs::perms mode;
    } cases[] = {{"read-only, 0444", fs::perms(0444)}, {"root's, 0644", fs::perms(0644)}};
    for (const auto& [kind, mode] : cases) {
        SCOPED_TRACE(kind);
        const std::string target = Path("kept.html");
        std::ofstream(target) << "kept";
        fs::permissions(target, mode);
        const ProgramResult result = DriveAsNobody({"html", target});
        EXPECT_EQ(result.status, 1) << result.err;
        EXPECT_EQ(result.err, "drive: cannot write '" + target + "': Permission denied\n");
        EXPECT_EQ(ReadFile(target), "kept");
        EXPECT_EQ(Owner(target), 0u) << "still root's";
        EXPECT_EQ(fs::status(target).permissions(), mode);
        EXPECT_EQ(FolderContents(), (std::vector<std::string>{"drive", "kept.html"})) << "no temporary file";
        fs::remove(target);
    }
}

// Another user's file that anyone may write, in a sticky folder (as in /tmp):
// the kernel lets us write it but not replace it, so it is written in place.
TEST_F(AsAnotherUserTest, AFileTheUserMayWriteButNotReplaceIsWrittenInPlace) {
    fs::permissions(folder_, fs::perms::all | fs::perms::sticky_bit);
    const std::string target = Path("shared.html");
    std::ofstream(target) << std::string(100000, 'x');  // longer than the page: what is left must go
    fs::permissions(target, fs::perms(0666));
    const ProgramResult result = DriveAsNobody({"html", target});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string page = ReadFile(target);
    EXPECT_EQ(page.rfind("<!doctype html>", 0), 0u);
    EXPECT_EQ(page.find('x' + std::string(20, 'x')), std::string::npos) << "nothing of the old file is left";
    EXPECT_EQ(Owner(target), 0u) << "the same file, still root's";
    EXPECT_EQ(FolderContents(), (std::vector<std::string>{"drive", "shared.html"}));
}

// drive recording in a pseudo-terminal, so its progress bar shows on
// standard error, started as a shell starts a foreground job: with the
// signals' default actions and the terminal's TERM, whatever this test
// inherited.
class RecordingInTerminal {
public:
    explicit RecordingInTerminal(const std::string& target, const char* term = "xterm") {
        drive_ = forkpty(&terminal_, nullptr, nullptr, nullptr);
        if (drive_ == 0) {
            for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, SIG_DFL);
            setenv("TERM", term, 1);
            execl(DRIVE_PATH, DRIVE_PATH, "gif", target.c_str(), "--frames", "1000000", "--scale", "4",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~RecordingInTerminal() {
        if (!ended_) {
            kill(drive_, SIGKILL);
            waitpid(drive_, nullptr, 0);
        }
        close(terminal_);
    }

    void Read() {
        pollfd bytes{terminal_, POLLIN, 0};
        char buffer[4096];
        while (poll(&bytes, 1, 10) > 0) {
            const ssize_t count = read(terminal_, buffer, sizeof buffer);
            if (count <= 0) break;
            output_.append(buffer, static_cast<std::size_t>(count));
        }
    }
    void Signal(int signal_number) { kill(drive_, signal_number); }
    // The wait status once drive has ended, reading its output meanwhile; -1
    // when it goes on for seconds.
    int Wait() {
        int status = 0;
        const auto give_up = std::chrono::steady_clock::now() + 20s;
        while (!ended_ && std::chrono::steady_clock::now() < give_up) {
            Read();
            ended_ = waitpid(drive_, &status, WNOHANG) == drive_;
            if (!ended_) std::this_thread::sleep_for(5ms);
        }
        Read();
        return ended_ ? status : -1;
    }
    const std::string& Output() const { return output_; }

private:
    int terminal_ = -1;
    pid_t drive_ = -1;
    bool ended_ = false;
    std::string output_;
};

TEST_F(OutputTargetTest, ASignalMidRecordingLeavesTheOldTargetAndNoTemporaryFile) {
    for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal_number));
        fs::remove_all(folder_);
        fs::create_directory(folder_);
        const std::string target = Path("long.gif");
        std::ofstream(target) << "old";
        RecordingInTerminal recording(target);
        // Mid-recording: the temporary file is there and the bar is drawn.
        const auto give_up = std::chrono::steady_clock::now() + 20s;
        while ((FolderContents().size() < 2 || recording.Output().find(" frames") == std::string::npos) &&
               std::chrono::steady_clock::now() < give_up) {
            recording.Read();
        }
        ASSERT_EQ(FolderContents().size(), 2u) << "a temporary file while recording";
        recording.Signal(signal_number);
        const int status = recording.Wait();
        ASSERT_TRUE(WIFSIGNALED(status)) << "ended by the signal, so a shell reports 128 + n; status " << status;
        EXPECT_EQ(WTERMSIG(status), signal_number);
        EXPECT_EQ(FolderContents(), std::vector<std::string>{"long.gif"});
        EXPECT_EQ(ReadFile(target), "old");
        const std::size_t last_bar = recording.Output().rfind(" frames");
        EXPECT_NE(recording.Output().find("\r\x1b[K", last_bar), std::string::npos) << "the progress line is cleared";
    }
}

// A terminal that takes no escapes (TERM=dumb) gets no progress bar, which
// would need them to redraw its line.
TEST_F(OutputTargetTest, NoProgressBarOnADumbTerminal) {
    RecordingInTerminal recording(Path("long.gif"), "dumb");
    const auto until = std::chrono::steady_clock::now() + 1500ms;  // the bar would show after 0.4 s
    while (std::chrono::steady_clock::now() < until) recording.Read();
    recording.Signal(SIGTERM);
    recording.Wait();
    EXPECT_EQ(recording.Output().find('\x1b'), std::string::npos) << recording.Output();
    EXPECT_EQ(recording.Output().find(" frames"), std::string::npos) << recording.Output();
}

// SIGKILL is the one signal that leaves the temporary file: its name is
// hidden, also for a one-letter target.
TEST_F(OutputTargetTest, ATemporaryFileLeftBySigkillIsHidden) {
    RecordingInTerminal recording(Path("W"));
    const auto give_up = std::chrono::steady_clock::now() + 20s;
    while (FolderContents().empty() && std::chrono::steady_clock::now() < give_up) recording.Read();
    recording.Signal(SIGKILL);
    recording.Wait();
    const std::vector<std::string> left = FolderContents();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0][0], '.') << left[0];
}

}  // namespace
}  // namespace scene_test
