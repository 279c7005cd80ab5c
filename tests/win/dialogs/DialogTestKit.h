// Playing the user of the program's dialogs: the test's main thread owns
// and shows the dialogs as the view does, while a user thread finds the
// windows, reads their controls and acts on them with the messages that
// mouse and keyboard produce.
#pragma once

#include <atomic>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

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

// The first visible dialog box that matches, waited for; null when none
// comes up in time.
inline HWND WaitFoundDialog(FindArgs a, int timeoutMs) {
    WaitUntil([&] {
        a.found = nullptr;
        EnumWindows(FindDialogProc, reinterpret_cast<LPARAM>(&a));
        return a.found != nullptr;
    }, timeoutMs);
    return a.found;
}

// A visible dialog box of this process with that caption (any when null)
// and, when given, that owner.
inline HWND WaitDialog(const char* caption, HWND owner = nullptr, int timeoutMs = 10000) {
    return WaitFoundDialog({caption, owner, nullptr, nullptr}, timeoutMs);
}

// A visible dialog box of this process other than dialog (a message box
// over it, say).
inline HWND WaitOtherDialog(HWND dialog, int timeoutMs = 10000) {
    return WaitFoundDialog({nullptr, nullptr, nullptr, dialog}, timeoutMs);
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

// A rectangle in dialog units, in the dialog's client pixels, rounded as
// the dialog manager places controls (the corner and the size each on its
// own).
inline RECT DialogUnits(HWND dialog, int x, int y, int cx, int cy) {
    RECT at = {x, y, x, y};
    RECT size = {0, 0, cx, cy};
    MapDialogRect(dialog, &at);
    MapDialogRect(dialog, &size);
    RECT r = {at.left, at.top, at.left + size.right, at.top + size.bottom};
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

// A dialog template as the resource holds it (the extended form).
struct TemplateItem {
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;
    std::string cls;    // "Button", "Edit", "Static", ... or the class name
    std::string text;
};
struct DialogTemplate {
    bool ok = false;
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, cx = 0, cy = 0;
    std::string caption;
    int pointSize = 0;
    std::string font;
    std::vector<TemplateItem> items;
};

namespace detail {
inline std::string ReadSzOrOrd(const WORD*& p, int* ordinal = nullptr) {
    std::string out;
    if (*p == 0xFFFF) {
        if (ordinal) *ordinal = p[1];
        p += 2;
        return out;
    }
    while (*p) out += static_cast<char>(*p++ & 0xFF);
    ++p;
    return out;
}
inline const WORD* AlignDword(const WORD* p, const BYTE* base) {
    size_t off = reinterpret_cast<const BYTE*>(p) - base;
    return reinterpret_cast<const WORD*>(base + ((off + 3) & ~static_cast<size_t>(3)));
}
}  // namespace detail

inline DialogTemplate LoadDialogTemplate(int id) {
    DialogTemplate t;
    HRSRC res = FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(5));   // RT_DIALOG
    if (!res) return t;
    const BYTE* base = static_cast<const BYTE*>(LockResource(LoadResource(GetModuleHandleA(nullptr), res)));
    if (!base) return t;
    const WORD* p = reinterpret_cast<const WORD*>(base);
    if (p[0] != 1 || p[1] != 0xFFFF) return t;   // not the extended form
    const DWORD* d = reinterpret_cast<const DWORD*>(p + 2);
    t.exStyle = d[1];
    t.style = d[2];
    p = reinterpret_cast<const WORD*>(d + 3);
    int count = *p++;
    t.x = static_cast<short>(p[0]);
    t.y = static_cast<short>(p[1]);
    t.cx = static_cast<short>(p[2]);
    t.cy = static_cast<short>(p[3]);
    p += 4;
    detail::ReadSzOrOrd(p);   // menu
    detail::ReadSzOrOrd(p);   // class
    t.caption = detail::ReadSzOrOrd(p);
    if (t.style & (DS_SETFONT | DS_SHELLFONT)) {
        t.pointSize = p[0];
        p += 3;   // size, weight, italic and charset
        t.font = detail::ReadSzOrOrd(p);
    }
    for (int i = 0; i < count; ++i) {
        p = detail::AlignDword(p, base);
        const DWORD* h = reinterpret_cast<const DWORD*>(p);
        TemplateItem item;
        item.exStyle = h[1];
        item.style = h[2];
        const short* pos = reinterpret_cast<const short*>(h + 3);
        item.x = pos[0];
        item.y = pos[1];
        item.cx = pos[2];
        item.cy = pos[3];
        item.id = static_cast<int>(*reinterpret_cast<const DWORD*>(pos + 4));
        p = reinterpret_cast<const WORD*>(pos + 6);
        int ordinal = -1;
        item.cls = detail::ReadSzOrOrd(p, &ordinal);
        static const char* const kOrdinals[] = {"Button", "Edit", "Static", "ListBox", "ScrollBar", "ComboBox"};
        if (ordinal >= 0x80 && ordinal <= 0x85) item.cls = kOrdinals[ordinal - 0x80];
        item.text = detail::ReadSzOrOrd(p);
        WORD extra = *p++;
        p = reinterpret_cast<const WORD*>(reinterpret_cast<const BYTE*>(p) + extra);
        t.items.push_back(item);
    }
    t.ok = true;
    return t;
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
