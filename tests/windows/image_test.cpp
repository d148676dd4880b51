// The Windows image as hosts and the system use it: loaded as a module it
// draws the same pictures as the Linux library; started as a process its exit
// status is the runtime's answer, all 32 bits; without the runtime it can be
// neither started nor loaded.
//
//   image_test SCENE_EXE RUNTIME_DLL COUNTING_RUNTIME_DLL [ANSWER=DOUBLE_DLL ...]
#include <windows.h>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "scene/pixel_walk.h"
#include "tests/shared/golden_frames.h"
#include "tests/shared/golden_pictures.h"
#include "tests/windows/scratch_folder.h"

namespace {

// Wine hands us the build tree's Unix paths; Windows calls want drive paths.
std::string WindowsPath(std::string path);

std::string scene_exe;
std::string runtime_dll;
std::string counting_runtime_dll;
std::vector<std::pair<std::uint32_t, std::string>> answering_runtimes;

using DrawFrameFn = void (*)(std::uint8_t*, std::uint32_t, std::int32_t);

// GetProcAddress hands back a generic function pointer; give it its real type.
template <typename Fn>
Fn Lookup(HMODULE module, const char* name) {
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

std::string Hex(std::uint64_t value) {
    char text[32];
    std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
    return text;
}

// A scratch folder holding a copy of the image and, if given, a runtime DLL.
class Folder {
public:
    explicit Folder(const std::string& runtime) {
        scratch_.Copy(scene_exe, "scene.exe");
        if (!runtime.empty()) scratch_.Copy(runtime, "xgameruntime.dll");
    }
    std::string Image() const { return scratch_.File("scene.exe"); }
    std::string File(const char* name) const { return scratch_.File(name); }

private:
    harness::ScratchFolder scratch_;
};

// Wine binds an executable's imports only when it starts it as a process, not
// when a host loads it as a module, unlike Windows.
bool UnderWine() {
    return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// Loads the image as a module; its imports are searched for beside it.
HMODULE LoadImageModule(const std::string& path) {
    return LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

struct ProcessResult {
    bool started = false;
    DWORD exit_code = 0;
    DWORD output_bytes = 0;
};

// Starts the image with standard output and error going to a file.
ProcessResult Start(const Folder& folder) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    const std::string out_path = folder.File("out.txt");
    HANDLE out = CreateFileA(out_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = out;
    startup.hStdError = out;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    PROCESS_INFORMATION process{};
    std::string command = "\"" + folder.Image() + "\"";
    ProcessResult result;
    result.started = CreateProcessA(folder.Image().c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                    nullptr, &startup, &process) != 0;
    if (result.started) {
        WaitForSingleObject(process.hProcess, INFINITE);
        GetExitCodeProcess(process.hProcess, &result.exit_code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    result.output_bytes = GetFileSize(out, nullptr);
    CloseHandle(out);
    return result;
}

TEST(WindowsImage, ExportsDrawFrameByNameAndOrdinalOne) {
    Folder folder(runtime_dll);
    HMODULE module = LoadImageModule(folder.Image());
    EXPECT_TRUE(module != nullptr) << "LoadLibrary failed, error " + std::to_string(GetLastError());
    if (module == nullptr) return;
    FARPROC by_name = GetProcAddress(module, "DrawFrame");
    FARPROC by_ordinal = GetProcAddress(module, MAKEINTRESOURCEA(1));
    EXPECT_TRUE(by_name != nullptr) << "no DrawFrame by name";
    EXPECT_TRUE(by_name == by_ordinal) << "ordinal 1 is not DrawFrame";
    EXPECT_TRUE(GetProcAddress(module, MAKEINTRESOURCEA(2)) == nullptr) << "a second export exists";
    FreeLibrary(module);
}

// A module, once loaded, satisfies every later import of its name in the
// process, so each question about loading is asked in a fresh child process:
// this program started again with --child-* arguments.
DWORD RunChild(const std::string& arguments) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string command = "\"" + std::string(self) + "\" " + arguments;
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        return 0xFFFFFFFF;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

enum ChildAnswer : DWORD { NotLoaded = 100, NoCounter = 101, NoDrawFrame = 102 };

// Child: load the image, draw a frame, and answer how often the runtime was asked.
int ChildCountQueries(const std::string& image) {
    HMODULE module = LoadImageModule(image);
    if (module == nullptr) return NotLoaded;
    auto draw = Lookup<DrawFrameFn>(module, "DrawFrame");
    if (draw == nullptr) return NoDrawFrame;
    static std::uint8_t pixels[FrameBytes];
    draw(pixels, 0, 0);
    HMODULE runtime = GetModuleHandleA("xgameruntime.dll");
    if (runtime == nullptr && UnderWine()) {
        // Not bound at all, so nothing can have asked it (an entry that ran
        // would have jumped through an empty import slot and crashed).
        std::printf("  Wine did not bind the runtime for a module load\n");
        return 0;
    }
    auto calls = Lookup<std::uint32_t (*)()>(runtime, "StandInCalls");
    if (calls == nullptr) return NoCounter;
    return static_cast<int>(calls());
}

// Child: only load the image; 0 when it loaded.
int ChildLoad(const std::string& image) {
    HMODULE module = LoadImageModule(image);
    if (module == nullptr) {
        std::printf("  LoadLibrary refused the image, error %lu\n", GetLastError());
        return NotLoaded;
    }
    return 0;
}

TEST(WindowsImage, LoadingAndDrawingDoNotRunTheEntry) {
    Folder folder(counting_runtime_dll);
    const DWORD queries = RunChild("--child-count-queries \"" + folder.Image() + "\"");
    EXPECT_TRUE(queries == 0) << "child answered " + std::to_string(queries) + " (0: never asked; 100: not loaded; 101: wrong runtime)";
}

// Loads a fresh image with its runtime and hands its DrawFrame to `use`.
template <class Use>
void WithDrawFrame(Use use) {
    Folder folder(runtime_dll);
    HMODULE module = LoadImageModule(folder.Image());
    EXPECT_TRUE(module != nullptr) << "LoadLibrary failed, error " + std::to_string(GetLastError());
    if (module == nullptr) return;
    use(Lookup<DrawFrameFn>(module, "DrawFrame"));
    FreeLibrary(module);
}

TEST(WindowsImage, DrawsTheSamePicturesAsTheLinuxLibrary) {
    WithDrawFrame([](DrawFrameFn draw) {
        const std::uint64_t checksum = golden::ChecksumOfSequence(draw);
        EXPECT_TRUE(checksum == golden::DefinitionChecksum()) << "checksum " + Hex(checksum);
    });
}

TEST(WindowsImage, DrawsTheGoldenPictures) {
    WithDrawFrame([](DrawFrameFn draw) {
        const auto problems = golden::CheckGoldenPictures(
            {WindowsPath(SCENE_GOLDEN_LIST), WindowsPath(SCENE_GOLDEN_RAW_DIR), WindowsPath(SCENE_GOLDEN_RESULTS_DIR)},
            [&](std::uint8_t* pixels, std::uint32_t frame, std::int32_t steer) { draw(pixels, frame, steer); });
        for (const std::string& problem : problems) EXPECT_TRUE(false) << problem;
    });
}

TEST(WindowsImage, MatchesThePerPixelDefinitionAcrossSteering) {
    WithDrawFrame([](DrawFrameFn draw) {
        static std::array<std::uint8_t, FrameBytes> drawn;
        static std::array<std::uint8_t, FrameBytes> expected;
        std::int32_t carX = scene::CarStartColumn;
        for (std::uint32_t call = 0; call < 300; ++call) {
            const std::int32_t steer = static_cast<std::int32_t>(call % 7) - 3;
            draw(drawn.data(), call, steer);
            carX = scene::SteeredColumn(carX, steer);
            scene::PaintPixelByPixel(expected.data(), call, carX);
            if (drawn != expected) {
                EXPECT_TRUE(false) << "frame " + std::to_string(call) + " differs";
                break;
            }
        }
    });
}

TEST(WindowsImage, ExitStatusIsTheRuntimeAnswerAllThirtyTwoBits) {
    for (const auto& [answer, dll] : answering_runtimes) {
        Folder folder(dll);
        const ProcessResult result = Start(folder);
        EXPECT_TRUE(result.started) << "could not start the image answering " + Hex(answer);
        EXPECT_TRUE(result.exit_code == answer) << "exit code " + Hex(result.exit_code) + ", expected " + Hex(answer);
        EXPECT_TRUE(result.output_bytes == 0) << "the image wrote to the console";
    }
}

TEST(WindowsImage, WithoutTheRuntimeNeitherStartsNorLoads) {
    Folder folder("");
    const ProcessResult result = Start(folder);
    // Either CreateProcess refuses, or the loader ends the process before our entry: STATUS_DLL_NOT_FOUND.
    EXPECT_TRUE(!result.started || result.exit_code == 0xC0000135u) << "started and ended with " + Hex(result.exit_code);
    std::printf("  without xgameruntime.dll the process %s\n",
                result.started ? ("ended with " + Hex(result.exit_code)).c_str() : "was not started");
    Folder with_runtime(runtime_dll);
    EXPECT_TRUE(RunChild("--child-load \"" + with_runtime.Image() + "\"") == 0) << "the load check refuses a good image";
    if (UnderWine()) {
        std::printf("  skipped under Wine: the module-load half (Wine binds no imports of an executable it\n"
                    "  loads as a module); the load-time import itself is checked in the image's structure\n");
        return;
    }
    EXPECT_TRUE(RunChild("--child-load \"" + folder.Image() + "\"") == NotLoaded) << "loaded without xgameruntime.dll";
}

// Wine hands us the build tree's Unix paths; Windows calls want drive paths.
std::string WindowsPath(std::string path) {
    if (path.empty() || path[0] != '/') return path;
    for (char& c : path) c = c == '/' ? '\\' : c;
    return "Z:" + path;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--child-count-queries") return ChildCountQueries(argv[2]);
    if (argc == 3 && std::string(argv[1]) == "--child-load") return ChildLoad(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    if (argc < 4) {
        std::printf("usage: image_test SCENE_EXE RUNTIME_DLL COUNTING_RUNTIME_DLL [ANSWER=DLL ...]\n");
        return 2;
    }
    scene_exe = WindowsPath(argv[1]);
    runtime_dll = WindowsPath(argv[2]);
    counting_runtime_dll = WindowsPath(argv[3]);
    for (int i = 4; i < argc; ++i) {
        const std::string argument = argv[i];
        const auto equals = argument.find('=');
        answering_runtimes.emplace_back(static_cast<std::uint32_t>(std::strtoul(argument.substr(0, equals).c_str(), nullptr, 0)),
                                        WindowsPath(argument.substr(equals + 1)));
    }
    return RUN_ALL_TESTS();
}
