/*
 * Hosts a modeless dialog panel in a control bar with a draggable resize edge. Create builds the
 * panel and derives the docked thicknesses and floating size from its window, which
 * CalcFixedLayout and CalcDynamicLayout then report. Position changes record the dock bar's id in
 * m_nDockSide and force a frame change, so OnNcCalcSize cuts insets and the edge strip for that
 * side and the nested position change fits the panel to the client area. An edge drag runs from a
 * non-client click through mouse moves to button-up or lost capture, inverting a rectangle on the
 * frame, and ends by storing a clamped thickness.
 */
#include "app/dockbar/DockingDialogBar.h"

#include <algorithm>

CDockingDialogBar::CDockingDialogBar()
    : m_sizeMinimum(32, 32),
      m_nHorzThickness(200),
      m_nVertThickness(200),
      m_sizeFloating(200, 200),
      m_nDockSide(0),
      m_bDragging(FALSE),
      m_bInFrameChange(FALSE),
      m_nEdgeWidth(0),
      m_nLeadGap(0),
      m_nSideGap(0),
      m_pPanel(nullptr),
      m_nFloatTopGap(0) {
    // This brush is the class background registered in Create.
    m_brushFace.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
    // These metrics are read once here; the corner resize in CalcDynamicLayout uses them as lower
    // bounds and to allow for the floating frame's caption.
    m_cxMinTrack = ::GetSystemMetrics(SM_CXMIN);
    m_cyMinTrack = ::GetSystemMetrics(SM_CYMIN);
    m_cySmallCaption = ::GetSystemMetrics(SM_CYSMCAPTION);
}

CDockingDialogBar::~CDockingDialogBar() { m_brushFace.DeleteObject(); }

BEGIN_MESSAGE_MAP(CDockingDialogBar, CControlBar)
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_SETCURSOR()
ON_WM_WINDOWPOSCHANGED()
ON_WM_NCPAINT()
ON_WM_NCLBUTTONDOWN()
ON_WM_NCHITTEST()
ON_WM_NCCALCSIZE()
ON_WM_LBUTTONDOWN()
ON_WM_CAPTURECHANGED()
ON_WM_LBUTTONDBLCLK()
ON_WM_NCLBUTTONDBLCLK()
ON_WM_SIZE()
END_MESSAGE_MAP()

BOOL CDockingDialogBar::IsHorzSide() const {
    return m_nDockSide == AFX_IDW_DOCKBAR_TOP || m_nDockSide == AFX_IDW_DOCKBAR_BOTTOM;
}

BOOL CDockingDialogBar::Create(CWnd* pParentWnd, CDialog* pPanel, const CString& title, UINT nID, DWORD dwStyle) {
    // Only the CBRS_ bar-style bits are kept; OnNcCalcSize later rebuilds the border bits from
    // them.
    m_dwStyle = dwStyle & CBRS_ALL;

    // CS_DBLCLKS is needed for OnLButtonDblClk to receive client-area double clicks at all.
    CString wndClass = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                           static_cast<HBRUSH>(m_brushFace.GetSafeHandle()), nullptr);
    // The bar's own child id is 0: nID names the panel's template only.
    if (!CWnd::Create(wndClass, title, dwStyle, CRect(0, 0, 0, 0), pParentWnd, 0, nullptr)) return FALSE;

    // pPanel must be non-null, as it is dereferenced at once; the bar keeps the pointer but never
    // deletes the panel.
    m_pPanel = pPanel;
    m_pPanel->Create(nID, this);

    CRect rectPanel;
    if (m_pPanel->GetSafeHwnd() != nullptr) m_pPanel->GetWindowRect(&rectPanel);
    // A 300 by 210 panel with zero edge and gaps gives a floating size of 300 by 200, a docked
    // height of 200 and a docked width of 300.
    int w = rectPanel.Width();
    int h = rectPanel.Height() - 10;
    m_sizeFloating = CSize(w, h);
    m_nHorzThickness = h + m_nEdgeWidth + m_nSideGap;
    m_nVertThickness = w + m_nEdgeWidth + m_nSideGap;
    return TRUE;
}

// Docked bars span the frame's top dock bar (or left dock bar) plus 4 pixels:
// the dock bar places its bars 2 pixels before its own edge.
CSize CDockingDialogBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    CControlBar* pTop = nullptr;
    CControlBar* pLeft = nullptr;
    if (m_pDockSite != nullptr) {
        pTop = m_pDockSite->GetControlBar(AFX_IDW_DOCKBAR_TOP);
        pLeft = m_pDockSite->GetControlBar(AFX_IDW_DOCKBAR_LEFT);
    }
    CRect rectTop, rectLeft;
    if (pTop != nullptr && pTop->GetSafeHwnd() != nullptr) pTop->GetWindowRect(&rectTop);
    if (pLeft != nullptr && pLeft->GetSafeHwnd() != nullptr) pLeft->GetWindowRect(&rectLeft);
    // A 1000-pixel-wide top dock bar gives a horizontal docked size of 1004 by m_nHorzThickness;
    // bStretch asks for the largest length instead, and a floating bar ignores both lengths.
    int nHorzLength = bStretch ? 32767 : rectTop.Width() + 4;
    int nVertLength = bStretch ? 32767 : rectLeft.Height() + 4;

    if (IsFloating()) return m_sizeFloating;
    if (bHorz) return CSize(nHorzLength, m_nHorzThickness);
    return CSize(m_nVertThickness, nVertLength);
}

CSize CDockingDialogBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
    BOOL bFloating = IsFloating();
    CWnd* pFloatFrame = nullptr;
    // The bar's parent's parent is taken as the floating frame whose style is changed below and
    // whose rectangle the corner resize reads.
    if (bFloating && GetParent() != nullptr) pFloatFrame = GetParent()->GetParent();
    // The floating frame may be sized by its corners as well.
    if (pFloatFrame != nullptr) pFloatFrame->ModifyStyle(MFS_4THICKFRAME, 0, 0);

    // On docking, a forced frame change makes OnNcCalcSize recompute insets for the new side
    // before the site lays out and the base class picks the size.
    if (dwMode & (LM_HORZDOCK | LM_VERTDOCK)) {
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        if (m_pDockSite != nullptr) m_pDockSite->RecalcLayout(TRUE);
        return CControlBar::CalcDynamicLayout(nLength, dwMode);
    }
    if (dwMode & LM_MRUWIDTH) return m_sizeFloating;
    // LM_COMMIT stores the committed width and keeps the stored height.
    if (dwMode & LM_COMMIT) {
        m_sizeFloating.cx = nLength;
        return CSize(nLength, m_sizeFloating.cy);
    }
    if (bFloating && m_pDockContext != nullptr && pFloatFrame != nullptr) {
        UINT nHit = m_pDockContext->m_nHitTest;
        // In a corner resize each length runs from the cursor to the opposite frame edge, floored
        // at the minimum track size, with the caption height taken off vertically; for top and
        // left corners the drag rectangle's top or left edge also follows the cursor.
        if (nHit == HTTOPLEFT || nHit == HTTOPRIGHT || nHit == HTBOTTOMLEFT || nHit == HTBOTTOMRIGHT) {
            CPoint pt;
            ::GetCursorPos(&pt);
            CRect rect;
            pFloatFrame->GetWindowRect(&rect);
            CRect& rectDrag = m_pDockContext->m_rectFrameDragHorz;
            int dragTop = std::min<int>(pt.y, rect.bottom - m_cySmallCaption - m_cyMinTrack) - m_nFloatTopGap;
            // For HTTOPLEFT with zero gaps, frame left 100 and right 500, cursor x 150 and
            // m_cxMinTrack at most 350 give a width of 350 and a drag left of 149.
            int dragLeft = std::min<int>(pt.x, rect.right - m_cxMinTrack) - 1;
            int cxFromLeft = std::max<int>(rect.right - pt.x, m_cxMinTrack) - m_nSideGap;
            int cxFromRight = std::max<int>(pt.x - rect.left, m_cxMinTrack);
            int cyFromTop = std::max<int>(rect.bottom - m_cySmallCaption - pt.y, m_cyMinTrack) - 1;
            int cyFromBottom = std::max<int>(pt.y - m_cySmallCaption - rect.top, m_cyMinTrack);
            int cx = 0, cy = 0;
            switch (nHit) {
                case HTTOPLEFT:
                    cx = cxFromLeft;
                    cy = cyFromTop;
                    rectDrag.top = dragTop;
                    rectDrag.left = dragLeft;
                    break;
                case HTTOPRIGHT:
                    cx = cxFromRight;
                    cy = cyFromTop;
                    rectDrag.top = dragTop;
                    break;
                case HTBOTTOMLEFT:
                    cx = cxFromLeft;
                    cy = cyFromBottom;
                    rectDrag.left = dragLeft;
                    break;
                default:  // HTBOTTOMRIGHT
                    cx = cxFromRight;
                    cy = cyFromBottom;
                    break;
            }
            // Corner results are stored at once, so a later LM_MRUWIDTH request returns them.
            m_sizeFloating = CSize(cx, cy);
            return m_sizeFloating;
        }
    }
    // With LM_LENGTHY nLength is a height, floored at the minimum and stored; otherwise it is a
    // width, floored but stored only by LM_COMMIT.
    if (dwMode & LM_LENGTHY) {
        m_sizeFloating.cy = std::max<int>(nLength, m_sizeMinimum.cy);
        return m_sizeFloating;
    }
    return CSize(std::max<int>(nLength, m_sizeMinimum.cx), m_sizeFloating.cy);
}

void CDockingDialogBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    // Command-UI updates for the bar's child windows go through the frame, which may disable
    // controls that have no handler.
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// The client area loses the reserves and the edge strip on the side that
// faces the frame's client area; that side's border bit goes off.
void CDockingDialogBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp) {
    (void)bCalcValidRects;
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // The edge strip is rebuilt on every call in window coordinates from the current window size;
    // each case keeps only the strip along the inner side.
    m_rectEdge = CRect(0, 0, rectWindow.Width(), rectWindow.Height());

    // All four border bits start on and one is cleared per side, so only the default case leaves
    // all four on, which OnWindowPosChanged tests.
    DWORD dwStyle = m_dwStyle | CBRS_BORDER_ANY;
    // How far the client area stands in from the left, top, right and bottom
    // sides: the lead gap before the row, the side gaps, and the edge on the
    // side that faces the frame's client area.
    CRect inset(0, 0, 0, 0);
    // For the top side with lead gap 5, side gap 3 and edge 4 on a 1000 by 200 window, the client
    // shrinks by 5 left, 3 top, 3 right and 4 bottom, and the edge is (0, 196, 1000, 200).
    switch (m_nDockSide) {
        case AFX_IDW_DOCKBAR_TOP:
            inset.SetRect(m_nLeadGap, m_nSideGap, m_nSideGap, m_nEdgeWidth);
            m_rectEdge.top = m_rectEdge.bottom - m_nEdgeWidth;
            dwStyle &= ~CBRS_BORDER_BOTTOM;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            inset.SetRect(m_nSideGap, m_nLeadGap, m_nEdgeWidth, m_nSideGap);
            m_rectEdge.left = m_rectEdge.right - m_nEdgeWidth;
            dwStyle &= ~CBRS_BORDER_RIGHT;
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            inset.SetRect(m_nEdgeWidth, m_nLeadGap, m_nSideGap, m_nSideGap);
            m_rectEdge.right = m_rectEdge.left + m_nEdgeWidth;
            dwStyle &= ~CBRS_BORDER_LEFT;
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            inset.SetRect(m_nLeadGap, m_nEdgeWidth, m_nSideGap, m_nSideGap);
            m_rectEdge.bottom = m_rectEdge.top + m_nEdgeWidth;
            dwStyle &= ~CBRS_BORDER_TOP;
            break;
        // Any other id, including 0 before the first position change, gives no edge strip and no
        // inset.
        default:
            m_rectEdge.SetRectEmpty();
            break;
    }
    RECT& rc = lpncsp->rgrc[0];
    rc.left += inset.left;
    rc.top += inset.top;
    rc.right -= inset.right;
    rc.bottom -= inset.bottom;
    SetBarStyle(dwStyle);
}

// Refits the panel after a size change, a change of dock bar, or a move while
// all four borders are on; the frame change recalculates the non-client area
// for the new side and fits the panel in the nested position change.
void CDockingDialogBar::OnWindowPosChanged(WINDOWPOS* lpwndpos) {
    // Default runs first so the new position is in place before the client rectangle is read.
    Default();
    if (!::IsWindow(m_hWnd) || m_pPanel == nullptr || !::IsWindow(m_pPanel->GetSafeHwnd())) return;
    // Inside the bar's own frame change only the panel is fitted, which also keeps the nested
    // message from starting another frame change.
    if (m_bInFrameChange) {
        CRect rectClient;
        GetClientRect(&rectClient);
        m_pPanel->MoveWindow(&rectClient, TRUE);
        return;
    }
    // The parent's child id names the dock bar the bar now sits in.
    UINT nID = static_cast<UINT>(::GetDlgCtrlID(::GetParent(m_hWnd)));
    // A pure move on the same side is skipped once a side has been laid out; while all four border
    // bits are on, every position change recalculates.
    if (nID == m_nDockSide && (lpwndpos->flags & SWP_NOSIZE) && (m_dwStyle & CBRS_BORDER_ANY) != CBRS_BORDER_ANY)
        return;
    m_bInFrameChange = TRUE;
    // The side is stored before the frame change so OnNcCalcSize computes insets for it.
    m_nDockSide = nID;
    SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_bInFrameChange = FALSE;
}

LRESULT CDockingDialogBar::OnNcHitTest(CPoint point) {
    if (IsFloating()) return Default();
    CRect rectWindow;
    GetWindowRect(&rectWindow);
    // Screen coordinates become window coordinates, those of the region rectangles; the first
    // region holding the point wins, in the order hide, toggle, caption, edge.
    point.Offset(-rectWindow.left, -rectWindow.top);
    // HTSYSMENU and HTMINBUTTON mark the hide and toggle regions, and OnNcLButtonDown acts on
    // these codes.
    if (::PtInRect(&m_rectHide, point)) return HTSYSMENU;
    if (::PtInRect(&m_rectToggle, point)) return HTMINBUTTON;
    if (::PtInRect(&m_rectCaption, point)) return HTCAPTION;
    if (::PtInRect(&m_rectEdge, point)) return HTSIZE;
    return Default();
}

BOOL CDockingDialogBar::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message) {
    (void)pWnd;
    (void)message;
    if (nHitTest == HTSIZE && !m_bDragging) {
        ::SetCursor(::LoadCursor(nullptr, IsHorzSide() ? IDC_SIZENS : IDC_SIZEWE));
        return TRUE;
    }
    return static_cast<BOOL>(Default());
}

void CDockingDialogBar::OnNcLButtonDown(UINT nHitTest, CPoint point) {
    // Clicks during an edge drag are ignored; each region acts only while docked, and hiding takes
    // effect without delay.
    if (m_bDragging) return;
    BOOL bFloating = IsFloating();
    if (nHitTest == HTSYSMENU && !bFloating && GetDockingFrame() != nullptr) {
        GetDockingFrame()->ShowControlBar(this, FALSE, FALSE);
    } else if (nHitTest == HTMINBUTTON && !bFloating && m_pDockContext != nullptr) {
        m_pDockContext->ToggleDocking();
    } else if (nHitTest == HTCAPTION && !bFloating && m_pDockBar != nullptr && m_pDockContext != nullptr) {
        m_pDockContext->StartDrag(point);
    } else if (nHitTest == HTSIZE && !bFloating && m_pDockSite != nullptr) {
        BeginEdgeDrag();
    } else {
        Default();
    }
}

void CDockingDialogBar::OnLButtonDown(UINT nFlags, CPoint point) {
    (void)nFlags;
    if (m_pDockBar != nullptr && m_pDockContext != nullptr) {
        // StartDrag takes screen coordinates, while client clicks arrive in client coordinates.
        ClientToScreen(&point);
        m_pDockContext->StartDrag(point);
    } else {
        Default();
    }
}

void CDockingDialogBar::OnLButtonDblClk(UINT nFlags, CPoint point) {
    (void)nFlags;
    (void)point;
    if (m_pDockBar != nullptr && m_pDockContext != nullptr)
        m_pDockContext->ToggleDocking();
    else
        Default();
}

void CDockingDialogBar::OnNcLButtonDblClk(UINT nHitTest, CPoint point) {
    (void)point;
    if (m_pDockBar != nullptr && m_pDockContext != nullptr && nHitTest == HTCAPTION)
        m_pDockContext->ToggleDocking();
    else
        Default();
}

void CDockingDialogBar::OnSize(UINT nType, int cx, int cy) {
    (void)nType;
    (void)cx;
    (void)cy;
    Default();
}

// ---- Edge drag ---------------------------------------------------------------

void CDockingDialogBar::BeginEdgeDrag() {
    // Capture routes moves and the button-up to the bar even outside it; the bar repaints before
    // the site is locked, and the inverted rectangles draw through a DC that passes that lock.
    SetCapture();
    RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    // m_pDockSite is non-null here, since the only caller checks it.
    m_pDockSite->LockWindowUpdate();
    m_ptDragStart = m_rectEdge.CenterPoint();
    m_rectDrag = m_rectEdge;
    if (!IsHorzSide()) m_rectDrag.bottom -= 4;
    m_bDragging = TRUE;
    XorDragRect(m_rectDrag);
}

// Inverts a rectangle given in the bar's window coordinates on the frame
// window; the second call with the same rectangle restores the screen.
void CDockingDialogBar::XorDragRect(const CRect& rect) {
    if (m_pDockSite == nullptr || m_pDockSite->GetSafeHwnd() == nullptr) return;
    CRect rectBar, rectFrame;
    GetWindowRect(&rectBar);
    m_pDockSite->GetWindowRect(&rectFrame);
    // A bar at screen (10, 500) on a frame at (0, 0) moves the rectangle by (10, 500); it is then
    // shrunk by one pixel on each side.
    CRect rc = rect;
    rc.OffsetRect(rectBar.left - rectFrame.left, rectBar.top - rectFrame.top);
    rc.DeflateRect(1, 1);

    CDC* pDC = m_pDockSite->GetDCEx(nullptr, DCX_WINDOW | DCX_CACHE | DCX_LOCKWINDOWUPDATE);
    if (pDC == nullptr) return;
    CBrush* pBrush = CDC::GetHalftoneBrush();
    CBrush* pOldBrush = nullptr;
    if (pBrush != nullptr) pOldBrush = pDC->SelectObject(pBrush);
    // PATINVERT with the halftone brush is its own inverse, so callers draw and erase in pairs
    // with the same rectangle.
    pDC->PatBlt(rc.left, rc.top, rc.Width(), rc.Height(), PATINVERT);
    if (pOldBrush != nullptr) pDC->SelectObject(pOldBrush);
    m_pDockSite->ReleaseDC(pDC);
}

void CDockingDialogBar::OnMouseMove(UINT nFlags, CPoint point) {
    (void)nFlags;
    if (IsFloating() || !m_bDragging) {
        Default();
        return;
    }
    // The point is in client coordinates and m_rectDrag in window coordinates; on bottom and right
    // sides the client starts m_nEdgeWidth into the window along the dragged axis, so the point is
    // shifted by that width.
    CPoint c = m_rectDrag.CenterPoint();
    if (m_nDockSide == AFX_IDW_DOCKBAR_BOTTOM)
        point.y += m_nEdgeWidth;
    else if (m_nDockSide == AFX_IDW_DOCKBAR_RIGHT)
        point.x += m_nEdgeWidth;
    // Only the axis across the edge moves: the rectangle is erased, offset so its centre meets the
    // cursor, and drawn again; a centre y of 196 and a cursor y of 150 move it up 46.
    if (IsHorzSide()) {
        if (c.y != point.y) {
            XorDragRect(m_rectDrag);
            m_rectDrag.OffsetRect(0, point.y - c.y);
            XorDragRect(m_rectDrag);
        }
    } else if (c.x != point.x) {
        XorDragRect(m_rectDrag);
        m_rectDrag.OffsetRect(point.x - c.x, 0);
        XorDragRect(m_rectDrag);
    }
}

void CDockingDialogBar::OnLButtonUp(UINT nFlags, CPoint point) {
    (void)nFlags;
    (void)point;
    if (m_bDragging)
        EndEdgeDrag(TRUE);
    else
        Default();
}

void CDockingDialogBar::EndEdgeDrag(BOOL bApply) {
    // The last rectangle is erased, updates unlocked and capture returned before any thickness is
    // applied.
    XorDragRect(m_rectDrag);
    ::LockWindowUpdate(nullptr);
    m_bDragging = FALSE;
    ReleaseCapture();
    if (!bApply || m_pDockSite == nullptr) return;

    BOOL bHorz = IsHorzSide();
    // The thickness grows by how far the rectangle's centre moved away from the frame's client
    // area, so the sign flips for bottom and right.
    int t = bHorz ? m_nHorzThickness : m_nVertThickness;
    CRect rectFrame;
    m_pDockSite->GetWindowRect(&rectFrame);
    int nUpper = (bHorz ? rectFrame.Height() : rectFrame.Width()) + t;
    int nLower = bHorz ? m_sizeMinimum.cy : m_sizeMinimum.cx;
    CPoint c = m_rectDrag.CenterPoint();
    switch (m_nDockSide) {
        case AFX_IDW_DOCKBAR_TOP:
            t += c.y - m_ptDragStart.y;
            break;
        case AFX_IDW_DOCKBAR_BOTTOM:
            t += m_ptDragStart.y - c.y;
            break;
        case AFX_IDW_DOCKBAR_LEFT:
            t += c.x - m_ptDragStart.x;
            break;
        case AFX_IDW_DOCKBAR_RIGHT:
            t += m_ptDragStart.x - c.x;
            break;
        default:
            break;
    }
    // A top bar of 200 dragged from y 198 to 248 on an 800-high frame becomes 250, within 32 (the
    // default minimum) to 1000, the frame's height plus the old thickness.
    t = std::max(nLower, std::min(nUpper, t));
    if (bHorz)
        m_nHorzThickness = t;
    else
        m_nVertThickness = t;
    // The relayout picks up the new thickness through CalcFixedLayout.
    m_pDockSite->RecalcLayout(TRUE);
}

// Another window taking the capture cancels an edge drag; the thickness
// stays as it was.
void CDockingDialogBar::OnCaptureChanged(CWnd* pWnd) {
    // A null pWnd or any other window means the capture is lost; the drawing and the lock are
    // undone.
    if (m_bDragging && (pWnd == nullptr || pWnd->GetSafeHwnd() != m_hWnd)) {
        XorDragRect(m_rectDrag);
        ::LockWindowUpdate(nullptr);
        m_bDragging = FALSE;
        // The capture has already moved on; only take it back from the bar.
        if (::GetCapture() == m_hWnd) ReleaseCapture();
    }
    Default();
}

// ---- Non-client painting -----------------------------------------------------

void CDockingDialogBar::OnNcPaint() {
    // The library erases the non-client area first; the edge strip is then drawn raised through a
    // DC released before the decorations run.
    EraseNonClient();
    {
        CWindowDC dc(this);
        dc.Draw3dRect(&m_rectEdge, ::GetSysColor(COLOR_BTNHIGHLIGHT), ::GetSysColor(COLOR_BTNSHADOW));
    }
    // When docked this asks the frame to lay out its bars again, and the client is then
    // invalidated with erase after every non-client paint.
    DrawDecorations();
    InvalidateRect(nullptr, TRUE);
}

void CDockingDialogBar::DrawDecorations() {
    if (!(m_dwStyle & CBRS_FLOATING) && m_pDockSite != nullptr) m_pDockSite->RecalcLayout(TRUE);
}
