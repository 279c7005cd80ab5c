// The file dialog over the system's open and save dialogs, answered by a
// driver thread that types a name and presses the button: the chosen path
// and its parts, the default extension, the "|"-separated filter, cancel,
// and the owner being disabled while the dialog runs.
#include "platform/classlib/classlib.h"

#include <dlgs.h>

#include <string>

#include "tests/support/wincheck.h"
#include "tests/support/winui.h"

using namespace winui;

namespace {

const char kFilter[] = "AVI files(*.avi)|*.avi|";

std::string folder() {
    char tmp[MAX_PATH] = "";
    GetTempPathA(MAX_PATH, tmp);
    std::string dir = std::string(tmp) + "cl_filedlg_test";
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

struct Answer {
    std::string title;    // the dialog to wait for
    std::string typed;    // what to type as the file name ("" to cancel)
    bool seen = false;
    bool ownerEnabled = true;
    std::string filterText;
    int filterCount = -1;
};

// The user's part: a script for RunModal.
std::function<void()> answer(Answer& a, HWND owner) {
    return [&a, owner] {
        HWND d = WaitDialog(a.title.c_str());
        if (!d) return;
        a.seen = true;
        if (owner) a.ownerEnabled = IsWindowEnabled(owner);
        HWND types = GetDlgItem(d, cmb1);
        if (types) {
            a.filterCount = (int)Send(types, CB_GETCOUNT);
            char buf[256] = "";
            if (a.filterCount > 0) Send(types, CB_GETLBTEXT, 0, (LPARAM)buf);
            a.filterText = buf;
        }
        if (a.typed.empty()) {
            PostMessageA(d, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), (LPARAM)GetDlgItem(d, IDCANCEL));
        } else {
            FillFileDialog(d, a.typed);
        }
        WaitGone(d);
    };
}

void openExistingFile(HWND owner) {
    std::string dir = folder();
    std::string path = dir + "\\clip.avi";
    HANDLE f = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ZCHECK(f != INVALID_HANDLE_VALUE, "a file to open is made");
    CloseHandle(f);

    CFileDialog dlg(TRUE, "avi", nullptr, OFN_FILEMUSTEXIST, kFilter, CWnd::FromHandle(owner));
    ZCHECK((dlg.m_ofn.Flags & OFN_FILEMUSTEXIST) != 0, "the caller's flags are kept");
    Answer a;
    a.title = "Open";
    a.typed = path;
    INT_PTR r = RunModal([&] { return dlg.DoModal(); }, answer(a, owner));
    ZCHECK(a.seen, "the open dialog appears");
    ZCHECK(!a.ownerEnabled, "its owner is disabled while it runs");
    ZCHECK(IsWindowEnabled(owner), "and enabled again afterwards");
    ZCHECK_EQ(1, a.filterCount, "the filter gives one file type");
    ZCHECK_EQ(std::string("AVI files(*.avi)"), a.filterText, "named by the text before the first '|'");
    ZCHECK_EQ((INT_PTR)IDOK, r, "choosing a file returns IDOK");
    ZCHECK_EQ(path, std::string((const char*)dlg.GetPathName()), "GetPathName is the full path chosen");
    ZCHECK_EQ(std::string("clip.avi"), std::string((const char*)dlg.GetFileName()), "GetFileName is its name");
    ZCHECK_EQ(std::string("avi"), std::string((const char*)dlg.GetFileExt()), "GetFileExt its extension");
    ZCHECK_EQ(std::string("clip"), std::string((const char*)dlg.GetFileTitle()), "GetFileTitle its bare name");
    ZCHECK_EQ(dir, std::string((const char*)dlg.GetFolderPath()), "GetFolderPath its folder");
    DeleteFileA(path.c_str());
}

void saveAddsDefaultExtension(HWND owner) {
    std::string dir = folder();
    CFileDialog dlg(FALSE, "avi", nullptr, OFN_FILEMUSTEXIST, kFilter, CWnd::FromHandle(owner));
    Answer a;
    a.title = "Save As";
    a.typed = dir + "\\result";
    INT_PTR r = RunModal([&] { return dlg.DoModal(); }, answer(a, owner));
    ZCHECK(a.seen, "the save dialog appears");
    ZCHECK_EQ((INT_PTR)IDOK, r, "choosing a name returns IDOK");
    ZCHECK_EQ(dir + "\\result.avi", std::string((const char*)dlg.GetPathName()),
              "a name typed without extension gets the default one");
}

void cancelReturnsIdCancel(HWND owner) {
    CFileDialog dlg(FALSE, "avi", nullptr, OFN_FILEMUSTEXIST, kFilter, CWnd::FromHandle(owner));
    Answer a;
    a.title = "Save As";
    INT_PTR r = RunModal([&] { return dlg.DoModal(); }, answer(a, owner));
    ZCHECK(a.seen, "the save dialog appears");
    ZCHECK_EQ((INT_PTR)IDCANCEL, r, "cancelling returns IDCANCEL");
    ZCHECK_EQ(std::string(""), std::string((const char*)dlg.GetPathName()), "and no path");
    ZCHECK(IsWindowEnabled(owner), "the owner is enabled again");
}

void filterConversion() {
    struct Case { const char* filter; const char* expect; size_t len; const char* what; };
    // Expected strings spelled with explicit zeros; len counts through the
    // final double zero.
    Case cases[] = {
        {"AVI files(*.avi)|*.avi|", "AVI files(*.avi)\0*.avi\0\0", 24, "a trailing '|' ends the list"},
        {"A|*.a|B|*.b|", "A\0*.a\0B\0*.b\0\0", 13, "pairs are kept in order"},
        {"A|*.a", "A\0*.a\0\0", 7, "a missing final '|' is supplied"},
    };
    for (auto& c : cases) {
        CFileDialog dlg(TRUE, nullptr, nullptr, 0, c.filter);
        const char* got = dlg.m_ofn.lpstrFilter;
        ZCHECK(got && std::string(got, c.len) == std::string(c.expect, c.len), c.what);
    }
    CFileDialog none(TRUE);
    ZCHECK(none.m_ofn.lpstrFilter == nullptr, "no filter gives none");
    ZCHECK(none.m_ofn.lpstrDefExt == nullptr, "and no default extension");
}

}  // namespace

int main() {
    HWND owner = HostWindow("ClFileDialogTestOwner", RECT{10, 10, 410, 310});
    zcheck::Scenario("filter conversion", filterConversion);
    zcheck::Scenario("open an existing file", [&] { openExistingFile(owner); });
    zcheck::Scenario("save adds the default extension", [&] { saveAddsDefaultExtension(owner); });
    zcheck::Scenario("cancel returns IDCANCEL", [&] { cancelReturnsIdCancel(owner); });
    DestroyWindow(owner);
    return zcheck_summary();
}
