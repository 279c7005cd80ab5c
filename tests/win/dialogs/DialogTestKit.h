// Playing the user of the program's dialogs: the test's main thread owns
// and shows the dialogs as the view does, while a user thread finds the
// windows, reads their controls and acts on them with the messages that
// mouse and keyboard produce.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>

#include "classlib.h"
#include "tests/support/wincheck.h"

namespace dlgtest {

inline DWORD& WindowThread() {
    static DWORD id = 0;
    return id;
}

inline bool WaitUntil(const std::function<bool()>& cond, int timeoutMs = 10000) {
    DWORD start = GetTickCount();
    for (;;) {
        if (cond()) return true;
        if (static_cast<int>(GetTickCount() - start) >= timeoutMs) return false;
        Sleep(20);
    }
}

inline std::string ClassOf(HWND hwnd) {
    char buf[256] = "";
    GetClassNameA(hwnd, buf, sizeof buf);
    return buf;
}

inline std::string TextOf(HWND hwnd) {
    if (!hwnd) return std::string();
    char buf[1024] = "";
    SendMessageA(hwnd, WM_GETTEXT, sizeof buf, reinterpret_cast<LPARAM>(buf));
    return buf;
}

struct FindArgs {
    const char* caption;
    HWND owner;
    HWND found;
    HWND except;
};

inline BOOL CALLBACK FindDialogProc(HWND hwnd, LPARAM lp) {
    FindArgs* a = reinterpret_cast<FindArgs*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(hwnd) || ClassOf(hwnd) != "#32770") return TRUE;
    if (a->caption && TextOf(hwnd) != a->caption) return TRUE;
    if (a->owner && GetWindow(hwnd, GW_OWNER) != a->owner) return TRUE;
    if (hwnd == a->except) return TRUE;
    a->found = hwnd;
    return FALSE;
}

// A visible dialog box of this process with that caption (any when null)
// and, when given, that owner.
inline HWND WaitDialog(const char* caption, HWND owner = nullptr, int timeoutMs = 10000) {
    FindArgs a = {caption, owner, nullptr, nullptr};
    WaitUntil([&] {
        a.found = nullptr;
        EnumWindows(FindDialogProc, reinterpret_cast<LPARAM>(&a));
        return a.found != nullptr;
    }, timeoutMs);
    return a.found;
}

// A visible dialog box of this process other than dialog (a message box
// over it, say).
inline HWND WaitOtherDialog(HWND dialog, int timeoutMs = 10000) {
    FindArgs a = {nullptr, nullptr, nullptr, dialog};
    WaitUntil([&] {
        a.found = nullptr;
        EnumWindows(FindDialogProc, reinterpret_cast<LPARAM>(&a));
        return a.found != nullptr;
    }, timeoutMs);
    return a.found;
}

// Until the window is destroyed or hidden.
inline bool WaitGone(HWND hwnd, int timeoutMs = 10000) {
    return WaitUntil([&] { return !IsWindow(hwnd) || !IsWindowVisible(hwnd); }, timeoutMs);
}

// A button clicked with the mouse (posted: a handler that opens a modal
// dialog does not hold the user up).
inline void Click(HWND dialog, int id) {
    HWND button = GetDlgItem(dialog, id);
    if (button) PostMessageA(button, BM_CLICK, 0, 0);
}

inline bool Checked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item && SendMessageA(item, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// A key pressed while the window thread has the focus where it has it.
inline void Key(UINT vk) {
    GUITHREADINFO gti = {};
    gti.cbSize = sizeof gti;
    HWND target = nullptr;
    if (GetGUIThreadInfo(WindowThread(), &gti)) target = gti.hwndFocus ? gti.hwndFocus : gti.hwndActive;
    if (!target) return;
    UINT scan = MapVirtualKeyA(vk, 0);
    LPARAM lp = 1 | (static_cast<LPARAM>(scan) << 16);
    PostMessageA(target, WM_KEYDOWN, vk, lp);
    PostMessageA(target, WM_KEYUP, vk, lp | 0xC0000000);
}

// The close box of the caption bar.
inline void CloseBox(HWND window) { PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

// A rectangle in dialog units, in the dialog's client pixels.
inline RECT DialogUnits(HWND dialog, int x, int y, int cx, int cy) {
    RECT r = {x, y, x + cx, y + cy};
    MapDialogRect(dialog, &r);
    return r;
}

// Where a child window is, in its parent's client pixels.
inline RECT ChildRect(HWND child) {
    RECT r;
    GetWindowRect(child, &r);
    MapWindowPoints(HWND_DESKTOP, GetParent(child), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

inline std::string RectText(const RECT& r) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%ld,%ld)-(%ld,%ld)", static_cast<long>(r.left), static_cast<long>(r.top),
                  static_cast<long>(r.right), static_cast<long>(r.bottom));
    return buf;
}

// The user thread: runs the script beside the window thread.
class User {
public:
    explicit User(std::function<void()> script) : script_(std::move(script)) {
        WindowThread() = GetCurrentThreadId();
        thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    }
    // Waits for the script (pumping the window thread's messages meanwhile).
    bool Join(int timeoutMs = 60000) {
        DWORD start = GetTickCount();
        while (MsgWaitForMultipleObjects(1, &thread_, FALSE, 100, QS_ALLINPUT) != WAIT_OBJECT_0) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (static_cast<int>(GetTickCount() - start) > timeoutMs) return false;
        }
        return true;
    }
    ~User() {
        if (thread_) CloseHandle(thread_);
    }

private:
    static DWORD WINAPI Run(LPVOID self) {
        static_cast<User*>(self)->script_();
        return 0;
    }
    std::function<void()> script_;
    HANDLE thread_ = nullptr;
};

inline DWORD WINAPI WatchdogProc(LPVOID p) {
    Sleep(static_cast<DWORD>(reinterpret_cast<INT_PTR>(p)));
    std::printf("FAILED: the test exceeded its time limit\n");
    ++zcheck::failed();
    zcheck_summary();
    ExitProcess(3);
    return 0;
}

// The application object of a test program: the dialogs run inside an
// application of the class library as in the program, without its windows.
// Start() sets it up as the program's start does before InitInstance.
class TestApp : public CWinApp {
public:
    TestApp() : CWinApp("Zarn dialog tests") {}
    void Start() {
        static char empty[] = "";
        AfxWinInit(GetModuleHandleA(nullptr), nullptr, empty, SW_SHOWNORMAL);
        INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS | ICC_STANDARD_CLASSES};
        InitCommonControlsEx(&icc);
    }
};

// Ends the test program when it hangs (a dialog that never closes).
inline void Watchdog(int ms) {
    CreateThread(nullptr, 0, WatchdogProc, reinterpret_cast<LPVOID>(static_cast<INT_PTR>(ms)), 0, nullptr);
}

}  // namespace dlgtest
