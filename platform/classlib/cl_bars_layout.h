// Layout steps shared by the control bars and the dock bars (not part of
// the public interface; included by the bar sources).
#pragma once

#include <windows.h>

#include "cl_types.h"

namespace clbars {

// Twice the system's border, across and down.
inline int Border2X() { return 2 * ::GetSystemMetrics(SM_CXBORDER); }
inline int Border2Y() { return 2 * ::GetSystemMetrics(SM_CYBORDER); }

// Moves a child within a deferred batch unless it is already there.
inline void MoveChild(HDWP* phDWP, HWND hWnd, const CRect& rect) {
    HWND hWndParent = ::GetParent(hWnd);
    CRect rectOld;
    ::GetWindowRect(hWnd, &rectOld);
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&rectOld), 2);
    if (rectOld == rect) return;
    if (phDWP != nullptr && *phDWP != nullptr)
        *phDWP = ::DeferWindowPos(*phDWP, hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                                  SWP_NOACTIVATE | SWP_NOZORDER);
    else
        ::SetWindowPos(hWnd, nullptr, rect.left, rect.top, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOZORDER);
}

}  // namespace clbars
