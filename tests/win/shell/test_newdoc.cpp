// Ctrl+N renews the document in the same frame and view, and the keys bound
// to commands the program does not handle (Ctrl+S, the edit keys, F6 and
// Shift+F6) start nothing: no dialog, no file, no change of window.
#include "tests/win/shell/shell_helpers.h"

using namespace shelltest;

int main() {
    return RunWithMainWindow([](HWND frame) {
        // The keys reach the program's key table: Ctrl+O opens the open dialog.
        winui::Key('O', true);
        HWND open = winui::WaitDialog(nullptr, 5000);
        ZCHECK(open != nullptr, "Ctrl+O opens the open dialog");
        if (open) {
            winui::PressButton(open, IDCANCEL);
            ZCHECK(winui::WaitGone(open), "the open dialog is cancelled");
        }
        winui::Sync();

        HWND view = ViewWindow();
        CWnd* viewObject = nullptr;
        CDocument* doc = nullptr;
        CWnd* frameObject = nullptr;
        // MFC objects are read through OnUi, on the UI thread, and their pointers are compared
        // after each Ctrl+N.
        winui::OnUi([&] {
            frameObject = Frame();
            viewObject = Frame()->GetActiveView();
            doc = Frame()->GetActiveDocument();
        });
        ZCHECK(viewObject != nullptr && doc != nullptr, "the frame has an active view and a document");

        // Three rounds check that repeated renewals keep reusing the same objects, not just the
        // first one.
        for (int round = 0; round < 3; ++round) {
            winui::Key('N', true);
            winui::Sync();
            ZCHECK(winui::FindDialog() == nullptr, "Ctrl+N asks nothing");
            ZCHECK(IsWindow(frame) && winui::MainWindow() == frame, "Ctrl+N keeps the frame window");
            ZCHECK(IsWindow(view) && ViewWindow() == view, "Ctrl+N keeps the view window");
            CWnd* viewAfter = nullptr;
            CDocument* docAfter = nullptr;
            CWnd* frameAfter = nullptr;
            winui::OnUi([&] {
                frameAfter = Frame();
                viewAfter = Frame()->GetActiveView();
                docAfter = Frame()->GetActiveDocument();
            });
            ZCHECK(frameAfter == frameObject && viewAfter == viewObject && docAfter == doc,
                   "Ctrl+N reuses the frame, view and document objects");
            // The title must stay "Untitled - Zarn", which shows no file was bound to the
            // document.
            ZCHECK_EQ(std::string("Untitled - Zarn"), winui::Text(frame), "the title stays the untitled one");
        }

        // Keys without a handler of the program's own.
        char dir[MAX_PATH];
        GetCurrentDirectoryA(sizeof(dir), dir);
        // Entries are counted before and after the keys. Entries such as "." and ".." are counted
        // both times, so only a change in the number matters.
        auto fileCount = [&] {
            WIN32_FIND_DATAA fd;
            HANDLE h = FindFirstFileA((std::string(dir) + "\\*").c_str(), &fd);
            int n = 0;
            if (h != INVALID_HANDLE_VALUE) {
                // The do/while counts the entry FindFirstFileA returned, then each further one.
                do ++n;
                while (FindNextFileA(h, &fd));
                FindClose(h);
            }
            return n;
        };
        int filesBefore = fileCount();
        struct Case {
            UINT vk;
            bool ctrl, shift, alt;
            const char* name;
        } keys[] = {
            {'S', true, false, false, "Ctrl+S"},
            {'Z', true, false, false, "Ctrl+Z"},
            {'X', true, false, false, "Ctrl+X"},
            {'C', true, false, false, "Ctrl+C"},
            {'V', true, false, false, "Ctrl+V"},
            {VK_BACK, false, false, true, "Alt+Backspace"},
            {VK_DELETE, false, true, false, "Shift+Delete"},
            {VK_INSERT, true, false, false, "Ctrl+Insert"},
            {VK_INSERT, false, true, false, "Shift+Insert"},
            {VK_F6, false, false, false, "F6"},
            {VK_F6, false, true, false, "Shift+F6"},
        };
        for (const Case& k : keys) {
            winui::Key(k.vk, k.ctrl, k.shift, k.alt);
            winui::Sync();
            // A short 300 ms wait is enough to catch a dialog that a key would open.
            HWND dlg = winui::WaitDialog(nullptr, 300);
            ZCHECK(dlg == nullptr, std::string(k.name) + " opens no dialog");
            // Any dialog that did open is cancelled, so a modal window does not swallow the keys
            // that follow.
            if (dlg) {
                winui::PressButton(dlg, IDCANCEL);
                winui::WaitGone(dlg);
            }
            // MainWindow is given 1000 ms to report the frame, and the view window handle must be
            // unchanged.
            ZCHECK(winui::MainWindow(1000) == frame && ViewWindow() == view,
                   std::string(k.name) + " leaves the frame and the view as they are");
        }
        ZCHECK_EQ(filesBefore, fileCount(), "none of these keys writes a file");
        ZCHECK_EQ(std::string("Untitled - Zarn"), winui::Text(frame), "the title is unchanged");
    });
}
