// CControlBar: a bar along a frame's edge (its borders, gripper, layout
// and command-state updates).
#include "classlib.h"
#include "cl_bars_layout.h"

#include <algorithm>

namespace {

// Gripper geometry of a horizontal bar (left end) or a vertical one (top).
const int kCxGripper = 3;
const int kCxBorderGripper = 2;

}  // namespace

// ---- CControlBar --------------------------------------------------------------

IMPLEMENT_DYNAMIC(CControlBar, CWnd)

BEGIN_MESSAGE_MAP(CControlBar, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_NCPAINT()
ON_WM_NCCALCSIZE()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEACTIVATE()
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
ON_MESSAGE(WM_IDLEUPDATECMDUI, OnIdleUpdateCmdUI)
END_MESSAGE_MAP()

CControlBar::CControlBar()
    : m_cxLeftBorder(6),
      m_cxRightBorder(6),
      m_cyTopBorder(1),
      m_cyBottomBorder(1),
      m_cxDefaultGap(2),
      m_nMRUWidth(32767),
      m_nCount(0),
      m_bAutoDelete(FALSE),
      m_dwStyle(0),
      m_dwDockStyle(0),
      m_pDockSite(nullptr),
      m_pDockBar(nullptr),
      m_pDockContext(nullptr),
      m_nStateFlags(0) {}

// Calls DestroyWindow first so that, while the window still exists, OnDestroy unlinks the bar from
// its dock site; the later checks cover a bar with no window or one still held by a dock bar. The
// context pointer is cleared before the delete so the bar never points at a context that is being
// destroyed.
CControlBar::~CControlBar() {
    DestroyWindow();
    if (m_pDockSite != nullptr) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    if (m_pDockBar != nullptr) {
        m_pDockBar->RemoveControlBar(this);
        m_pDockBar = nullptr;
    }
    CDockContext* pContext = m_pDockContext;
    m_pDockContext = nullptr;
    delete pContext;
}

// The hook runs only on a real change, gets both the old and the new style, and runs after
// m_dwStyle already holds the new value.
void CControlBar::SetBarStyle(DWORD dwStyle) {
    if (m_dwStyle != dwStyle) {
        DWORD dwOldStyle = m_dwStyle;
        m_dwStyle = dwStyle;
        OnBarStyleChange(dwOldStyle, dwStyle);
    }
}

// The base bar ignores style changes; subclasses override this to react to them.
void CControlBar::OnBarStyleChange(DWORD, DWORD) {}

// Only stores the four values; they take effect the next time CalcInsideRect, the nonclient size
// or the paint code reads them.
void CControlBar::SetBorders(int cxLeft, int cyTop, int cxRight, int cyBottom) {
    m_cxLeftBorder = cxLeft;
    m_cyTopBorder = cyTop;
    m_cxRightBorder = cxRight;
    m_cyBottomBorder = cyBottom;
}

// Repeat calls only change the dock style; the context is created once. The owner is recorded only
// when none is set and the window already exists, so it is captured only if this is called after
// the bar is created.
void CControlBar::EnableDocking(DWORD dwDockStyle) {
    m_dwDockStyle = dwDockStyle;
    if (m_pDockContext == nullptr) m_pDockContext = new CDockContext(this);
    // Commands keep going to the frame the bar was created in, wherever it
    // docks or floats later.
    if (m_hWndOwner == nullptr && m_hWnd != nullptr) m_hWndOwner = ::GetParent(m_hWnd);
}

// The parent frame comes first; the dock site recorded in OnCreate is the fallback when the parent
// is not a frame.
CFrameWnd* CControlBar::GetDockingFrame() const {
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame == nullptr) pFrame = m_pDockSite;
    return pFrame;
}

// A dock bar answers for itself; any other bar asks the dock bar holding it, and a bar in no dock
// bar is never floating.
BOOL CControlBar::IsFloating() const {
    if (IsDockBar()) return static_cast<const CDockBar*>(this)->m_bFloating;
    return m_pDockBar != nullptr && m_pDockBar->m_bFloating;
}

// The orientation comes from the dock bar's style, not the bar's own; FALSE when not docked or
// when floating.
BOOL CControlBar::IsHorzDocked() const {
    if (m_pDockBar == nullptr || m_pDockBar->m_bFloating) return FALSE;
    return (m_pDockBar->m_dwStyle & CBRS_ORIENT_HORZ) != 0;
}

// Same rule as IsHorzDocked, for the vertical orientation bit.
BOOL CControlBar::IsVertDocked() const {
    if (m_pDockBar == nullptr || m_pDockBar->m_bFloating) return FALSE;
    return (m_pDockBar->m_dwStyle & CBRS_ORIENT_VERT) != 0;
}

// A pending hide wins over everything; a pending show counts as visible before WS_VISIBLE is set,
// so a hidden bar after DelayShow(TRUE) already reports TRUE.
BOOL CControlBar::IsVisible() const {
    if (m_nStateFlags & delayHide) return FALSE;
    if ((m_nStateFlags & delayShow) || (GetStyle() & WS_VISIBLE)) return TRUE;
    return FALSE;
}

// Both flags are cleared, and one is set only if the request differs from the current WS_VISIBLE
// state. DelayShow(TRUE) on a visible bar therefore cancels a pending hide and leaves nothing
// pending. RecalcDelayShow or OnIdleUpdateCmdUI applies the flag later.
void CControlBar::DelayShow(BOOL bShow) {
    m_nStateFlags &= ~(delayHide | delayShow);
    if (bShow && (GetStyle() & WS_VISIBLE) == 0)
        m_nStateFlags |= delayShow;
    else if (!bShow && (GetStyle() & WS_VISIBLE) != 0)
        m_nStateFlags |= delayHide;
}

// The base bar has no content size: when stretched it claims 32767 along its length, which
// OnSizeParent clips to the space available; otherwise it claims nothing. For example, stretched
// and horizontal gives (32767, 0).
CSize CControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize size;
    size.cx = (bStretch && bHorz) ? 32767 : 0;
    size.cy = (bStretch && !bHorz) ? 32767 : 0;
    return size;
}

// The requested length is ignored; only the stretch and horizontal mode bits reach
// CalcFixedLayout.
CSize CControlBar::CalcDynamicLayout(int, DWORD nMode) {
    return CalcFixedLayout((nMode & LM_STRETCH) != 0, (nMode & LM_HORZ) != 0);
}

// Shrinks rect inward: first the etched border width on each flagged side, then the bar's own
// borders. In vertical mode the borders are rotated, so the top border applies to the left side
// and the left border to the top.
void CControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const {
    DWORD dwStyle = m_dwStyle;
    if (dwStyle & CBRS_BORDER_LEFT) rect.left += clbars::Border2X();
    if (dwStyle & CBRS_BORDER_TOP) rect.top += clbars::Border2Y();
    if (dwStyle & CBRS_BORDER_RIGHT) rect.right -= clbars::Border2X();
    if (dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= clbars::Border2Y();
    // The gripper takes 2 + 3 + 2 = 7 pixels. A docked horizontal bar with the default borders and
    // no border flags gets left += 6 + 7 = 13, top += 1, right -= 6 and bottom -= 1.
    const int nGripper = kCxBorderGripper + kCxGripper + kCxBorderGripper;
    if (bHorz) {
        rect.left += m_cxLeftBorder;
        rect.top += m_cyTopBorder;
        rect.right -= m_cxRightBorder;
        rect.bottom -= m_cyBottomBorder;
        // Room for the gripper is kept only when CBRS_GRIPPER is set and CBRS_FLOATING is not,
        // which is the same test DrawGripper uses.
        if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER) rect.left += nGripper;
    } else {
        rect.left += m_cyTopBorder;
        rect.top += m_cxLeftBorder;
        rect.right -= m_cyBottomBorder;
        rect.bottom -= m_cxRightBorder;
        if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) == CBRS_GRIPPER) rect.top += nGripper;
    }
}

// The base bar paints no content; subclasses draw their client area here.
void CControlBar::DoPaint(CDC*) {}

// Both draws the borders and shrinks rect by the same widths, so the caller can go on drawing
// inside them. Each side gets a 1-pixel shadow line outside and cy-1 or cx-1 pixels of highlight
// inside.
void CControlBar::DrawBorders(CDC* pDC, CRect& rect) {
    DWORD dwStyle = m_dwStyle;
    if (!(dwStyle & CBRS_BORDER_ANY)) return;
    COLORREF clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    int cx = clbars::Border2X(), cy = clbars::Border2Y();
    // An etched line along each side that has a border: shadow outside,
    // highlight inside.
    if (dwStyle & CBRS_BORDER_TOP) {
        pDC->FillSolidRect(rect.left, rect.top, rect.Width(), 1, clrShadow);
        pDC->FillSolidRect(rect.left, rect.top + 1, rect.Width(), cy - 1, clrHilite);
    }
    if (dwStyle & CBRS_BORDER_BOTTOM) {
        pDC->FillSolidRect(rect.left, rect.bottom - cy, rect.Width(), 1, clrShadow);
        pDC->FillSolidRect(rect.left, rect.bottom - cy + 1, rect.Width(), cy - 1, clrHilite);
    }
    if (dwStyle & CBRS_BORDER_LEFT) {
        pDC->FillSolidRect(rect.left, rect.top, 1, rect.Height(), clrShadow);
        pDC->FillSolidRect(rect.left + 1, rect.top, cx - 1, rect.Height(), clrHilite);
    }
    if (dwStyle & CBRS_BORDER_RIGHT) {
        pDC->FillSolidRect(rect.right - cx, rect.top, 1, rect.Height(), clrShadow);
        pDC->FillSolidRect(rect.right - cx + 1, rect.top, cx - 1, rect.Height(), clrHilite);
    }
    // The rect is shrunk only after every side is drawn, so each side's lines span the full
    // original rectangle.
    if (dwStyle & CBRS_BORDER_LEFT) rect.left += cx;
    if (dwStyle & CBRS_BORDER_TOP) rect.top += cy;
    if (dwStyle & CBRS_BORDER_RIGHT) rect.right -= cx;
    if (dwStyle & CBRS_BORDER_BOTTOM) rect.bottom -= cy;
}

// A horizontal bar gets an upright 3-pixel stripe 2 pixels in from its left edge, and a vertical
// bar gets a flat one near its top. The top and bottom borders trim the stripe's length in both
// orientations.
void CControlBar::DrawGripper(CDC* pDC, const CRect& rect) {
    if ((m_dwStyle & (CBRS_GRIPPER | CBRS_FLOATING)) != CBRS_GRIPPER) return;
    COLORREF clrHilite = ::GetSysColor(COLOR_BTNHIGHLIGHT);
    COLORREF clrShadow = ::GetSysColor(COLOR_BTNSHADOW);
    if (m_dwStyle & CBRS_ORIENT_HORZ)
        pDC->Draw3dRect(rect.left + kCxBorderGripper, rect.top + m_cyTopBorder, kCxGripper,
                        rect.Height() - m_cyTopBorder - m_cyBottomBorder, clrHilite, clrShadow);
    else
        pDC->Draw3dRect(rect.left + m_cyTopBorder, rect.top + kCxBorderGripper,
                        rect.Width() - m_cyTopBorder - m_cyBottomBorder, kCxGripper, clrHilite, clrShadow);
}

// The window DC has its origin at the window's top-left. The client rectangle is moved into that
// space and clipped out, so only the nonclient frame is filled with the face colour before the
// borders and gripper are drawn over it.
void CControlBar::EraseNonClient() {
    CWindowDC dc(this);
    CRect rectClient;
    GetClientRect(&rectClient);
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    ScreenToClient(&rectWindow);
    // After ScreenToClient the window rect starts at negative offsets, for example (-13, -1);
    // subtracting them moves the client rect to (13, 1) in window-DC coordinates.
    rectClient.OffsetRect(-rectWindow.left, -rectWindow.top);
    dc.ExcludeClipRect(&rectClient);
    rectWindow.OffsetRect(-rectWindow.left, -rectWindow.top);
    CRect rectOuter = rectWindow;
    dc.FillSolidRect(&rectOuter, ::GetSysColor(COLOR_BTNFACE));
    DrawBorders(&dc, rectWindow);
    DrawGripper(&dc, rectWindow);
}

// Only a frame parent becomes the dock site. The bar joins that frame's bar list here and leaves
// it in OnDestroy.
int CControlBar::OnCreate(LPCREATESTRUCTA lpCreateStruct) {
    if (CWnd::OnCreate(lpCreateStruct) == -1) return -1;
    CWnd* pParent = GetParent();
    if (pParent != nullptr && pParent->IsFrameWnd()) {
        m_pDockSite = static_cast<CFrameWnd*>(pParent);
        m_pDockSite->AddControlBar(this);
    }
    return 0;
}

void CControlBar::OnDestroy() {
    if (m_pDockSite != nullptr) {
        m_pDockSite->RemoveControlBar(this);
        m_pDockSite = nullptr;
    }
    CWnd::OnDestroy();
}

// With m_bAutoDelete set, the object deletes itself once its window is gone, so no other owner may
// delete it as well.
void CControlBar::PostNcDestroy() {
    if (m_bAutoDelete) delete this;
}

// The CPaintDC validates the area even when the bar is not visible; DoPaint is skipped while a
// hide is pending.
void CControlBar::OnPaint() {
    CPaintDC dc(this);
    if (IsVisible()) DoPaint(&dc);
}

void CControlBar::OnNcPaint() { EraseNonClient(); }

// CalcInsideRect on an empty rect yields the insets as signed offsets: left and top positive,
// right and bottom negative. Adding them shrinks the client area; for example, left 13 and right
// -6 move the client edges 13 and 6 pixels inward.
void CControlBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
    CRect rect;
    rect.SetRectEmpty();
    CalcInsideRect(rect, (m_dwStyle & CBRS_ORIENT_HORZ) != 0);
    lpncsp->rgrc[0].left += rect.left;
    lpncsp->rgrc[0].top += rect.top;
    lpncsp->rgrc[0].right += rect.right;
    lpncsp->rgrc[0].bottom += rect.bottom;
}

// A drag starts only for a bar held by a dock bar, with docking enabled, when the point is on no
// tool (OnToolHitTest gives -1). Otherwise the default handling lets buttons get the click.
// StartDrag takes screen coordinates.
void CControlBar::OnLButtonDown(UINT, CPoint point) {
    if (m_pDockBar != nullptr && m_pDockContext != nullptr && OnToolHitTest(point, nullptr) == -1) {
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
    } else {
        Default();
    }
}

// A double-click on an empty part of the bar switches it between docked and floating, under the
// same conditions as a drag.
void CControlBar::OnLButtonDblClk(UINT, CPoint point) {
    if (m_pDockBar != nullptr && m_pDockContext != nullptr && OnToolHitTest(point, nullptr) == -1)
        m_pDockContext->ToggleDocking();
    else
        Default();
}

int CControlBar::OnMouseActivate(CWnd*, UINT, UINT) {
    // A floating bar does not take the activation from the main window.
    if (IsFloating()) return MA_NOACTIVATE;
    return (int)Default();
}

// Notifications and commands that the bar itself does not handle go on to
// its owner, the frame; so do those of the windows it holds.
BOOL CControlBar::ForwardToOwner(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    CWnd* pOwner = GetOwner();
    // There is no forwarding when the bar has no owner or owns itself, so a message is never sent
    // back to the same window.
    if (pOwner == nullptr || pOwner->m_hWnd == m_hWnd) return FALSE;
    *pResult = pOwner->SendMessage(message, wParam, lParam);
    return TRUE;
}

LRESULT CControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // For these message kinds the bar's own map is tried first, then the owner; only if both
    // decline does the default procedure run. Every other message goes straight to
    // CWnd::WindowProc.
    switch (message) {
        case WM_NOTIFY:
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
        case WM_DELETEITEM:
        case WM_COMPAREITEM:
        case WM_VKEYTOITEM:
        case WM_CHARTOITEM: {
            LRESULT lResult = 0;
            if (OnWndMsg(message, wParam, lParam, &lResult)) return lResult;
            if (ForwardToOwner(message, wParam, lParam, &lResult)) return lResult;
            break;
        }
        default:
            break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// Works only with CBRS_FLYBY. The target is the dock site while it still has a window, else an
// owner that is a frame. nID 0 restores the idle message and clears statusSet; any other id shows
// that string and sets statusSet.
void CControlBar::SetStatusText(UINT nID) {
    if (!(m_dwStyle & CBRS_FLYBY)) return;
    CFrameWnd* pFrame = m_pDockSite;
    if (pFrame == nullptr || pFrame->GetSafeHwnd() == nullptr) {
        CWnd* pOwner = GetOwner();
        if (pOwner == nullptr || !pOwner->IsFrameWnd()) return;
        pFrame = static_cast<CFrameWnd*>(pOwner);
    }
    if (nID == 0) {
        m_nStateFlags &= ~statusSet;
        pFrame->SendMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE, 0);
    } else {
        m_nStateFlags |= statusSet;
        pFrame->SendMessage(WM_SETMESSAGESTRING, nID, 0);
    }
}

// Returns the alignment and border bits plus the visibility the layout should assume. A pending
// show or hide is applied only when a deferral handle exists, and the flags are cleared then;
// without a handle the flags stay for a later pass. A pending request that matches the current
// state is simply dropped.
DWORD CControlBar::RecalcDelayShow(AFX_SIZEPARENTPARAMS* lpLayout) {
    DWORD dwStyle = (m_dwStyle & (CBRS_ALIGN_ANY | CBRS_BORDER_ANY)) | (GetStyle() & WS_VISIBLE);
    if (m_nStateFlags & (delayHide | delayShow)) {
        UINT swpFlags = 0;
        if (m_nStateFlags & delayHide) {
            if (dwStyle & WS_VISIBLE) swpFlags = SWP_HIDEWINDOW;
        } else if ((dwStyle & WS_VISIBLE) == 0) {
            swpFlags = SWP_SHOWWINDOW;
        }
        if (swpFlags != 0) {
            // The visible bit is flipped before any move so the layout below already treats the
            // bar as shown or hidden.
            dwStyle ^= WS_VISIBLE;
            if (lpLayout->hDWP != nullptr) {
                m_nStateFlags &= ~(delayShow | delayHide);
                lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, m_hWnd, nullptr, 0, 0, 0, 0,
                                                  swpFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            }
        } else {
            m_nStateFlags &= ~(delayShow | delayHide);
        }
    }
    return dwStyle;
}

// Takes the bar's place out of the layout rectangle of its parent: the top
// or bottom of it for a horizontal bar, the left or right for a vertical one.
LRESULT CControlBar::OnSizeParent(WPARAM, LPARAM lParam) {
    // A dynamic floating bar is measured horizontally at its recent width; any other bar is
    // measured for the horizontal or vertical dock by its orientation.
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    DWORD dwStyle = RecalcDelayShow(lpLayout);
    if ((dwStyle & WS_VISIBLE) && (dwStyle & CBRS_ALIGN_ANY) != 0) {
        CRect rect(lpLayout->rect);
        CSize sizeAvail = rect.Size();
        DWORD dwMode = lpLayout->bStretch ? LM_STRETCH : 0;
        if ((m_dwStyle & CBRS_SIZE_DYNAMIC) && (m_dwStyle & CBRS_FLOATING))
            dwMode |= LM_HORZ | LM_MRUWIDTH;
        else if (dwStyle & CBRS_ORIENT_HORZ)
            dwMode |= LM_HORZ | LM_HORZDOCK;
        else
            dwMode |= LM_VERTDOCK;
        CSize size = CalcDynamicLayout(-1, dwMode);
        // The size is clipped to the space left, then kept non-negative. A stretched base bar in
        // an 800x600 rectangle goes from (32767, 0) to (800, 0).
        size.cx = std::min<LONG>(size.cx, sizeAvail.cx);
        size.cy = std::min<LONG>(size.cy, sizeAvail.cy);
        if (size.cx < 0) size.cx = 0;
        if (size.cy < 0) size.cy = 0;

        // A horizontal bar adds its height to the total, and the widest bar sets the total width.
        // A top bar pushes the free rectangle down; a bottom bar is placed at the bottom and
        // shrinks it. The vertical branch mirrors this.
        if (dwStyle & CBRS_ORIENT_HORZ) {
            lpLayout->sizeTotal.cy += size.cy;
            lpLayout->sizeTotal.cx = std::max<LONG>(lpLayout->sizeTotal.cx, size.cx);
            if (dwStyle & CBRS_ALIGN_TOP) {
                lpLayout->rect.top += size.cy;
            } else if (dwStyle & CBRS_ALIGN_BOTTOM) {
                rect.top = rect.bottom - size.cy;
                lpLayout->rect.bottom -= size.cy;
            }
        } else {
            lpLayout->sizeTotal.cx += size.cx;
            lpLayout->sizeTotal.cy = std::max<LONG>(lpLayout->sizeTotal.cy, size.cy);
            if (dwStyle & CBRS_ALIGN_LEFT) {
                lpLayout->rect.left += size.cx;
            } else if (dwStyle & CBRS_ALIGN_RIGHT) {
                rect.left = rect.right - size.cx;
                lpLayout->rect.right -= size.cx;
            }
        }
        rect.right = rect.left + size.cx;
        rect.bottom = rect.top + size.cy;
        // Moved at once rather than with the batch: bars laid out later in
        // the same pass read the places of those before them (a docking
        // bar spans the top dock bar's width).
        if (lpLayout->hDWP != nullptr) clbars::MoveChild(nullptr, m_hWnd, rect);
    }
    return 0;
}

// Applies a pending show or hide at once, without deferral, and always clears both flags.
LRESULT CControlBar::OnIdleUpdateCmdUI(WPARAM wParam, LPARAM) {
    BOOL bVis = (GetStyle() & WS_VISIBLE) != 0;
    UINT swpFlags = 0;
    if ((m_nStateFlags & delayHide) && bVis)
        swpFlags = SWP_HIDEWINDOW;
    else if ((m_nStateFlags & delayShow) && !bVis)
        swpFlags = SWP_SHOWWINDOW;
    m_nStateFlags &= ~(delayShow | delayHide);
    if (swpFlags != 0)
        SetWindowPos(nullptr, 0, 0, 0, 0, swpFlags | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);

    // Command states are updated only when the bar and its dock bar, if any, are visible. The
    // owner frame is preferred over the parent frame, and wParam is passed through to
    // OnUpdateCmdUI.
    if ((GetStyle() & WS_VISIBLE) && (m_pDockBar == nullptr || (m_pDockBar->GetStyle() & WS_VISIBLE))) {
        CFrameWnd* pTarget = nullptr;
        CWnd* pOwner = GetOwner();
        if (pOwner != nullptr && pOwner->IsFrameWnd())
            pTarget = static_cast<CFrameWnd*>(pOwner);
        else
            pTarget = GetParentFrame();
        if (pTarget != nullptr) OnUpdateCmdUI(pTarget, (BOOL)wParam);
    }
    return 0;
}
