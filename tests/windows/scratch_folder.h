// A fresh temporary folder for one test, holding copies of the given files;
// removes what it created (and any file the program under test left in it).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace harness {

class ScratchFolder {
public:
    ScratchFolder() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        char name[MAX_PATH];
        // With 0 as the number, this call picks an unused name and creates an empty file under it.
        // That file must go before a folder can take the same name.
        GetTempFileNameA(temp, "vwr", 0, name);
        DeleteFileA(name);
        CreateDirectoryA(name, nullptr);
        path_ = name;
    }
    ~ScratchFolder() {
        // RemoveDirectoryA only removes an empty folder, so the files are deleted first.
        for (const std::string& file : Files()) DeleteFileA(File(file).c_str());
        RemoveDirectoryA(path_.c_str());
    }
    // A copy would delete the same folder a second time, while the other object still used it.
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "\\" + name; }
    void Copy(const std::string& from, const std::string& name) const { CopyFileA(from.c_str(), File(name).c_str(), FALSE); }
    void Write(const std::string& name, const std::string& bytes) const {
        HANDLE file = CreateFileA(File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }
    std::string Read(const std::string& name) const {
        HANDLE file = CreateFileA(File(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        // A missing file reads as an empty string, just like an empty one. So does a file that
        // another handle still has open for writing, because the sharing mode here refuses
        // writers.
        if (file == INVALID_HANDLE_VALUE) return "";
        std::string bytes(GetFileSize(file, nullptr), '\0');
        DWORD read = 0;
        ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
        CloseHandle(file);
        return bytes;
    }
    // The names of the files in the folder.
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            // The pattern also matches the entries "." and "..", which the directory test drops
            // along with subfolders. Names are stored without the path, ready for File().
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    }

private:
    std::string path_;
};

}  // namespace harness
