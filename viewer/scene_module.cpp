#include "viewer/scene_module.h"

#include <windows.h>

#include <vector>

namespace viewer {

std::wstring ProgramFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    while (GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())) == path.size()) {
        path.resize(path.size() * 2);
    }
    std::wstring folder(path.data());
    return folder.substr(0, folder.find_last_of(L"\\/"));
}

std::wstring SystemMessage(unsigned long error) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error,
        0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring message = length > 0 ? std::wstring(text, length) : L"error " + std::to_wstring(error);
    LocalFree(text);
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
        message.pop_back();
    }
    return message;
}

DrawFrameFn LoadScene(std::wstring& failure) {
    // Only the scene.exe beside us, never one from the working folder or the
    // PATH. Its own import, the game runtime, is looked for beside it and in
    // System32, never in the working folder either.
    const std::wstring path = ProgramFolder() + L"\\scene.exe";
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        failure = L"Cannot find scene.exe: put it in the same folder as drive.exe.";
        return nullptr;
    }
    HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module == nullptr) {
        const DWORD error = GetLastError();
        if (error == ERROR_MOD_NOT_FOUND) {
            // The image is there, so what is missing is its one import.
            failure = L"Cannot load scene.exe: xgameruntime.dll, which it needs, is missing. Install the game "
                      L"runtime, or copy the stand-in stand-in-runtime\\xgameruntime.dll beside scene.exe.";
        } else if (error == ERROR_BAD_EXE_FORMAT) {
            failure = L"Cannot load scene.exe: scene.exe is not a 64-bit Windows module.";
        } else {
            failure = L"Cannot load scene.exe: " + SystemMessage(error) + L" (error " + std::to_wstring(error) + L")";
        }
        return nullptr;
    }
    // GetProcAddress hands back a generic function pointer; give it its real type.
    auto draw = reinterpret_cast<DrawFrameFn>(reinterpret_cast<void*>(GetProcAddress(module, "DrawFrame")));
    if (draw == nullptr) {
        FreeLibrary(module);
        failure = L"scene.exe has no DrawFrame: it is not the scene module.";
    }
    return draw;
}

}  // namespace viewer
