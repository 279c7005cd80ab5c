// The Win32 toolchain end to end: a window class is registered, a window
// with a progress bar is created on the test display, messages reach the
// control and its answers come back.
#include <windows.h>
#include <commctrl.h>

#include "tests/support/wincheck.h"

static LRESULT CALLBACK HostProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcA(hwnd, msg, wp, lp);
}

int main() {
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_PROGRESS_CLASS};
    ZCHECK(InitCommonControlsEx(&icc), "common controls initialise");

    WNDCLASSA wc = {};
    wc.lpfnWndProc = HostProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZarnToolchainHost";
    ZCHECK(RegisterClassA(&wc) != 0, "the host window class registers");

    HWND host = CreateWindowExA(0, "ZarnToolchainHost", "host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10, 300, 120,
                                nullptr, nullptr, wc.hInstance, nullptr);
    ZCHECK(host != nullptr, "the host window is created");
    HWND bar = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 200, 20, host, (HMENU)1,
                               wc.hInstance, nullptr);
    ZCHECK(bar != nullptr, "the progress bar is created");

    SendMessageA(bar, PBM_SETRANGE32, 0, 100);
    LRESULT previous = SendMessageA(bar, PBM_SETPOS, 42, 0);
    ZCHECK_EQ(0, (int)previous, "PBM_SETPOS returns the previous position");
    ZCHECK_EQ(42, (int)SendMessageA(bar, PBM_GETPOS, 0, 0), "PBM_GETPOS reads back the position set");
    ZCHECK_EQ(100, (int)SendMessageA(bar, PBM_GETRANGE, FALSE, 0), "the upper bound is the one set");
    ZCHECK(GetParent(bar) == host, "the bar is a child of the host window");

    DestroyWindow(host);
    return zcheck_summary();
}
