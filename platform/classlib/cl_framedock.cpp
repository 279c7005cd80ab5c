// The docking members of CFrameWnd: dock bars, docking and floating bars,
// showing and hiding them.
#include "classlib.h"

#include <algorithm>
#include <vector>

namespace {

// The four dock bars: window id and the bar style of each side.
const DWORD kDockBarMap[4][2] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

// The frame's dock bar with this window id, if it has one.
CDockBar* dockBarById(CFrameWnd* pFrame, UINT nID) {
    // GetControlBar matches any bar with this id, so IsDockBar is checked before the cast; an
    // ordinary bar that shares the id yields nullptr.
    CControlBar* p = pFrame->GetControlBar(nID);
    return p != nullptr && p->IsDockBar() ? static_cast<CDockBar*>(p) : nullptr;
}

}  // namespace

void CFrameWnd::EnableDocking(DWORD dwDockStyle) {
    // Sides are ORed in, so sides enabled by earlier calls stay enabled.
    m_dwDockStyle |= dwDockStyle & CBRS_ALIGN_ANY;
    for (int i = 0; i < 4; i++) {
        // Only the sides named in dwDockStyle get a dock bar, and a side whose dock bar id already
        // resolves is skipped, so a second call with the same style creates nothing.
        if (!(kDockBarMap[i][1] & dwDockStyle & CBRS_ALIGN_ANY)) continue;
        if (GetControlBar(kDockBarMap[i][0]) != nullptr) continue;
        CDockBar* pDock = new CDockBar;
        if (!pDock->Create(this, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | kDockBarMap[i][1],
                           kDockBarMap[i][0])) {
            // When Create fails the object is deleted and that side stays without a dock bar; the
            // other sides are still tried.
            delete pDock;
            continue;
        }
    }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect) {
    // With nDockBarID 0, or an id with no dock bar, dockBarById returns nullptr and the other
    // overload picks the side from the bar's alignment.
    DockControlBar(pBar, dockBarById(this, nDockBarID), lpRect);
}

// With no dock bar given, the bar docks on the side its alignment names.
void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect) {
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr) return;
    if (pDockBar == nullptr) {
        for (int i = 0; i < 4; i++) {
            // The bar's alignment must equal one side's bits exactly, so a bar aligned to two or
            // more sides matches no entry and pDockBar stays nullptr.
            if ((kDockBarMap[i][1] & CBRS_ALIGN_ANY) == (pBar->m_dwStyle & CBRS_ALIGN_ANY)) {
                pDockBar = dockBarById(this, kDockBarMap[i][0]);
                break;
            }
        }
    }
    // Also reached when EnableDocking was never called for that side; the bar is then left where
    // it is.
    if (pDockBar == nullptr) return;
    pDockBar->DockControlBar(pBar, lpRect);
}

void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle) {
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr) return;
    // A bar already floating alone in this orientation only moves.
    if (pBar->m_pDockSite != nullptr && pBar->m_pDockBar != nullptr) {
        CDockBar* pDockBar = pBar->m_pDockBar;
        // Only a floating dock bar holding just this bar, in a frame that shares an alignment bit
        // with dwStyle, takes this path.
        if (pDockBar->m_bFloating && pDockBar->GetDockedCount() == 1 &&
            (dwStyle & pDockBar->m_dwStyle & CBRS_ALIGN_ANY) != 0) {
            CFrameWnd* pDockFrame = pDockBar->GetParentFrame();
            if (pDockFrame != nullptr) {
                pDockFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                pDockFrame->RecalcLayout(TRUE);
                pDockFrame->UpdateWindow();
                return;
            }
        }
    }
    // A dynamically sized bar asked to float vertically gets top alignment instead:
    // CBRS_ALIGN_LEFT with CBRS_SIZE_DYNAMIC becomes CBRS_ALIGN_TOP | CBRS_SIZE_DYNAMIC.
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
        dwStyle |= CBRS_SIZE_DYNAMIC;
        if (dwStyle & CBRS_ORIENT_VERT) {
            dwStyle &= ~CBRS_ALIGN_ANY;
            dwStyle |= CBRS_ALIGN_TOP;
        }
    }
    CMiniDockFrameWnd* pDockFrame = CreateFloatingFrame(dwStyle);
    if (pDockFrame == nullptr) return;
    pDockFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A floating frame with no owner yet takes the bar's window as its owner.
    if (pDockFrame->m_hWndOwner == nullptr) pDockFrame->m_hWndOwner = pBar->m_hWnd;
    pDockFrame->m_wndDockBar.DockControlBar(pBar);
    pDockFrame->RecalcLayout(TRUE);
    // The floating frame is shown only while this frame is visible.
    if (GetStyle() & WS_VISIBLE) {
        pDockFrame->ShowWindow(SW_SHOWNA);
        pDockFrame->UpdateWindow();
    }
}

CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle) {
    CMiniDockFrameWnd* pFrame = new CMiniDockFrameWnd;
    if (!pFrame->Create(this, dwStyle)) {
        // A frame whose window never existed is not deleted by PostNcDestroy.
        if (pFrame->GetSafeHwnd() == nullptr) delete pFrame;
        return nullptr;
    }
    return pFrame;
}

CControlBar* CFrameWnd::GetControlBar(UINT nID) {
    // Id 0 never matches a bar.
    if (nID == 0) return nullptr;
    for (CControlBar* pBar : m_listControlBars)
        if (pBar != nullptr && pBar->GetSafeHwnd() != nullptr && (UINT)::GetDlgCtrlID(pBar->m_hWnd) == nID) return pBar;
    return nullptr;
}

void CFrameWnd::AddControlBar(CControlBar* pBar) {
    // A bar already in the list is not added again, so each bar keeps the position of its first
    // add.
    if (std::find(m_listControlBars.begin(), m_listControlBars.end(), pBar) == m_listControlBars.end())
        m_listControlBars.push_back(pBar);
}

// Removing a bar that is not in the list does nothing.
void CFrameWnd::RemoveControlBar(CControlBar* pBar) { m_listControlBars.remove(pBar); }

void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay) {
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr) return;
    // The layout is redone in the frame that lays the bar out, which is this frame when the bar
    // reports none.
    CFrameWnd* pParentFrame = pBar->GetDockingFrame();
    if (pParentFrame == nullptr) pParentFrame = this;
    if (bDelay) {
        // With bDelay the bar only records the wanted state and the layout waits for idle time.
        pBar->DelayShow(bShow);
        pParentFrame->DelayRecalcLayout();
    } else {
        pBar->SetWindowPos(
            nullptr, 0, 0, 0, 0,
            SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        pBar->DelayShow(bShow);
        // Hiding a floating bar skips the layout here; its floating frame is handled below.
        if (bShow || !pBar->IsFloating()) pParentFrame->RecalcLayout(FALSE);
    }
    // A floating frame shows while one of its bars does.
    if (pBar->IsFloating() && pParentFrame != this) {
        // With no dock bar the count is taken from bShow: 1 when showing, 0 when hiding.
        int nVisCount = pBar->m_pDockBar != nullptr ? pBar->m_pDockBar->GetDockedVisibleCount() : (bShow ? 1 : 0);
        // The first visible bar shows the floating frame, none visible hides it, and any other
        // count relays it out unless bDelay left that to idle time.
        if (nVisCount == 1 && bShow)
            pParentFrame->ShowWindow(SW_SHOWNA);
        else if (nVisCount == 0)
            pParentFrame->ShowWindow(SW_HIDE);
        else if (!bDelay)
            pParentFrame->RecalcLayout(FALSE);
    }
}

DWORD CFrameWnd::CanDock(CRect rect, DWORD dwDockStyle, CDockBar** ppDockBar) {
    // Only the side bits and CBRS_FLOAT_MULTI of the request are kept.
    dwDockStyle &= CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI;
    if (ppDockBar != nullptr) *ppDockBar = nullptr;
    for (CControlBar* pBar : m_listControlBars) {
        if (pBar == nullptr || !pBar->IsDockBar() || pBar->GetSafeHwnd() == nullptr) continue;
        CDockBar* pDockBar = static_cast<CDockBar*>(pBar);
        if (!pDockBar->IsWindowVisible() || !(pDockBar->m_dwStyle & dwDockStyle & CBRS_ALIGN_ANY)) continue;
        // A floating dock bar accepts another bar only when both it and the request carry
        // CBRS_FLOAT_MULTI.
        if (pDockBar->m_bFloating && !(dwDockStyle & pDockBar->m_dwStyle & CBRS_FLOAT_MULTI)) continue;
        CRect rectBar;
        pDockBar->GetWindowRect(&rectBar);
        // An empty dock bar is still a one-pixel target along its edge.
        if (rectBar.Width() == 0) rectBar.right++;
        if (rectBar.Height() == 0) rectBar.bottom++;
        // IntersectRect overwrites rectBar, which is only used as the test. For an empty top bar
        // at y=100 the rect becomes 100..101, so a drag rect spanning y=95..105 hits it.
        if (rectBar.IntersectRect(&rectBar, &rect)) {
            if (ppDockBar != nullptr) *ppDockBar = pDockBar;
            // The first dock bar in list order that overlaps wins; the result holds the style bits
            // it shares with the request, such as CBRS_ALIGN_TOP.
            return pDockBar->m_dwStyle & dwDockStyle;
        }
    }
    return 0;
}

void CFrameWnd::NotifyFloatingWindows(DWORD dwFlags) {
    for (CControlBar* pBar : m_listControlBars) {
        if (pBar == nullptr || !pBar->IsDockBar() || pBar->GetSafeHwnd() == nullptr) continue;
        CDockBar* pDockBar = static_cast<CDockBar*>(pBar);
        if (!pDockBar->m_bFloating) continue;
        CFrameWnd* pFrame = pDockBar->GetParentFrame();
        // The message goes to each floating frame, never back to this frame.
        if (pFrame != nullptr && pFrame != this) pFrame->SendMessage(WM_FLOATSTATUS, dwFlags, 0);
    }
}

// Destroys the dock bars (with the bars docked in them) and the floating
// frames; the list changes while they go, so it is copied first.
void CFrameWnd::DestroyDockBars() {
    // Handles are collected instead of pointers, so each one is looked up again below.
    std::vector<HWND> dockBars;
    for (CControlBar* pBar : m_listControlBars)
        if (pBar != nullptr && pBar->IsDockBar() && pBar->GetSafeHwnd() != nullptr) dockBars.push_back(pBar->m_hWnd);
    for (HWND hWnd : dockBars) {
        // A dock bar that no longer has a live window, or whose wrapper is gone, is skipped.
        CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
        if (pWnd == nullptr || !::IsWindow(hWnd)) continue;
        CDockBar* pDockBar = static_cast<CDockBar*>(pWnd);
        if (pDockBar->m_bFloating) {
            CFrameWnd* pFrame = pDockBar->GetParentFrame();
            // Destroying the floating frame takes its dock bar and bars with it.
            if (pFrame != nullptr && pFrame != this) pFrame->DestroyWindow();
        } else {
            pDockBar->DestroyWindow();
        }
    }
}
