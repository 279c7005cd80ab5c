// Helpers shared by the shell tests: the main frame object and its parts.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/shell/MainFrm.h"
#include "tests/support/wincheck.h"
#include "tests/support/winui.h"

namespace shelltest {

// Runs the program with the script once its main window is up (see
// winui::AtMainWindow).
inline int RunWithMainWindow(const std::function<void(HWND frame)>& script,
                             const winui::Options& options = winui::Options()) {
    return winui::RunProgram(winui::AtMainWindow(script), options);
}

// The program's main frame object (read it on the window thread).
inline CMainFrame* Frame() { return static_cast<CMainFrame*>(AfxGetApp()->m_pMainWnd); }

// The view window: the frame's first pane.
inline HWND ViewWindow() { return winui::Descendant(winui::MainWindow(), AFX_IDW_PANE_FIRST); }

// The darkness runs along one row of a picture: pixels clearly darker than
// the reference colour count as ink.
inline int InkRuns(const winui::Pixels& p, int y, int x0, int x1, COLORREF ground) {
    auto lum = [](COLORREF c) { return (GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100; };
    int runs = 0;
    bool inside = false;
    for (int x = x0; x < x1; ++x) {
        bool ink = lum(p.at(x, y)) + 40 < lum(ground);
        if (ink && !inside) ++runs;
        inside = ink;
    }
    return runs;
}

}  // namespace shelltest

namespace shelltest {

// Writes a small file (its content does not matter to the program).
inline bool MakeFile(const std::string& path, const std::string& content) {
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(h);
    return written == content.size();
}

inline std::string ReadFileBytes(const std::string& path) {
    HANDLE h =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string out;
    char buf[4096];
    DWORD got = 0;
    while (ReadFile(h, buf, sizeof(buf), &got, nullptr) && got) out.append(buf, got);
    CloseHandle(h);
    return out;
}

inline std::string FullPath(const std::string& path) {
    char buf[MAX_PATH] = "";
    GetFullPathNameA(path.c_str(), sizeof(buf), buf, nullptr);
    return buf;
}

inline std::string BaseName(const std::string& path) {
    size_t cut = path.find_last_of("\\/");
    return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The entries of the recent-file list as the File menu shows them.
inline std::vector<winui::MenuItem> RecentItems() {
    std::vector<winui::MenuItem> out;
    for (const winui::MenuItem& m : winui::MenuItems(0))
        if (m.id >= ID_FILE_MRU_FILE1 && m.id <= ID_FILE_MRU_FILE16) out.push_back(m);
    return out;
}

inline bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Every string value stored under the program's registry profile.
inline void ProfileStrings(HKEY key, std::vector<std::string>& out) {
    char name[256];
    BYTE data[2048];
    for (DWORD i = 0;; ++i) {
        DWORD nameLen = sizeof(name), dataLen = sizeof(data) - 1, type = 0;
        if (RegEnumValueA(key, i, name, &nameLen, nullptr, &type, data, &dataLen) != ERROR_SUCCESS) break;
        if (type == REG_SZ) {
            data[dataLen] = 0;
            out.push_back(reinterpret_cast<char*>(data));
        }
    }
    for (DWORD i = 0;; ++i) {
        DWORD nameLen = sizeof(name);
        if (RegEnumKeyExA(key, i, name, &nameLen, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        HKEY sub;
        if (RegOpenKeyExA(key, name, 0, KEY_READ, &sub) == ERROR_SUCCESS) {
            ProfileStrings(sub, out);
            RegCloseKey(sub);
        }
    }
}

inline std::vector<std::string> ProfileStrings() {
    std::vector<std::string> out;
    HKEY key;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Local AppWizard-Generated Applications\\Zarn", 0, KEY_READ, &key) ==
        ERROR_SUCCESS) {
        ProfileStrings(key, out);
        RegCloseKey(key);
    }
    return out;
}

}  // namespace shelltest
