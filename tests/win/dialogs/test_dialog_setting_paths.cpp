// Long paths and the settings dialog's "...": a path longer than the file
// dialog takes is refused there with a message (the dialog stays open, the
// program does not crash), a name too long for the host is refused by the
// settings dialog, and the output path stays as it was; which paths a run
// can write is one rule, checked on a table.
#include "classlib.h"
#include "resource.h"
#include "app/dialogs/DialogSetting.h"
#include "tests/support/wincheck.h"
#include "tests/support/winui.h"

using namespace winui;

static CWinApp theTestApp("Zarn dialog tests");

namespace {

const char kPreset[] = "C:\\videos\\walk_output.avi";

void UsablePaths() {
    // The two names sit on either side of the limit the table expects: a single folder or file
    // name of 255 characters can be written, and one of 256 cannot, whatever the rest of the path.
    const std::string name255(255, 'n'), name256(256, 'n');
    // Path lengths count every character. For example, "C:\" (3) + 200 + "\" (1) + 51 + ".avi" (4)
    // = 259 is writable, while the same path with 52 'b's makes 260 and is not.
    struct Case {
        std::string path;
        bool usable;
        const char* what;
    } cases[] = {
        {kPreset, true, "a usual path"},
        {"C:\\" + std::string(200, 'a') + "\\" + std::string(51, 'b') + ".avi", true, "a path of 259 characters"},
        {"C:\\" + std::string(200, 'a') + "\\" + std::string(52, 'b') + ".avi", false, "a path of 260 characters"},
        {"C:\\" + std::string(2000, 'a') + ".avi", false, "a path of 2007 characters"},
        {"C:\\" + name255, true, "a file name of 255 characters"},
        {"C:\\" + name256, false, "a file name of 256 characters"},
        {"C:\\" + name256 + "\\a.avi", false, "a folder name of 256 characters"},
        {"C:/" + name255, true, "a name of 255 characters after a slash"},
    };
    // The result is turned into bool before it is compared. The message names the row and the
    // expected verdict, so a failure shows which case broke.
    for (const Case& c : cases)
        ZCHECK_EQ(c.usable, (bool)CDialogSetting::IsUsableOutputPath(c.path.c_str()),
                  std::string(c.what) + (c.usable ? " can be written" : " cannot be written"));
}

// A path typed into the "..." dialog, the limit its message states, and
// whether the file dialog takes it and the settings dialog refuses it.
struct Typed {
    std::string path;
    const char* what;
    const char* limit;
    // When true, the file dialog accepts the path and the settings dialog shows the message after
    // the file dialog has closed. When false, the file dialog refuses the path itself and stays
    // open.
    bool bySettings;
};

// RunModal is given the dialog's DoModal and a script that drives it. The script clicks "...",
// types the path into the file dialog, presses OK, reads and dismisses the message, cancels the
// file dialog and escapes the settings dialog. The checks after it read what the script captured.
void LongPathInBrowse(CDialogSetting& dlg, const Typed& t) {
    const std::string what = t.what;
    std::string boxText, pathAfter;
    bool stayedOpen = false;
    // The same dialog object serves every scenario, so the member is reset here. Each run then
    // starts from, and must end with, the preset path.
    dlg.m_strOutputFile = kPreset;
    RunModal([&] { return dlg.DoModal(); },
             [&] {
                 HWND d = WaitDialog("Setting");
                 // If a window never appears, the script stops early, boxText stays empty and the
                 // checks on the message fail.
                 if (!d) return;
                 Click(d, IDC_BUTTON_BROWSE);
                 HWND save = WaitOwnedDialog(d);
                 if (!save) return;
                 Send(FileNameBox(save), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(t.path.c_str()));
                 // OK is posted rather than sent, so handling it, which may open a modal message
                 // box, does not hold up the script.
                 PostMessageA(save, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                 HWND message = nullptr;
                 // The refusing window owns the message. If the file dialog refuses, the message
                 // is owned by the file dialog. Otherwise the file dialog must close first, and
                 // the message then comes as another dialog of the settings window.
                 if (!t.bySettings)
                     message = WaitOwnedDialog(save, 5000);
                 else if (WaitGone(save))
                     message = WaitOtherDialog(d, 5000);
                 if (message) {
                     boxText = StaticTexts(message);
                     PostMessageA(message, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                     WaitGone(message);
                 }
                 // This is read before the cancel below. A file dialog still shown after its
                 // message is what tells a refusal by the file dialog apart.
                 stayedOpen = IsWindow(save) && IsWindowVisible(save);
                 PostMessageA(save, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                 WaitGone(save);
                 // The settings dialog is disabled while a dialog it owns is up, so its edit box
                 // is read only after it is enabled again.
                 WaitFor([&] { return IsWindowEnabled(d) != FALSE; }, 3000);
                 pathAfter = Text(GetDlgItem(d, IDC_EDIT_OUTPUT_FILE));
                 // Escape ends the dialog by cancel, so the member check below sees what the
                 // browse itself left in m_strOutputFile.
                 PostKey(VK_ESCAPE, d);
                 WaitGone(d);
             });
    ZCHECK(boxText.find("too long") != std::string::npos, what + ": a message says the path is too long");
    ZCHECK(boxText.find(t.limit) != std::string::npos, what + ": and states the limit, \"" + t.limit + "\"");
    if (t.bySettings)
        ZCHECK(!stayedOpen, what + ": the file dialog takes the path and the settings dialog refuses it");
    else
        ZCHECK(stayedOpen, what + ": the file dialog stays open for another path");
    ZCHECK_EQ(std::string(kPreset), pathAfter, what + ": the settings keep their output path");
    ZCHECK_EQ(std::string(kPreset), std::string(static_cast<const char*>(dlg.m_strOutputFile)),
              what + ": and so does the member");
}

}  // namespace

int main() {
    StartWatchdog(200000);
    StartApp();
    Scenario("which output paths a run can write", UsablePaths);
    // One dialog with no parent is shared by every scenario; LongPathInBrowse resets its output
    // path each time.
    CDialogSetting dlg(nullptr);
    char temp[MAX_PATH] = "";
    // The first case builds on the temp folder, so its length varies by machine, but a
    // 300-character name exceeds the limit in any folder.
    GetTempPathA(sizeof temp, temp);
    const char kPathLimit[] = "at most 259 characters";
    // In the last row, 3 + 252 + 4 = 259 characters is within the file dialog's limit, but its
    // file name of 252 + 4 = 256 characters exceeds 255. The settings dialog refuses it, as the
    // 256-character row of UsablePaths expects.
    const Typed typed[] = {
        {std::string(temp) + std::string(300, 'x') + ".avi", "a file name of 300 characters", kPathLimit, false},
        {"C:\\" + std::string(120, 'a') + "\\" + std::string(120, 'b') + "\\" + std::string(120, 'c') + ".avi",
         "a path of 370 characters", kPathLimit, false},
        {std::string(40, 'r') + "\\" + std::string(240, 's') + ".avi", "a relative path of 285 characters", kPathLimit,
         false},
        {"C:\\" + std::string(252, 'n') + ".avi", "a file name of 256 characters in a path of 259",
         "each folder or file name in it at most 255", true},
    };
    for (const Typed& t : typed) Scenario(t.what, [&] { LongPathInBrowse(dlg, t); });
    return zcheck_summary();
}
