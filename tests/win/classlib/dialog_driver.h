// Helpers for the dialog tests: a driver thread that plays the user while
// the test's main thread sits in a modal loop, and lookups of the windows
// it answers (dialogs, message boxes).
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace dlgtest {

inline DWORD WINAPI driverTrampoline(LPVOID p) {
    auto* fn = static_cast<std::function<void()>*>(p);
    (*fn)();
    delete fn;
    return 0;
}

// Runs fn on a new thread (a Win32 thread, so it may call the API).
inline HANDLE StartDriver(std::function<void()> fn) {
    return CreateThread(nullptr, 0, driverTrampoline, new std::function<void()>(std::move(fn)), 0, nullptr);
}

// Waits for the driver to finish; a driver that hangs fails the run
// instead of blocking it until the suite's timeout.
inline bool JoinDriver(HANDLE h, DWORD timeoutMs = 30000) {
    DWORD r = WaitForSingleObject(h, timeoutMs);
    CloseHandle(h);
    return r == WAIT_OBJECT_0;
}

inline std::string Text(HWND h) {
    char buf[1024] = "";
    // Cross-thread reads go through the window's thread; bounded.
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutA(h, WM_GETTEXT, sizeof buf, (LPARAM)buf, SMTO_ABORTIFHUNG, 5000, &got)) return "";
    return std::string(buf);
}

inline std::string ClassOf(HWND h) {
    char buf[256] = "";
    GetClassNameA(h, buf, sizeof buf);
    return buf;
}

struct FindArgs {
    std::function<bool(HWND)> pred;
    HWND found;
};

inline BOOL CALLBACK findTop(HWND h, LPARAM lp) {
    auto* a = reinterpret_cast<FindArgs*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(h, &pid);
    if (pid == GetCurrentProcessId() && IsWindowVisible(h) && a->pred(h)) {
        a->found = h;
        return FALSE;
    }
    return TRUE;
}

// A visible top-level window of this process that satisfies pred, or NULL
// after the timeout.
inline HWND WaitWindow(const std::function<bool(HWND)>& pred, int timeoutMs = 10000) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        FindArgs a = {pred, nullptr};
        EnumWindows(findTop, reinterpret_cast<LPARAM>(&a));
        if (a.found) return a.found;
        Sleep(20);
    }
    return nullptr;
}

inline HWND WaitDialog(const std::string& title, int timeoutMs = 10000) {
    return WaitWindow([&](HWND h) { return ClassOf(h) == "#32770" && Text(h) == title; }, timeoutMs);
}

// A message box (or any dialog) owned by owner.
inline HWND WaitOwnedDialog(HWND owner, int timeoutMs = 10000) {
    return WaitWindow([&](HWND h) { return ClassOf(h) == "#32770" && GetWindow(h, GW_OWNER) == owner; }, timeoutMs);
}

inline bool WaitGone(HWND h, int timeoutMs = 10000) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        if (!IsWindow(h) || !IsWindowVisible(h)) return true;
        Sleep(20);
    }
    return false;
}

inline bool WaitUntil(const std::function<bool()>& cond, int timeoutMs = 10000) {
    for (int waited = 0; waited <= timeoutMs; waited += 20) {
        if (cond()) return true;
        Sleep(20);
    }
    return false;
}

inline BOOL CALLBACK collectStatic(HWND h, LPARAM lp) {
    if (ClassOf(h) == "Static") {
        std::string t = Text(h);
        if (!t.empty()) {
            auto* out = reinterpret_cast<std::string*>(lp);
            if (!out->empty()) *out += "\n";
            *out += t;
        }
    }
    return TRUE;
}

// The texts of a dialog's static controls (a message box's message).
inline std::string StaticTexts(HWND dlg) {
    std::string out;
    EnumChildWindows(dlg, collectStatic, reinterpret_cast<LPARAM>(&out));
    return out;
}

// The window with the keyboard focus on the thread that owns h.
inline HWND FocusOf(HWND h) {
    GUITHREADINFO gti = {};
    gti.cbSize = sizeof gti;
    GetGUIThreadInfo(GetWindowThreadProcessId(h, nullptr), &gti);
    return gti.hwndFocus;
}

// Presses a button as a click does (posted, so a modal window it opens
// does not block the driver).
inline void Click(HWND dlg, int id) { PostMessageA(GetDlgItem(dlg, id), BM_CLICK, 0, 0); }

inline void Key(HWND h, UINT vk) {
    PostMessageA(h, WM_KEYDOWN, vk, 1);
    PostMessageA(h, WM_KEYUP, vk, 0xC0000001);
}

inline LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) {
    DWORD_PTR r = 0;
    SendMessageTimeoutA(h, msg, wp, lp, SMTO_ABORTIFHUNG, 5000, &r);
    return (LRESULT)r;
}

// Answers every message box owned by owner with OK while it runs, and
// keeps their texts.
class BoxAnswerer {
public:
    explicit BoxAnswerer(HWND owner) : m_owner(owner), m_stop(CreateEventA(nullptr, TRUE, FALSE, nullptr)) {
        InitializeCriticalSection(&m_cs);
        m_thread = CreateThread(nullptr, 0, run, this, 0, nullptr);
    }
    ~BoxAnswerer() { Stop(); DeleteCriticalSection(&m_cs); CloseHandle(m_stop); }
    void Stop() {
        if (!m_thread) return;
        SetEvent(m_stop);
        WaitForSingleObject(m_thread, 10000);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
    std::vector<std::string> Texts() {
        EnterCriticalSection(&m_cs);
        auto t = m_texts;
        LeaveCriticalSection(&m_cs);
        return t;
    }

private:
    static DWORD WINAPI run(LPVOID p) {
        auto* self = static_cast<BoxAnswerer*>(p);
        while (WaitForSingleObject(self->m_stop, 20) == WAIT_TIMEOUT) {
            HWND box = WaitWindow([&](HWND h) { return ClassOf(h) == "#32770" && GetWindow(h, GW_OWNER) == self->m_owner; }, 0);
            if (!box) continue;
            std::string t = StaticTexts(box);
            EnterCriticalSection(&self->m_cs);
            self->m_texts.push_back(t);
            LeaveCriticalSection(&self->m_cs);
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), (LPARAM)GetDlgItem(box, IDOK));
            WaitGone(box, 5000);
        }
        return 0;
    }
    HWND m_owner;
    HANDLE m_stop;
    HANDLE m_thread = nullptr;
    CRITICAL_SECTION m_cs;
    std::vector<std::string> m_texts;
};

}  // namespace dlgtest
