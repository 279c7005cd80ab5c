// The progress dialog as the view uses it: created once, hidden; shown at
// the start of a run; hidden, never destroyed, by its close box and by Enter
// and Escape, with the shown flag cleared each time.
#include "classlib.h"
#include "resource.h"
#include "app/dialogs/DialogProc.h"
#include "tests/support/wincheck.h"
#include "tests/support/winui.h"

using namespace winui;

static CWinApp theTestApp("Zarn dialog tests");

namespace {

// Lets the window thread handle what came in, through the class library's
// own message loop (the program's loop: keys reach a modeless dialog's
// keyboard handling there), until cond holds.
bool PumpUntil(const std::function<bool()>& cond, int timeoutMs = 5000) {
    DWORD start = GetTickCount();
    while (!cond()) {
        if (static_cast<int>(GetTickCount() - start) > timeoutMs) return false;
        // Each message is taken here and handled as the class library's
        // loop handles it; its pump's GetMessage could wait on for a message
        // that a peek saw (a paint or a hide from another thread) but that
        // was gone by the time it looked.
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            CWinThread* pThread = AfxGetThread();
            if (!pThread || !pThread->PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        } else {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
    }
    return true;
}

// The view's showing at the start of a run.
void ShowForRun(CDialogProc& proc) {
    proc.CenterWindow();
    proc.ShowWindow(SW_SHOW);
    proc.m_bShown = 1;
    ::SendMessageA(proc.m_ctrlProgress.m_hWnd, PBM_SETPOS, 0, 0);
}

}  // namespace

int main() {
    StartWatchdog(120000);
    StartApp();

    zcheck::Scenario("the template", [] {
        // The template as the resource holds it.
        DialogTemplate t = LoadDialogTemplate(IDD_PROGRESS);
        ZCHECK(t.ok, "template 141 is there, in the extended form");
        ZCHECK_EQ(std::string("Processing Progress"), t.caption, "the caption");
        ZCHECK(t.cx == 391 && t.cy == 38, "391 x 38 dialog units");
        ZCHECK(t.pointSize == 8 && t.font == "MS Shell Dlg", "font 8 MS Shell Dlg");
        ZCHECK((t.style & (DS_MODALFRAME | WS_CAPTION | WS_SYSMENU)) == (DS_MODALFRAME | WS_CAPTION | WS_SYSMENU),
               "a modal frame with caption and system menu");
        ZCHECK(!(t.style & WS_VISIBLE), "not visible when created");
        ZCHECK_EQ(1u, t.items.size(), "one control");
        if (!t.items.empty()) {
            const TemplateItem& bar = t.items[0];
            ZCHECK_EQ(IDC_PROGRESS_BAR, bar.id, "the progress bar 1016");
            ZCHECK(lstrcmpiA("msctls_progress32", bar.cls.c_str()) == 0, "of class msctls_progress32");
            ZCHECK(bar.x == 7 && bar.y == 6 && bar.cx == 377 && bar.cy == 17, "at 7, 6, 377 x 17");
            ZCHECK((bar.style & (WS_CHILD | WS_VISIBLE | WS_BORDER)) == (WS_CHILD | WS_VISIBLE | WS_BORDER),
                   "a visible child with a border");
        }
    });

    // The dialog of the scenarios below, as the view keeps it.
    CDialogProc proc(nullptr);
    HWND d = nullptr, bar = nullptr;
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);

    zcheck::Scenario("created once, hidden", [&] {
        ZCHECK_EQ(0, (int)proc.m_bShown, "not shown before it is created");
        ZCHECK_EQ(std::string("CDialogProc"), std::string(proc.GetRuntimeClass()->m_lpszClassName), "its class name");

        // Created once by the view, modeless, hidden, with no parent.
        ZCHECK(proc.Create(IDD_PROGRESS, nullptr), "the window is created from template 141");
        d = proc.m_hWnd;
        ZCHECK(IsWindow(d), "the window exists");
        ZCHECK(!IsWindowVisible(d), "and is hidden");
        ZCHECK_EQ(0, (int)proc.m_bShown, "the shown flag is clear");
        ZCHECK_EQ(std::string("Processing Progress"), Text(d), "the caption");
        LONG style = GetWindowLongA(d, GWL_STYLE);
        ZCHECK((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU) && (style & DS_MODALFRAME),
               "a modal frame with caption and close box");
        RECT client;
        GetClientRect(d, &client);
        ZCHECK_EQ(RectText(DialogUnits(d, 0, 0, 391, 38)), RectText(client), "391 x 38 dialog units");

        bar = GetDlgItem(d, IDC_PROGRESS_BAR);
        ZCHECK(bar != nullptr, "the progress bar 1016");
        ZCHECK(proc.m_ctrlProgress.m_hWnd == bar, "bound to m_ctrlProgress");
        ZCHECK(lstrcmpiA("msctls_progress32", ClassName(bar).c_str()) == 0, "a progress control");
        ZCHECK_EQ(RectText(DialogUnits(d, 7, 6, 377, 17)), RectText(ChildRect(bar)), "at 7, 6, 377 x 17");
        LONG barStyle = GetWindowLongA(bar, GWL_STYLE);
        ZCHECK((barStyle & WS_VISIBLE) && (barStyle & WS_CHILD), "a visible child");
        ZCHECK_EQ(0, (int)SendMessageA(bar, PBM_GETRANGE, TRUE, 0), "the range starts at 0");
        ZCHECK_EQ(100, (int)SendMessageA(bar, PBM_GETRANGE, FALSE, 0), "and ends at 100");
        ZCHECK(GetWindow(GetWindow(d, GW_CHILD), GW_HWNDNEXT) == nullptr, "the bar is the only control");
    });

    zcheck::Scenario("shown for a run", [&] {
        // Shown at the start of a run, centred, the bar at 0; the view moves it.
        ShowForRun(proc);
        ZCHECK(IsWindowVisible(d), "shown for a run");
        ::SendMessageA(proc.m_ctrlProgress.m_hWnd, PBM_SETPOS, 42, 0);
        ZCHECK_EQ(42, (int)SendMessageA(bar, PBM_GETPOS, 0, 0), "the bar shows the percentage sent");
        RECT wr;
        GetWindowRect(d, &wr);
        ZCHECK(abs((wr.left + wr.right) / 2 - (work.left + work.right) / 2) <= 2 &&
                   abs((wr.top + wr.bottom) / 2 - (work.top + work.bottom) / 2) <= 2,
               "centred on the screen: " + RectText(wr));
    });

    zcheck::Scenario("hidden, never destroyed, by the user", [&] {
        // The close box, Escape, Enter and the close message each hide it and
        // clear the flag; the window stays for the next run, which shows it
        // again at the place the view sets.
        const struct {
            const char* how;
            std::function<void()> act;
        } closers[] = {
            {"the close box", [&] { CloseBox(d); }},
            {"Escape",
             [&] {
                 SetForegroundWindow(d);
                 SetFocus(d);
                 PostKey(VK_ESCAPE);
             }},
            {"Enter",
             [&] {
                 SetForegroundWindow(d);
                 SetFocus(d);
                 PostKey(VK_RETURN);
             }},
            {"WM_CLOSE", [&] { PostMessageA(d, WM_CLOSE, 0, 0); }},
        };
        for (const auto& c : closers) {
            const std::string how = c.how;
            ShowForRun(proc);
            PumpUntil([&] { return IsWindowVisible(d) != FALSE; }, 1000);
            ZCHECK(IsWindowVisible(d) && proc.m_bShown == 1, how + ": shown before");
            c.act();
            ZCHECK(PumpUntil([&] { return !IsWindowVisible(d); }), how + " hides the dialog");
            ZCHECK_EQ(0, (int)proc.m_bShown, how + " clears the shown flag");
            ZCHECK(IsWindow(d) && proc.m_hWnd == d, how + " keeps the window");
            ZCHECK(proc.m_ctrlProgress.m_hWnd == bar, how + " keeps the bar");
        }
    });

    zcheck::Scenario("shown centred again by the next run", [&] {
        // Moved by the user, hidden, shown by the next run: centred again.
        ShowForRun(proc);
        SetWindowPos(d, nullptr, 5, 5, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
        CloseBox(d);
        PumpUntil([&] { return !IsWindowVisible(d); });
        ShowForRun(proc);
        RECT wr;
        GetWindowRect(d, &wr);
        ZCHECK(abs((wr.left + wr.right) / 2 - (work.left + work.right) / 2) <= 2,
               "the next run shows it centred again");
        ZCHECK_EQ(0, (int)SendMessageA(bar, PBM_GETPOS, 0, 0), "with the bar at 0");
    });

    zcheck::Scenario("hidden by the worker", [&] {
        // Hidden from another thread as the worker does at the end of a run.
        ShowForRun(proc);
        ZCHECK(PumpUntil([&] { return IsWindowVisible(d) != FALSE; }), "shown for a run before");
        struct Worker {
            static DWORD WINAPI Run(LPVOID p) {
                CDialogProc* dlg = static_cast<CDialogProc*>(p);
                ::ShowWindowAsync(dlg->m_hWnd, SW_HIDE);
                dlg->m_bShown = 0;
                return 0;
            }
        };
        HANDLE worker = CreateThread(nullptr, 0, Worker::Run, &proc, 0, nullptr);
        ZCHECK(PumpUntil([&] { return !IsWindowVisible(d); }), "a hiding from the worker reaches the window");
        WaitForSingleObject(worker, 5000);
        CloseHandle(worker);
        ZCHECK_EQ(0, (int)proc.m_bShown, "and the flag is clear");
    });

    proc.DestroyWindow();
    ZCHECK(!IsWindow(d), "the view's end destroys the window");
    return zcheck_summary();
}
