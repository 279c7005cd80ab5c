// Docking: CDockBar (the bars along one edge of a frame, or in a floating
// frame), CDockContext (moving bars between docked and floating) and the
// floating frame CMiniDockFrameWnd.
#include "classlib.h"
#include "cl_bars_layout.h"

#include <algorithm>

namespace {

// The two tests are independent because a CBRS_ style may carry both orientation bits, as a dock
// style allowing every side does.
inline BOOL IsHorzStyle(DWORD dw) { return (dw & CBRS_ORIENT_HORZ) != 0; }
inline BOOL IsVertStyle(DWORD dw) { return (dw & CBRS_ORIENT_VERT) != 0; }

// The outer rectangle of a floating frame around a bar rectangle.
CRect FrameRectAround(const CRect& rectBar) {
    // AdjustWindowRectEx grows the copy outward by the caption and sizing frame of a tool popup,
    // so StartDrag can show a floating frame's outline around the bar size it expects.
    CRect rect = rectBar;
    ::AdjustWindowRectEx(&rect, WS_POPUP | WS_CAPTION | WS_THICKFRAME, FALSE, WS_EX_TOOLWINDOW);
    return rect;
}

// Moves rect so that pt lies inside it.
void MoveOver(CRect& rect, CPoint pt) {
    // Each axis moves only when pt is outside, by just enough to put pt on the near edge. Example:
    // rect (10,10,50,30) and pt (60,20) give dx = 60-50 = 10 and dy = 0, so rect becomes
    // (20,10,60,30). A pt already inside, or on an edge, leaves rect unchanged.
    int dx = pt.x < rect.left ? pt.x - rect.left : (pt.x > rect.right ? pt.x - rect.right : 0);
    int dy = pt.y < rect.top ? pt.y - rect.top : (pt.y > rect.bottom ? pt.y - rect.bottom : 0);
    rect.OffsetRect(dx, dy);
}

}  // namespace

// ---- CDockBar -------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDockBar, CControlBar)

// Non-client sizing and painting are the control bar's.
BEGIN_MESSAGE_MAP(CDockBar, CControlBar)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

CDockBar::CDockBar(BOOL bFloating) : m_bFloating(bFloating), m_bLayoutQuery(FALSE) {
    // Entry 0 stays nullptr, so every row has a separator before it and after it. RemoveControlBar
    // treats position 0 as not found.
    m_arrBars.push_back(nullptr);
    // The dock bar is deleted with its window. The mini frame's embedded dock bar turns this off
    // again.
    m_bAutoDelete = TRUE;
    m_cxLeftBorder = m_cxRightBorder = m_cyTopBorder = m_cyBottomBorder = 0;
}

CDockBar::~CDockBar() {
    // Only back-pointers that still name this dock bar are cleared. The bars themselves are not
    // destroyed here.
    for (CControlBar* pBar : m_arrBars)
        if (pBar != nullptr && pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;
}

BOOL CDockBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    // The CBRS_ bits are kept in m_dwStyle and stripped from the window style below, so only
    // window-style bits reach window creation. WS_CLIPCHILDREN keeps the dock bar's painting off
    // the docked bars.
    m_dwStyle = dwStyle & CBRS_ALL;
    // CS_DBLCLKS lets double clicks reach OnLButtonDblClk. The background brush uses the usual
    // system colour index plus one.
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    dwStyle &= ~CBRS_ALL;
    dwStyle |= WS_CLIPCHILDREN;
    return CWnd::Create(lpszClass, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

CControlBar* CDockBar::GetDockedControlBar(int nPos) const {
    // Out-of-range positions and row separators both give nullptr, so a caller cannot tell them
    // apart.
    if (nPos < 0 || nPos >= (int)m_arrBars.size()) return nullptr;
    return m_arrBars[nPos];
}

int CDockBar::FindBar(CControlBar* pBar) const {
    // Because entry 0 is nullptr, FindBar(nullptr) returns 0 and not -1.
    for (int i = 0; i < (int)m_arrBars.size(); i++)
        if (m_arrBars[i] == pBar) return i;
    return -1;
}

int CDockBar::GetDockedCount() const {
    int n = 0;
    for (CControlBar* pBar : m_arrBars)
        if (pBar != nullptr) n++;
    return n;
}

int CDockBar::GetDockedVisibleCount() const {
    // IsVisible also counts a bar that a delayed show will reveal, so a bar about to appear keeps
    // a floating frame alive in RemoveControlBar.
    int n = 0;
    for (CControlBar* pBar : m_arrBars)
        if (pBar != nullptr && pBar->IsVisible()) n++;
    return n;
}

// A dock bar has no buttons or panes of its own to update.
void CDockBar::OnUpdateCmdUI(CFrameWnd*, BOOL) {}

// Inserts pBar into the row whose band holds the middle of rect (client
// coordinates), after the bars to its left (above it); a new row otherwise.
int CDockBar::Insert(CControlBar* pBarIns, const CRect& rect) {
    // Along a horizontal dock bar the rows stack in y, and a row's thickness is its thickest
    // visible bar. nTotalWidth sums the thicknesses so far; the first row whose running total
    // exceeds the middle's cross coordinate gets the bar.
    BOOL bHorz = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
    CPoint ptMid = rect.CenterPoint();
    int nPosInsAfter = 0;
    int nWidth = 0;
    int nTotalWidth = 0;
    // Example: horizontal, [null,A,B,null,C,null], every row 26 high, ptMid.y = 40, and rect.left
    // right of A and C but left of B. At entry 3 the total is 26, not above 40, so nPosInsAfter
    // becomes 3. C sets it to 4. At entry 5 the total is 52 > 40, so the bar goes in at 5 after C.
    for (int nPos = 0; nPos < (int)m_arrBars.size(); nPos++) {
        CControlBar* pBar = m_arrBars[nPos];
        if (pBar != nullptr) {
            // Hidden bars take no room and never serve as an insertion point.
            if (!pBar->IsVisible()) continue;
            CRect rectBar;
            pBar->GetWindowRect(&rectBar);
            ScreenToClient(&rectBar);
            nWidth = std::max<int>(nWidth, bHorz ? rectBar.Height() : rectBar.Width());
            // The last bar in array order whose leading edge lies before rect's becomes the one to
            // insert after. If there is none, the row's opening separator is used.
            if (bHorz ? rect.left > rectBar.left : rect.top > rectBar.top) nPosInsAfter = nPos;
        } else {
            nTotalWidth += nWidth;
            nWidth = 0;
            // At entry 0 the total is still 0, so only a middle above (or left of) the dock bar's
            // client origin gives a new first row there.
            if ((bHorz ? ptMid.y : ptMid.x) < nTotalWidth) {
                // Above (before) the first row: a new first row.
                if (nPos == 0) m_arrBars.insert(m_arrBars.begin() + 1, (CControlBar*)nullptr);
                m_arrBars.insert(m_arrBars.begin() + nPosInsAfter + 1, pBarIns);
                return nPosInsAfter + 1;
            }
            nPosInsAfter = nPos;
        }
    }
    // A new last row.
    if (m_arrBars.back() != nullptr) m_arrBars.push_back(nullptr);
    // The returned index is that of pBarIns, just before the closing separator.
    m_arrBars.push_back(pBarIns);
    m_arrBars.push_back(nullptr);
    return (int)m_arrBars.size() - 2;
}

void CDockBar::DockControlBar(CControlBar* pBar, LPCRECT lpRect) {
    CRect rectBar;
    pBar->GetWindowRect(&rectBar);
    // A bar already here with no new place, or whose window rectangle already equals lpRect
    // (screen coordinates), is left alone.
    if (pBar->m_pDockBar == this && (lpRect == nullptr || rectBar == *lpRect)) return;

    // A floating dock bar picks up CBRS_FLOAT_MULTI from a bar that allows it and keeps it. While
    // it is unset, the dock bar takes the bar's title, which RecalcLayout of the mini frame copies
    // to the caption.
    if (m_bFloating && (pBar->m_dwDockStyle & CBRS_FLOAT_MULTI)) m_dwStyle |= CBRS_FLOAT_MULTI;
    m_dwStyle &= ~(CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC);
    // The dock bar's sizing mode mirrors that of the bar it takes.
    m_dwStyle |= pBar->m_dwStyle & (CBRS_SIZE_FIXED | CBRS_SIZE_DYNAMIC);
    if (!(m_dwStyle & CBRS_FLOAT_MULTI)) {
        CString strTitle;
        pBar->GetWindowText(strTitle);
        SetWindowText(strTitle);
    }

    // Align with this side and turn all borders on.
    DWORD dwStyle = pBar->GetBarStyle();
    dwStyle &= ~CBRS_ALIGN_ANY;
    // The bar is aligned to this dock bar's side, and all its borders are turned on.
    dwStyle |= (m_dwStyle & CBRS_ALIGN_ANY) | CBRS_BORDER_ANY;
    if (m_bFloating)
        dwStyle |= CBRS_FLOATING;
    else
        dwStyle &= ~CBRS_FLOATING;
    // SetBarStyle calls OnBarStyleChange when the style really changes, so the bar can react to
    // its new orientation.
    pBar->SetBarStyle(dwStyle);

    // Hidden while it changes docking site, to avoid flashing.
    BOOL bShow = FALSE;
    // The bar is hidden only when it changes dock bar and is visible. bShow shows it again after
    // it has been reparented.
    if (pBar->m_pDockBar != this && pBar->IsWindowVisible()) {
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
        bShow = TRUE;
    }

    int nPos = -1;
    if (lpRect != nullptr) {
        CRect rect(lpRect);
        ScreenToClient(&rect);
        // Insert works in this dock bar's client coordinates, so lpRect is converted first. The
        // bar is placed at the dropped rectangle until the next layout.
        nPos = Insert(pBar, rect);
        pBar->SetWindowPos(nullptr, rect.left, rect.top, rect.Width(), rect.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    } else {
        if (m_arrBars.back() != nullptr) m_arrBars.push_back(nullptr);
        m_arrBars.push_back(pBar);
        m_arrBars.push_back(nullptr);
        nPos = (int)m_arrBars.size() - 2;
        BOOL bHorzDock = (m_dwStyle & CBRS_ORIENT_HORZ) != 0;
        // Appended bars open a new last row. They start one border width before the edge, matching
        // the start point CalcFixedLayout packs rows from.
        pBar->SetWindowPos(nullptr, bHorzDock ? -clbars::Border2X() : 0, bHorzDock ? 0 : -clbars::Border2Y(), 0, 0,
                           SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
    }

    if (pBar->GetParent() != this) pBar->SetParent(this);
    CDockBar* pOldDockBar = pBar->m_pDockBar;
    pBar->m_pDockBar = this;
    // When a bar moves within this dock bar, Insert has added a second entry at nPos, so the other
    // entry is erased. If that leaves two separators side by side, one goes too, so no empty row
    // remains.
    if (pOldDockBar == this) {
        // Moved within this dock bar: drop the old entry.
        for (int i = 0; i < (int)m_arrBars.size(); i++) {
            if (m_arrBars[i] == pBar && i != nPos) {
                m_arrBars.erase(m_arrBars.begin() + i);
                if (m_arrBars[i - 1] == nullptr && i < (int)m_arrBars.size() && m_arrBars[i] == nullptr)
                    m_arrBars.erase(m_arrBars.begin() + i);
                break;
            }
        }
    } else if (pOldDockBar != nullptr) {
        // This runs after m_pDockBar names the new dock bar, so the old one leaves the pointer
        // alone. It may destroy a floating frame that the bar left empty.
        pOldDockBar->RemoveControlBar(pBar);
    }

    // Only docking at a frame edge records the dock bar id. Floating dock bars are never
    // remembered, so ToggleDocking returns the bar to its last edge.
    if (!m_bFloating && pBar->m_pDockContext != nullptr) pBar->m_pDockContext->m_uMRUDockID = GetDlgCtrlID();

    if (bShow)
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);

    CFrameWnd* pFrame = GetDockingFrame();
    if (pFrame != nullptr) pFrame->RecalcLayout(TRUE);
}

// Takes pBar out of its row. A floating frame whose last bar leaves
// destroys itself; one whose bars are all hidden hides.
BOOL CDockBar::RemoveControlBar(CControlBar* pBar) {
    int nPos = FindBar(pBar);
    // -1 means not found. 0 is the leading separator, which no bar can occupy.
    if (nPos <= 0) return FALSE;
    m_arrBars.erase(m_arrBars.begin() + nPos);
    // If the bar was alone in its row, its two separators are now adjacent and one is erased.
    // Example: [null,A,null,B,null] without A becomes [null,null,B,null], then [null,B,null].
    if (nPos < (int)m_arrBars.size() && m_arrBars[nPos - 1] == nullptr && m_arrBars[nPos] == nullptr)
        m_arrBars.erase(m_arrBars.begin() + nPos);
    if (pBar->m_pDockBar == this) pBar->m_pDockBar = nullptr;

    // Once this dock bar's window is gone there is no frame to lay out.
    if (m_hWnd == nullptr) return FALSE;
    CFrameWnd* pFrame = GetDockingFrame();
    // A floating frame with no visible bars hides, or is destroyed if it holds no bars at all;
    // TRUE is returned only in that case. A docked edge only schedules a layout for idle time.
    if (m_bFloating && GetDockedVisibleCount() == 0) {
        if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr) {
            if (GetDockedCount() == 0) {
                pFrame->DestroyWindow();
                return TRUE;
            }
            pFrame->ShowWindow(SW_HIDE);
        }
    } else if (pFrame != nullptr && pFrame->GetSafeHwnd() != nullptr) {
        pFrame->DelayRecalcLayout();
    }
    return FALSE;
}

LRESULT CDockBar::OnSizeParent(WPARAM wParam, LPARAM lParam) {
    // A null hDWP marks a size query, in which CalcFixedLayout must move nothing. The saved values
    // are restored afterwards, so nested sends and calls from outside WM_SIZEPARENT see the
    // earlier state (at first an empty rectangle and no query).
    AFX_SIZEPARENTPARAMS* lpLayout = reinterpret_cast<AFX_SIZEPARENTPARAMS*>(lParam);
    BOOL bLayoutQuery = m_bLayoutQuery;
    CRect rectLayout = m_rectLayout;
    m_bLayoutQuery = (lpLayout->hDWP == nullptr);
    m_rectLayout = lpLayout->rect;
    LRESULT lResult = CControlBar::OnSizeParent(wParam, lParam);
    m_bLayoutQuery = bLayoutQuery;
    m_rectLayout = rectLayout;
    return lResult;
}

// Places the docked bars in rows. Along a row each bar starts 2 pixels
// before the dock bar's edge and overlaps its neighbour by as much (their
// borders meet); across, rows lie one after the other within the dock bar.
// Returns the dock bar's own size.
CSize CDockBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CSize sizeFixed = CControlBar::CalcFixedLayout(bStretch, bHorz);

    CSize sizeMax;
    // The room available is the rectangle of the layout in progress. Outside a layout it is the
    // parent frame's client size.
    if (!m_rectLayout.IsRectEmpty()) {
        sizeMax = m_rectLayout.Size();
    } else {
        CRect rectFrame;
        CFrameWnd* pFrame = GetParentFrame();
        if (pFrame != nullptr) pFrame->GetClientRect(&rectFrame);
        sizeMax = rectFrame.Size();
    }

    const int cx2 = clbars::Border2X(), cy2 = clbars::Border2Y();
    // A query gets no HDWP, so placeBar moves nothing. The array size is an upper bound on the
    // number of moves.
    HDWP hDWP = m_bLayoutQuery ? nullptr : ::BeginDeferWindowPos((int)m_arrBars.size());
    // Each row starts one border width before the dock bar's edge along its length.
    CPoint pt(bHorz ? -cx2 : 0, bHorz ? 0 : -cy2);
    int nWidth = 0;
    BOOL bWrapped = FALSE;
    // A bar whose place changed moves there (unless this is only a query);
    // a docked bar remembers the place for its next docking.
    auto placeBar = [&](CControlBar* pBar, const CRect& rect, const CRect& rectBar) {
        if (rect == rectBar) return;
        // The place is kept in this dock bar's client coordinates, for docked bars only.
        // ToggleDocking later docks the bar there again.
        if (!m_bLayoutQuery && !(pBar->m_dwStyle & CBRS_FLOATING) && pBar->m_pDockContext != nullptr)
            pBar->m_pDockContext->m_rectMRUDockPos = rect;
        if (!m_bLayoutQuery) clbars::MoveChild(&hDWP, pBar->m_hWnd, rect);
    };

    for (int nPos = 0; nPos < (int)m_arrBars.size(); nPos++) {
        CControlBar* pBar = m_arrBars[nPos];
        if (pBar != nullptr && pBar->IsVisible()) {
            // A dynamic bar in a floating dock bar is asked for its most recently used horizontal
            // width. Other bars are asked for their size when docked in this orientation, with
            // length -1.
            DWORD dwMode = 0;
            if ((pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) && (pBar->m_dwStyle & CBRS_FLOATING))
                dwMode |= LM_HORZ | LM_MRUWIDTH;
            else if (pBar->m_dwStyle & CBRS_ORIENT_HORZ)
                dwMode |= LM_HORZ | LM_HORZDOCK;
            else
                dwMode |= LM_VERTDOCK;
            CSize sizeBar = pBar->CalcDynamicLayout(-1, dwMode);
            CRect rect(pt, sizeBar);

            CRect rectBar;
            pBar->GetWindowRect(&rectBar);
            ScreenToClient(&rectBar);

            if (bHorz) {
                // Keep a bar where the user put it in its row, within the dock bar.
                if (rectBar.left > rect.left && !m_bFloating) rect.OffsetRect(rectBar.left - rect.left, 0);
                if (rect.right > sizeMax.cx && !m_bFloating) {
                    // A bar that runs past the end is pulled back until its right edge, less the
                    // overlap, meets the limit, but never before pt.x. Example: limit 500, cx2 =
                    // 2, rect.left 450 and width 100 give x = max(402, pt.x).
                    int x = std::max<int>(sizeMax.cx - (rect.Width() - cx2), pt.x);
                    rect.OffsetRect(x - rect.left, 0);
                }
                // On wrapping, a separator is inserted before the bar at nPos and pBar becomes
                // nullptr. The row then closes below, and the next iteration meets the same bar
                // again with bWrapped set, moving it to left = -cx2 in the new row.
                if (bWrapped) {
                    bWrapped = FALSE;
                    rect.OffsetRect(-(rect.left + cx2), 0);
                } else if (rect.left >= sizeMax.cx - cx2 && nPos > 0 && m_arrBars[nPos - 1] != nullptr) {
                    // Nothing of it would show: wrap it to a row of its own.
                    m_arrBars.insert(m_arrBars.begin() + nPos, (CControlBar*)nullptr);
                    bWrapped = TRUE;
                    pBar = nullptr;
                }
                // A bar that was just wrapped is placed on the next pass, not this one.
                if (!bWrapped) {
                    placeBar(pBar, rect, rectBar);
                    // The next bar starts cx2 before this bar's right edge, so their borders
                    // overlap. The row takes the thickness of its thickest bar.
                    pt.x = rect.left + sizeBar.cx - cx2;
                    nWidth = std::max<int>(nWidth, sizeBar.cy);
                }
            } else {
                // The same steps as the horizontal case, with x and y exchanged.
                if (rectBar.top > rect.top && !m_bFloating) rect.OffsetRect(0, rectBar.top - rect.top);
                if (rect.bottom > sizeMax.cy && !m_bFloating) {
                    int y = std::max<int>(sizeMax.cy - (rect.Height() - cy2), pt.y);
                    rect.OffsetRect(0, y - rect.top);
                }
                if (bWrapped) {
                    bWrapped = FALSE;
                    rect.OffsetRect(0, -(rect.top + cy2));
                } else if (rect.top >= sizeMax.cy - cy2 && nPos > 0 && m_arrBars[nPos - 1] != nullptr) {
                    m_arrBars.insert(m_arrBars.begin() + nPos, (CControlBar*)nullptr);
                    bWrapped = TRUE;
                    pBar = nullptr;
                }
                if (!bWrapped) {
                    placeBar(pBar, rect, rectBar);
                    pt.y = rect.top + sizeBar.cy - cy2;
                    nWidth = std::max<int>(nWidth, sizeBar.cx);
                }
            }
        }
        // A row closes at its separator only if it had a visible bar; rows of hidden bars take no
        // room. sizeFixed grows to the row's far corner, and pt moves to the start of the next
        // row.
        if (m_arrBars[nPos] == nullptr && nWidth != 0) {
            // End of a row.
            if (bHorz) {
                pt.y += nWidth;
                sizeFixed.cx = std::max<int>(sizeFixed.cx, pt.x);
                sizeFixed.cy = std::max<int>(sizeFixed.cy, pt.y);
                pt.x = -cx2;
            } else {
                pt.x += nWidth;
                sizeFixed.cx = std::max<int>(sizeFixed.cx, pt.x);
                sizeFixed.cy = std::max<int>(sizeFixed.cy, pt.y);
                pt.y = -cy2;
            }
            nWidth = 0;
        }
    }
    // All moves of this layout are applied together.
    if (hDWP != nullptr) ::EndDeferWindowPos(hDWP);

    // Room for the dock bar's own borders.
    CRect rect;
    rect.SetRectEmpty();
    // CalcInsideRect shrinks the empty rectangle by the borders, giving negative extents.
    // Subtracting them adds the borders to sizeFixed.
    CalcInsideRect(rect, bHorz);
    // The stretched length is left as the base class gave it, and an empty dock bar stays at 0 so
    // it takes no room.
    if ((!bStretch || !bHorz) && sizeFixed.cx != 0) sizeFixed.cx += -rect.right + rect.left;
    if ((!bStretch || bHorz) && sizeFixed.cy != 0) sizeFixed.cy += -rect.bottom + rect.top;
    return sizeFixed;
}

// These handlers replace CControlBar's with the default window procedure for the dock bar's own
// client area.
void CDockBar::OnPaint() { Default(); }

void CDockBar::OnLButtonDown(UINT, CPoint) { Default(); }

void CDockBar::OnLButtonDblClk(UINT, CPoint) { Default(); }

// ---- CDockContext ------------------------------------------------------------------

CDockContext::CDockContext(CControlBar* pBar)
    : m_pBar(pBar),
      m_pDockSite(pBar->m_pDockSite),
      m_dwDockStyle(0),
      m_dwOverDockStyle(0),
      m_dwStyle(0),
      m_bDragging(FALSE),
      m_nHitTest(HTNOWHERE),
      m_uMRUDockID(0),
      m_dwMRUFloatStyle(CBRS_ALIGN_TOP),
      m_ptMRUFloatPos(-1, -1),
      m_bFocusShown(FALSE) {}

CDockContext::~CDockContext() {}

void CDockContext::InitLoop() {
    // Each loop reads the dock site and dock style afresh, since EnableDocking may run after the
    // context was made.
    m_bFocusShown = FALSE;
    m_rectFocus.SetRectEmpty();
    m_pDockSite = m_pBar->m_pDockSite;
    m_dwDockStyle = m_pBar->m_dwDockStyle;
}

void CDockContext::CancelLoop() {
    // Capture is released only if the bar still holds it.
    DrawFocusRect(TRUE);
    if (::GetCapture() == m_pBar->m_hWnd) ::ReleaseCapture();
}

// The drag feedback: an inverted frame on the screen, erased by drawing it
// again.
void CDockContext::DrawFocusRect(BOOL bRemoveRect) {
    CRect rect;
    // A removal leaves rect empty, so the old frame is erased and nothing new is drawn.
    if (!bRemoveRect) {
        if (m_bDragging)
            rect = CurrentDragRect();
        else
            rect = m_rectFrameDragHorz;
    }
    // An unchanged frame is not redrawn, which avoids flicker on moves that change nothing.
    if (m_bFocusShown && rect == m_rectFocus) return;
    // The feedback is drawn on the screen's DC, so it may cross any window.
    HDC hDC = ::GetDCEx(nullptr, nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (hDC == nullptr) return;
    CBrush* pBrush = CDC::GetHalftoneBrush();
    // PATINVERT with the halftone brush flips pixels, so drawing the same frame twice restores the
    // screen. That is why the old frame is drawn again first.
    HGDIOBJ hOld = pBrush != nullptr ? ::SelectObject(hDC, pBrush->m_hObject) : nullptr;
    const int t = 3;
    auto frame = [&](const CRect& r) {
        ::PatBlt(hDC, r.left, r.top, r.Width(), t, PATINVERT);
        ::PatBlt(hDC, r.left, r.bottom - t, r.Width(), t, PATINVERT);
        ::PatBlt(hDC, r.left, r.top + t, t, r.Height() - 2 * t, PATINVERT);
        ::PatBlt(hDC, r.right - t, r.top + t, t, r.Height() - 2 * t, PATINVERT);
    };
    if (m_bFocusShown) frame(m_rectFocus);
    m_bFocusShown = FALSE;
    // An empty rectangle leaves no feedback shown, so the next call draws nothing to erase.
    if (!bRemoveRect && !rect.IsRectEmpty()) {
        frame(rect);
        m_rectFocus = rect;
        m_bFocusShown = TRUE;
    }
    if (hOld != nullptr) ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
}

CRect CDockContext::CurrentDragRect() const {
    // Over no side the floating frame's outline is shown. A left or right side shows the vertical
    // drop rectangle.
    if (m_dwOverDockStyle == 0) return m_rectFrameDragHorz;
    return (m_dwOverDockStyle & CBRS_ORIENT_VERT) ? m_rectDragVert : m_rectDragHorz;
}

void CDockContext::StartDrag(CPoint pt) {
    // A drag needs the bar's window and a dock site.
    if (m_pBar->GetSafeHwnd() == nullptr || m_pBar->m_pDockSite == nullptr) return;
    m_bDragging = TRUE;
    InitLoop();
    // The bar's current alignment goes into m_dwStyle, so CanDock tries its present orientation
    // first.
    m_dwStyle = m_pBar->m_dwStyle & (CBRS_ALIGN_ANY | CBRS_SIZE_DYNAMIC | CBRS_SIZE_FIXED);

    CRect rect;
    m_pBar->GetWindowRect(&rect);
    m_ptLast = pt;
    CSize sizeHorz, sizeVert, sizeFloat;
    // A dynamic bar is asked with length 0 and a fixed one with -1. A floating fixed bar keeps its
    // current size; a docked one floats at its horizontal docked size.
    if (m_pBar->m_dwStyle & CBRS_SIZE_DYNAMIC) {
        sizeHorz = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_HORZDOCK);
        sizeVert = m_pBar->CalcDynamicLayout(0, LM_VERTDOCK);
        sizeFloat = m_pBar->CalcDynamicLayout(0, LM_HORZ | LM_MRUWIDTH);
    } else {
        sizeHorz = m_pBar->CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
        sizeVert = m_pBar->CalcDynamicLayout(-1, LM_VERTDOCK);
        sizeFloat = m_pBar->IsFloating() ? rect.Size() : sizeHorz;
    }
    // All rectangles start at the bar's top-left and are then moved to contain the pointer, so the
    // feedback starts under the cursor even when it is smaller than the bar.
    m_rectDragHorz = CRect(rect.TopLeft(), sizeHorz);
    m_rectDragVert = CRect(rect.TopLeft(), sizeVert);
    m_rectFrameDragHorz = FrameRectAround(CRect(rect.TopLeft(), sizeFloat));
    m_rectFrameDragVert = m_rectFrameDragHorz;
    MoveOver(m_rectDragHorz, pt);
    MoveOver(m_rectDragVert, pt);
    MoveOver(m_rectFrameDragHorz, pt);
    MoveOver(m_rectFrameDragVert, pt);

    m_dwOverDockStyle = CanDock();
    // m_ptLast equals pt, so Move only draws the first feedback. Track then runs until the drag
    // ends.
    Move(pt);
    Track();
}

void CDockContext::Move(CPoint pt) {
    // All four rectangles move by the same offset, so each keeps its place relative to the
    // pointer.
    CPoint ptOffset(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
    m_rectDragHorz.OffsetRect(ptOffset);
    m_rectDragVert.OffsetRect(ptOffset);
    m_rectFrameDragHorz.OffsetRect(ptOffset);
    m_rectFrameDragVert.OffsetRect(ptOffset);
    m_ptLast = pt;
    // Ctrl keeps the bar floating.
    m_dwOverDockStyle = (::GetKeyState(VK_CONTROL) < 0) ? 0 : CanDock();
    DrawFocusRect();
}

// The side whose dock bar the drag rectangle touches, or 0.
DWORD CDockContext::CanDock() {
    // Example: a bar now docked at the top that may dock anywhere tests its horizontal rectangle
    // against the top and bottom first. Only when that touches neither is the vertical rectangle
    // tried against the left and right.
    if (m_pDockSite == nullptr) return 0;
    DWORD dwDock = 0;
    if (IsHorzStyle(m_dwStyle) && IsHorzStyle(m_dwDockStyle))
        dwDock = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & ~CBRS_ORIENT_VERT);
    else if (IsVertStyle(m_dwDockStyle))
        dwDock = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & ~CBRS_ORIENT_HORZ);
    if (dwDock == 0 && IsHorzStyle(m_dwDockStyle))
        dwDock = m_pDockSite->CanDock(m_rectDragHorz, m_dwDockStyle & ~CBRS_ORIENT_VERT);
    if (dwDock == 0 && IsVertStyle(m_dwDockStyle))
        dwDock = m_pDockSite->CanDock(m_rectDragVert, m_dwDockStyle & ~CBRS_ORIENT_HORZ);
    return dwDock;
}

CDockBar* CDockContext::GetDockBar(DWORD dwOverDockStyle) {
    CDockBar* pDockBar = nullptr;
    if (m_pDockSite == nullptr) return nullptr;
    // CanDock's test is repeated here with an out parameter, to get the dock bar itself.
    if (IsHorzStyle(dwOverDockStyle))
        m_pDockSite->CanDock(m_rectDragHorz, dwOverDockStyle & ~CBRS_ORIENT_VERT, &pDockBar);
    if (pDockBar == nullptr && IsVertStyle(dwOverDockStyle))
        m_pDockSite->CanDock(m_rectDragVert, dwOverDockStyle & ~CBRS_ORIENT_HORZ, &pDockBar);
    return pDockBar;
}

void CDockContext::EndDrag() {
    // The feedback is erased and capture released before the bar is reparented or floated.
    CancelLoop();
    m_bDragging = FALSE;
    if (m_dwOverDockStyle != 0) {
        CDockBar* pDockBar = GetDockBar(m_dwOverDockStyle);
        // If no dock bar answers any more, the bar stays where it was.
        if (pDockBar == nullptr) return;
        CRect rect = (m_dwOverDockStyle & CBRS_ORIENT_VERT) ? m_rectDragVert : m_rectDragHorz;
        UINT uID = pDockBar->GetDlgCtrlID();
        // Only the four edge dock bars are remembered. The place is converted to client
        // coordinates, and ToggleDocking converts it back.
        if (uID >= AFX_IDW_DOCKBAR_TOP && uID <= AFX_IDW_DOCKBAR_BOTTOM) {
            m_uMRUDockID = uID;
            m_rectMRUDockPos = rect;
            pDockBar->ScreenToClient(&m_rectMRUDockPos);
        }
        m_pDockSite->DockControlBar(m_pBar, pDockBar, &rect);
        m_pDockSite->RecalcLayout();
    } else {
        // The floating style and the frame outline's top-left (screen coordinates) are kept for
        // ToggleDocking and used now.
        m_dwMRUFloatStyle = CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI);
        m_ptMRUFloatPos = m_rectFrameDragHorz.TopLeft();
        m_pDockSite->FloatControlBar(m_pBar, m_ptMRUFloatPos, m_dwMRUFloatStyle);
    }
}

void CDockContext::CancelDrag() {
    CancelLoop();
    m_bDragging = FALSE;
}

// Resizing a floating bar by its frame: the bar answers each new length
// (CalcDynamicLayout) and may move the frame's top or left edge itself
// through m_rectFrameDragHorz in a corner resize.
void CDockContext::StartResize(int nHitTest, CPoint pt) {
    if (m_pBar->GetSafeHwnd() == nullptr || m_pBar->m_pDockSite == nullptr) return;
    // m_bDragging FALSE makes Track route mouse moves to Stretch and the release to EndResize.
    m_bDragging = FALSE;
    InitLoop();
    CWnd* pFrame = m_pBar->GetParentFrame();
    if (pFrame == nullptr) return;
    CRect rectBar, rectFrame;
    m_pBar->GetWindowRect(&rectBar);
    pFrame->GetWindowRect(&rectFrame);
    m_ptLast = pt;
    m_nHitTest = nHitTest;
    // The requested size starts as the bar's window rectangle, and the feedback starts as the
    // frame's.
    m_rectRequestedSize = rectBar;
    m_rectFrameDragHorz = rectFrame;
    m_rectLast = rectFrame;
    m_dwOverDockStyle = 0;
    // m_ptLast equals pt, so this first Stretch only draws the frame as it is.
    Stretch(pt);
    Track();
    // Reset only after the loop, since Stretch and EndResize read m_nHitTest.
    m_nHitTest = HTNOWHERE;
}

void CDockContext::Stretch(CPoint pt) {
    CPoint ptOffset(pt.x - m_ptLast.x, pt.y - m_ptLast.y);
    int nLength = 0;
    DWORD dwMode = LM_HORZ;
    // The left and right edges change the requested width. Every other hit code changes the height
    // and asks with LM_LENGTHY: top codes move the top, the rest move the bottom.
    if (m_nHitTest == HTLEFT || m_nHitTest == HTRIGHT) {
        if (m_nHitTest == HTLEFT)
            m_rectRequestedSize.left += ptOffset.x;
        else
            m_rectRequestedSize.right += ptOffset.x;
        nLength = m_rectRequestedSize.Width();
    } else {
        dwMode |= LM_LENGTHY;
        if (m_nHitTest == HTTOP || m_nHitTest == HTTOPLEFT || m_nHitTest == HTTOPRIGHT)
            m_rectRequestedSize.top += ptOffset.y;
        else
            m_rectRequestedSize.bottom += ptOffset.y;
        nLength = m_rectRequestedSize.Height();
    }
    // Dragging an edge past its opposite would give a negative length, so it is clamped to 0.
    if (nLength < 0) nLength = 0;

    // The frame's borders stay as they are; the bar decides its new size.
    CRect rectBar, rectFrame;
    m_pBar->GetWindowRect(&rectBar);
    CWnd* pFrame = m_pBar->GetParentFrame();
    if (pFrame != nullptr) pFrame->GetWindowRect(&rectFrame);
    // Example: frame 120x60 and bar 110x30 give borders of 10x30. If the bar then answers 200x30,
    // the frame becomes 210x60.
    CSize sizeBorders(rectFrame.Width() - rectBar.Width(), rectFrame.Height() - rectBar.Height());

    CSize size = m_pBar->CalcDynamicLayout(nLength, dwMode);
    CSize sizeFrame(size.cx + sizeBorders.cx, size.cy + sizeBorders.cy);
    CRect& r = m_rectFrameDragHorz;
    switch (m_nHitTest) {
        case HTLEFT:
            // Resizing by the left edge keeps the right edge fixed. The top edge case keeps the
            // bottom fixed.
            r.left = r.right - sizeFrame.cx;
            r.bottom = r.top + sizeFrame.cy;
            break;
        case HTTOP:
            r.top = r.bottom - sizeFrame.cy;
            r.right = r.left + sizeFrame.cx;
            break;
        default:
            // In a corner resize the bar itself moves the top and left edges
            // it drags (through m_rectFrameDragHorz); the size follows from them.
            r.right = r.left + sizeFrame.cx;
            r.bottom = r.top + sizeFrame.cy;
            break;
    }
    // Only the bar's new size is kept here. EndResize commits its width.
    m_rectLast = CRect(CPoint(0, 0), size);
    m_ptLast = pt;
    DrawFocusRect();
}

void CDockContext::EndResize() {
    CancelLoop();
    // LM_COMMIT makes the bar keep the final width. The floating frame is then placed at the
    // outline's top-left.
    m_pBar->CalcDynamicLayout(m_rectLast.Width(), LM_HORZ | LM_COMMIT);
    if (m_pDockSite != nullptr)
        m_pDockSite->FloatControlBar(m_pBar, m_rectFrameDragHorz.TopLeft(),
                                     CBRS_ALIGN_TOP | (m_dwDockStyle & CBRS_FLOAT_MULTI));
}

// The modal loop of a drag or resize: mouse moves update the feedback,
// the button's release ends it, Esc or the right button cancels it.
BOOL CDockContext::Track() {
    // Capture held by another window is not taken, and no tracking happens.
    if (::GetCapture() != nullptr && ::GetCapture() != m_pBar->m_hWnd) return FALSE;
    m_pBar->SetCapture();
    // The loop runs while the bar keeps capture. If capture is lost, the drag or resize is
    // cancelled after the loop.
    while (::GetCapture() == m_pBar->m_hWnd) {
        MSG msg;
        // GetMessageA returns 0 on WM_QUIT, which is posted again so the outer message loop still
        // ends.
        if (!::GetMessageA(&msg, nullptr, 0, 0)) {
            ::PostQuitMessage((int)msg.wParam);
            break;
        }
        switch (msg.message) {
            case WM_LBUTTONUP:
                if (m_bDragging)
                    EndDrag();
                else
                    EndResize();
                // Only a release returns TRUE. Esc, the right button or lost capture give FALSE.
                return TRUE;
            case WM_MOUSEMOVE:
                if (m_bDragging)
                    Move(msg.pt);
                else
                    Stretch(msg.pt);
                break;
            case WM_KEYDOWN:
                if (msg.wParam == VK_ESCAPE) {
                    CancelLoop();
                    m_bDragging = FALSE;
                    return FALSE;
                }
                break;
            // Key messages other than Esc are swallowed during tracking, so they reach no window.
            case WM_KEYUP:
                break;
            case WM_RBUTTONDOWN:
                CancelLoop();
                m_bDragging = FALSE;
                return FALSE;
            default:
                ::DispatchMessageA(&msg);
                break;
        }
    }
    CancelLoop();
    m_bDragging = FALSE;
    return FALSE;
}

void CDockContext::ToggleDocking() {
    CFrameWnd* pSite = m_pBar->m_pDockSite;
    if (pSite == nullptr) return;
    m_pDockSite = pSite;
    if (m_pBar->IsFloating()) {
        // A bar allowed on no side stays floating.
        if (!(m_pBar->m_dwDockStyle & CBRS_ALIGN_ANY)) return;
        // m_rectMRUDockPos is kept in the old dock bar's client coordinates and converted to
        // screen coordinates for DockControlBar.
        CRect rect = m_rectMRUDockPos;
        CDockBar* pDockBar = nullptr;
        if (m_uMRUDockID != 0) {
            pDockBar = static_cast<CDockBar*>(pSite->GetControlBar(m_uMRUDockID));
            if (pDockBar != nullptr) pDockBar->ClientToScreen(&rect);
        }
        // Without a remembered edge dock bar, DockControlBar is called with id 0.
        if (pDockBar != nullptr)
            pSite->DockControlBar(m_pBar, pDockBar, &rect);
        else
            pSite->DockControlBar(m_pBar, (UINT)0);
        pSite->RecalcLayout();
    } else {
        CPoint ptFloat = m_ptMRUFloatPos;
        // The constructor's (-1,-1) means the bar never floated. It then floats at its docked
        // place, converted through its parent, which is the dock bar that holds it.
        if (ptFloat.x < 0 || ptFloat.y < 0) {
            ptFloat = m_rectMRUDockPos.TopLeft();
            if (m_pBar->GetParent() != nullptr) m_pBar->GetParent()->ClientToScreen(&ptFloat);
        }
        pSite->FloatControlBar(m_pBar, ptFloat, m_dwMRUFloatStyle);
    }
}

// ---- CMiniDockFrameWnd ---------------------------------------------------------------

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CFrameWnd)
ON_WM_CLOSE()
ON_WM_NCHITTEST()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_MOUSEACTIVATE()
ON_WM_SIZE()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_wndDockBar(TRUE), m_bInMiniLayout(FALSE) {
    // The dock bar is a member of this frame, so it must not delete itself when its window is
    // destroyed.
    m_wndDockBar.m_bAutoDelete = FALSE;
}

CMiniDockFrameWnd::~CMiniDockFrameWnd() {}

BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle) {
    // MFS_4THICKFRAME and FWS_SNAPTOBARS are frame bits, which RecalcLayout removes before
    // computing the window size. The 100x50 size lasts only until the first layout.
    DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | MFS_4THICKFRAME | FWS_SNAPTOBARS;
    LPCSTR lpszClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1), nullptr);
    if (!CWnd::CreateEx(WS_EX_TOOLWINDOW, lpszClass, "", dwStyle, CRect(0, 0, 100, 50), pParent, 0)) return FALSE;
    // A bar from a left or right side floats in a left-aligned dock bar; any other bar floats in a
    // top-aligned one.
    DWORD dwDockStyle = (dwBarStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP;
    dwDockStyle |= dwBarStyle & CBRS_FLOAT_MULTI;
    // Created in the main frame first, so that it is one of that frame's
    // bars (GetControlBar finds it), then moved into the floating frame.
    if (!m_wndDockBar.Create(pParent, WS_CHILD | WS_VISIBLE | dwDockStyle, AFX_IDW_DOCKBAR_FLOAT)) {
        DestroyWindow();
        return FALSE;
    }
    m_wndDockBar.SetParent(this);
    return TRUE;
}

// A floating frame deletes itself when its window goes.
void CMiniDockFrameWnd::PostNcDestroy() { delete this; }

CControlBar* CMiniDockFrameWnd::GetFloatingBar() const {
    // The first bar in the floating dock bar is treated as the floating bar.
    for (CControlBar* pBar : m_wndDockBar.m_arrBars)
        if (pBar != nullptr) return pBar;
    return nullptr;
}

// The frame takes the size its dock bar asks for.
void CMiniDockFrameWnd::RecalcLayout(BOOL) {
    // SetWindowPos below sends WM_SIZE, whose handler calls RecalcLayout again; m_bInMiniLayout
    // stops that recursion.
    if (m_bInMiniLayout || m_wndDockBar.GetSafeHwnd() == nullptr) return;
    m_bInMiniLayout = TRUE;
    // The first pass is a query with an almost unlimited rectangle, reading the size the dock bar
    // wants while nothing moves. The second pass places the bars in exactly that size.
    AFX_SIZEPARENTPARAMS layout = {};
    layout.hDWP = nullptr;
    ::SetRect(&layout.rect, 0, 0, 32767, 32767);
    layout.bStretch = FALSE;
    m_wndDockBar.SendMessage(WM_SIZEPARENT, 0, (LPARAM)&layout);
    CSize size = layout.sizeTotal;

    layout.hDWP = ::BeginDeferWindowPos(1);
    ::SetRect(&layout.rect, 0, 0, size.cx, size.cy);
    layout.sizeTotal.cx = layout.sizeTotal.cy = 0;
    layout.bStretch = TRUE;
    m_wndDockBar.SendMessage(WM_SIZEPARENT, 0, (LPARAM)&layout);
    if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);

    // The frame is sized so that its client area equals the dock bar's size. The caption is copied
    // from the dock bar's title.
    CRect rect(0, 0, size.cx, size.cy);
    ::AdjustWindowRectEx(&rect, GetStyle() & ~(MFS_4THICKFRAME | FWS_SNAPTOBARS), FALSE, GetExStyle());
    SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
    CString strTitle;
    m_wndDockBar.GetWindowText(strTitle);
    SetWindowText(strTitle);
    m_bInMiniLayout = FALSE;
}

void CMiniDockFrameWnd::OnSize(UINT, int, int) {
    // The default handling runs first, then the layout fits the frame to its bar again.
    Default();
    RecalcLayout();
}

// Closing a floating frame hides its bars.
void CMiniDockFrameWnd::OnClose() {
    // Default is never called, so the window is not destroyed; each bar is hidden through its dock
    // site instead.
    for (CControlBar* pBar : m_wndDockBar.m_arrBars)
        if (pBar != nullptr && pBar->m_pDockSite != nullptr) pBar->m_pDockSite->ShowControlBar(pBar, FALSE, FALSE);
}

// With MFS_4THICKFRAME the frame is sized by its sides only.
LRESULT CMiniDockFrameWnd::OnNcHitTest(CPoint) {
    // Corner hits become top or bottom, so a resize changes the height only, as Stretch expects.
    LRESULT nHit = Default();
    if (GetStyle() & MFS_4THICKFRAME) {
        switch (nHit) {
            case HTTOPLEFT:
            case HTTOPRIGHT:
                return HTTOP;
            case HTBOTTOMLEFT:
            case HTBOTTOMRIGHT:
                return HTBOTTOM;
            default:
                break;
        }
    }
    return nHit;
}

void CMiniDockFrameWnd::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    CControlBar* pBar = GetFloatingBar();
    if (pBar != nullptr && pBar->m_pDockContext != nullptr) {
        // A press on the caption starts a docking drag instead of the system move.
        if (nHitTest == HTCAPTION) {
            ::SetForegroundWindow(m_hWnd);
            pBar->m_pDockContext->StartDrag(point);
            return;
        }
        // HTLEFT through HTBOTTOMRIGHT are the sizing border codes. A fixed-size bar falls through
        // to default handling.
        if (nHitTest >= HTLEFT && nHitTest <= HTBOTTOMRIGHT && !(pBar->m_dwStyle & CBRS_SIZE_FIXED)) {
            pBar->m_pDockContext->StartResize(nHitTest, point);
            return;
        }
    }
    Default();
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint) {
    CControlBar* pBar = GetFloatingBar();
    // A double click on the caption docks the bar again.
    if (nHitTest == HTCAPTION && pBar != nullptr && pBar->m_pDockContext != nullptr) {
        pBar->m_pDockContext->ToggleDocking();
        return;
    }
    Default();
}

// Clicks do not activate the floating frame, so the main frame stays active.
int CMiniDockFrameWnd::OnMouseActivate(CWnd*, UINT, UINT) { return MA_NOACTIVATE; }
