// The recent-file list kept by an earlier session: start-up reads it from
// the registry profile and shows its first four entries in the File menu.
#include "tests/win/shell/shell_helpers.h"

using namespace shelltest;

int main() {
    // The profile is reset first, so the only recent-file entries are the six written below.
    winui::ResetProfile();
    HKEY key;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Local AppWizard-Generated Applications\\Zarn\\Recent File List",
                        0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS) {
        std::printf("cannot write the profile\n");
        return 2;
    }
    std::vector<std::string> files;
    // Six entries are stored, File1 to File6, each naming a real file made by MakeFile, but the
    // menu is expected to show only four.
    for (int i = 1; i <= 6; ++i) {
        std::string path = FullPath("profile_clip" + std::to_string(i) + ".avi");
        MakeFile(path, "clip");
        files.push_back(path);
        std::string entry = "File" + std::to_string(i);
        // The length passed includes the terminating NUL, as REG_SZ data expects.
        RegSetValueExA(key, entry.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                       static_cast<DWORD>(path.size() + 1));
    }
    RegCloseKey(key);

    winui::Options options;
    // keepProfile makes the run start with the registry values written above.
    options.keepProfile = true;
    return RunWithMainWindow(
        [&](HWND frame) {
            ZCHECK_EQ(std::string("Untitled - Zarn"), winui::Text(frame), "no file is opened at start");
            std::vector<winui::MenuItem> recent = RecentItems();
            ZCHECK_EQ(4u, recent.size(), "the File menu shows four of the six stored entries");
            for (size_t i = 0; i < recent.size() && i < 4; ++i) {
                ZCHECK(recent[i].text.find("profile_clip" + std::to_string(i + 1) + ".avi") != std::string::npos,
                       "entry " + std::to_string(i + 1) + " is stored entry " + std::to_string(i + 1) + ": " +
                           recent[i].text);
                ZCHECK(recent[i].enabled, "the entry can be chosen");
                // Entry i carries command ID_FILE_MRU_FILE1 + i; for example, the third entry is
                // ID_FILE_MRU_FILE1 + 2.
                ZCHECK_EQ((UINT)(ID_FILE_MRU_FILE1 + i), recent[i].id, "the entry's command");
            }
            bool separatorBeforeExit = false;
            std::vector<winui::MenuItem> all = winui::MenuItems(0);
            // The size check guards the indexing of the last two items: a separator, then Exit.
            if (all.size() >= 2) separatorBeforeExit = all[all.size() - 2].separator && all.back().id == ID_APP_EXIT;
            ZCHECK(separatorBeforeExit, "a separator and Exit still end the File menu");
        },
        options);
}
