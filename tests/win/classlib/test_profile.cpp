// The application's profile in the registry and the recent-file list:
// ordering, duplicates, capacity, persistence, display names and the File
// menu items it maintains.
#include "platform/classlib/classlib.h"
#include "tests/support/wincheck.h"

#include <string>

// The application object for these tests; RegString finds the profile entries, and also the
// recent-file entries, under its name "ProfileTest", so the recent-file lists write through this
// application's profile.
static CWinApp theApp("ProfileTest");
// The key handed to SetRegistryKey; main deletes HKCU\Software\<this key> before and after the
// scenarios, so each run starts from an empty profile and leaves nothing behind.
static const char kKey[] = "ClasslibTest Profile";

// Reads a value straight from the registry, bypassing the library, at
// HKCU\Software\<kKey>\ProfileTest\<subKey>; for example "Section" and "Name" read
// "Software\ClasslibTest Profile\ProfileTest\Section", value "Name". It returns "<no key>" when
// the key cannot be opened and "<no value>" when the value cannot be read, so a check can tell a
// deleted section from a deleted entry.
static std::string RegString(const std::string& subKey, const char* value) {
    HKEY hKey;
    std::string path = std::string("Software\\") + kKey + "\\ProfileTest\\" + subKey;
    if (::RegOpenKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ, &hKey) != ERROR_SUCCESS) return "<no key>";
    // The value must fit in MAX_PATH bytes including its terminator; a longer one makes the query
    // fail and reads as "<no value>".
    char sz[MAX_PATH] = "";
    DWORD cb = sizeof(sz), type = 0;
    LONG r = ::RegQueryValueExA(hKey, value, nullptr, &type, (LPBYTE)sz, &cb);
    ::RegCloseKey(hKey);
    return r == ERROR_SUCCESS ? std::string(sz) : "<no value>";
}

static void TestProfile() {
    // This runs before any profile access, so every later write goes under
    // HKCU\Software\<kKey>\<profile name>, the path RegString reads.
    theApp.SetRegistryKey(kKey);
    ZCHECK_EQ(std::string("ProfileTest"), std::string(theApp.m_pszProfileName),
              "the profile is named after the application");
    ZCHECK(theApp.WriteProfileString("Section", "Name", "value one"), "a string is written");
    ZCHECK_EQ(std::string("value one"), std::string(theApp.GetProfileString("Section", "Name")), "and read back");
    ZCHECK_EQ(std::string("value one"), RegString("Section", "Name"),
              "it lives under the current user's software key, the registry key and the application");
    ZCHECK_EQ(std::string("fallback"), std::string(theApp.GetProfileString("Section", "Missing", "fallback")),
              "a missing entry gives the default");
    ZCHECK(theApp.WriteProfileInt("Section", "Count", -17), "a number is written");
    ZCHECK_EQ(-17, (int)theApp.GetProfileInt("Section", "Count", 5), "and read back");
    // "Name" holds a string at this point, so reading it as a number gives the default 5 and does
    // not parse the text.
    ZCHECK_EQ(5, (int)theApp.GetProfileInt("Section", "Name", 5), "a string entry read as a number gives the default");
    // A null value deletes only the entry; the section key survives, which is why the next check
    // expects "<no value>" and not "<no key>".
    ZCHECK(theApp.WriteProfileString("Section", "Name", nullptr), "an entry is deleted by writing nothing");
    ZCHECK_EQ(std::string("<no value>"), RegString("Section", "Name"), "and is gone");
    // A null entry name deletes the whole section key, so RegString can no longer open it and
    // reports "<no key>" even for "Count".
    ZCHECK(theApp.WriteProfileString("Section", nullptr, nullptr), "a whole section is deleted");
    ZCHECK_EQ(std::string("<no key>"), RegString("Section", "Count"), "with all its entries");
}

static void TestRecentFileOrder() {
    // The files sit in the temp folder, so that GetDisplayName can later be given that folder as
    // the current directory.
    char szDir[MAX_PATH];
    ::GetTempPathA(MAX_PATH, szDir);
    std::string dir = szDir;
    // The folder is used as a prefix, so it must end in a backslash whether or not GetTempPath
    // supplied one.
    if (dir.back() != '\\') dir += '\\';
    // Room for 3 entries, stored in the section "Recent File List" under names from "File%d"; the
    // checks after WriteList show that the first entry becomes File1.
    CRecentFileList list(0, "Recent File List", "File%d", 3);
    list.Add((dir + "a.avi").c_str());
    list.Add((dir + "b.avi").c_str());
    list.Add((dir + "c.avi").c_str());
    ZCHECK_EQ(dir + "c.avi", std::string(list[0]), "the newest file comes first");
    ZCHECK_EQ(dir + "a.avi", std::string(list[2]), "the oldest last");
    // This path differs from "a.avi" only in letter case, so it replaces that entry under its new
    // spelling and moves to the front: A.AVI, c.avi, b.avi.
    list.Add((dir + "A.AVI").c_str());
    ZCHECK_EQ(dir + "A.AVI", std::string(list[0]), "a file already listed (any letter case) moves to the top");
    ZCHECK_EQ(dir + "c.avi", std::string(list[1]), "the others move down by one");
    ZCHECK_EQ(dir + "b.avi", std::string(list[2]), "and nothing is listed twice");
    // The list is full, so d.avi goes in front, the rest shift down and b.avi, the last one, drops
    // off: d.avi, A.AVI, c.avi.
    list.Add((dir + "d.avi").c_str());
    ZCHECK_EQ(dir + "d.avi", std::string(list[0]), "a file added to a full list comes first");
    ZCHECK(std::string(list[1]) != dir + "b.avi" && std::string(list[2]) != dir + "b.avi",
           "and the oldest entry is dropped");
    ZCHECK_EQ(dir + "c.avi", std::string(list[2]), "so the third entry is now the former second");
    // Removing index 0 leaves A.AVI, c.avi and an empty string in the freed last slot.
    list.Remove(0);
    ZCHECK_EQ(dir + "A.AVI", std::string(list[0]), "removing an entry moves the rest up");
    ZCHECK(list[2].IsEmpty(), "and leaves the last place empty");

    // Persistence through the profile.
    list.WriteList();
    // Entries are numbered from 1, so index 0 is stored as File1; the empty third slot writes no
    // File3 value at all.
    ZCHECK_EQ(dir + "A.AVI", RegString("Recent File List", "File1"), "the list is kept in the profile");
    ZCHECK_EQ(std::string("<no value>"), RegString("Recent File List", "File3"), "empty places keep no entry");
    // A second list on the same section and pattern starts out empty, so what ReadList fills in
    // can only come from the profile.
    CRecentFileList again(0, "Recent File List", "File%d", 3);
    again.ReadList();
    ZCHECK_EQ(dir + "A.AVI", std::string(again[0]), "a new list reads the entries back");
    ZCHECK_EQ(dir + "c.avi", std::string(again[1]), "in their order");

    // Display names.
    CString strName;
    // The temp folder is passed as the current directory, so an entry in that folder is shown
    // without its folder part.
    ZCHECK(list.GetDisplayName(strName, 0, dir.c_str(), (int)dir.size()), "an entry has a display name");
    ZCHECK_EQ(std::string("A.AVI"), std::string(strName), "a file of the current folder shows its name only");
    ZCHECK(!list.GetDisplayName(strName, 2, dir.c_str(), (int)dir.size()), "an empty place has none");
    CRecentFileList longNames(0, "Other", "File%d", 2);
    longNames.Add("C:\\a folder with a long name\\another long folder\\clip.avi");
    // The current directory "D:\" does not match the entry, so the full path is kept and then
    // abbreviated; the checks require at most 30 characters, with the drive, "..." and the file
    // name still present.
    longNames.GetDisplayName(strName, 0, "D:\\", 3);
    std::string shown = strName.GetString();
    ZCHECK((int)shown.size() <= 30, "a long path is shortened to the display length: " + shown);
    ZCHECK(shown.find("clip.avi") != std::string::npos && shown.rfind("C:\\", 0) == 0 &&
               shown.find("...") != std::string::npos,
           "keeping the drive and the file name: " + shown);
}

// The File menu as the frame updates it.
static void TestRecentFileMenu() {
    // Five items: Open, a separator, the greyed placeholder with ID_FILE_MRU_FILE1 at position 2,
    // a separator and Exit.
    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_FILE_OPEN, "&Open...");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_STRING | MF_GRAYED, ID_FILE_MRU_FILE1, "Recent File");
    ::AppendMenuA(hMenu, MF_SEPARATOR, 0, nullptr);
    ::AppendMenuA(hMenu, MF_STRING, ID_APP_EXIT, "E&xit");
    CMenu menu;
    menu.Attach(hMenu);

    CRecentFileList list(0, "Menu Test", "File%d", 4);
    // Builds a CCmdUI the way the frame's update loop would, pointing at the placeholder's
    // position 2 with the current item count as the limit. It returns that state so the checks can
    // see how UpdateMenu moved the index and the limit.
    auto update = [&] {
        CCmdUI state;
        state.m_pMenu = &menu;
        state.m_nIndexMax = menu.GetMenuItemCount();
        state.m_nIndex = 2;
        state.m_nID = ID_FILE_MRU_FILE1;
        list.UpdateMenu(&state);
        return state;
    };
    // With the list empty, UpdateMenu leaves the placeholder as it is, greyed.
    CCmdUI state = update();
    ZCHECK_EQ(5u, menu.GetMenuItemCount(), "an empty list keeps the placeholder");
    ZCHECK((menu.GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED) != 0, "greyed");

    // The ampersand in this name checks that menu text is escaped.
    list.Add("C:\\x\\one & two.avi");
    list.Add("C:\\x\\three.avi");
    // The two entries replace the placeholder: three.avi, the newest, becomes "&1" at position 2
    // and the other becomes "&2" at position 3, so the count goes from 5 - 1 + 2 = 6 and the
    // loop's index ends on the last item inserted, 3.
    state = update();
    ZCHECK_EQ(6u, menu.GetMenuItemCount(), "two files take the placeholder's place as two items");
    ZCHECK_EQ(6u, state.m_nIndexMax, "the update loop learns the new item count");
    ZCHECK_EQ(3u, state.m_nIndex, "and goes on from the last item inserted");
    CString text;
    menu.GetMenuString(2, text, MF_BYPOSITION);
    ZCHECK_EQ(std::string("&1 C:\\x\\three.avi"), std::string(text), "the newest file is item 1");
    ZCHECK_EQ((UINT)ID_FILE_MRU_FILE1, menu.GetMenuItemID(2), "with the first recent-file id");
    menu.GetMenuString(3, text, MF_BYPOSITION);
    ZCHECK_EQ(std::string("&2 C:\\x\\one && two.avi"), std::string(text), "an ampersand in a name is doubled");
    ZCHECK_EQ((UINT)(ID_FILE_MRU_FILE1 + 1), menu.GetMenuItemID(3), "with the next id");
    ZCHECK_EQ(0u, menu.GetMenuState(ID_FILE_MRU_FILE1, MF_BYCOMMAND) & MF_GRAYED, "the entries are enabled");
    ZCHECK_EQ((UINT)ID_APP_EXIT, menu.GetMenuItemID(5), "the items after the list stay in place");

    // Updating again from the same position must replace the file items already there, not add to
    // them, so the count stays 6.
    update();
    ZCHECK_EQ(6u, menu.GetMenuItemCount(), "updating again does not add items twice");

    // Two removals empty the list, so the next update takes out both file items and puts back the
    // placeholder with its original text.
    list.Remove(0);
    list.Remove(0);
    update();
    ZCHECK_EQ(5u, menu.GetMenuItemCount(), "an emptied list shows the placeholder alone again");
    menu.GetMenuString(ID_FILE_MRU_FILE1, text, MF_BYCOMMAND);
    ZCHECK_EQ(std::string("Recent File"), std::string(text), "with its original text");
}

int main() {
    // RegDeleteTree removes the key and every subkey under it; if the key is absent the call just
    // fails, and that result is ignored.
    std::string keyPath = std::string("Software\\") + kKey;
    ::RegDeleteTreeA(HKEY_CURRENT_USER, keyPath.c_str());
    zcheck::Scenario("profile", TestProfile);
    zcheck::Scenario("recent file order", TestRecentFileOrder);
    zcheck::Scenario("recent file menu", TestRecentFileMenu);
    ::RegDeleteTreeA(HKEY_CURRENT_USER, keyPath.c_str());
    return zcheck_summary();
}
