// CStatusBar over the status-bar common control.
#include "classlib.h"

#include <algorithm>
#include <vector>

namespace {

const int kCxPaneBorder = 6;  // room around a pane's text

// Maps each keyboard indicator ID to the virtual key whose toggle state it shows; any other ID
// gives 0, which OnUpdateKeyIndicator takes as "leave the pane alone".
UINT KeyForIndicator(UINT nID) {
    switch (nID) {
        case ID_INDICATOR_CAPS:
            return VK_CAPITAL;
        case ID_INDICATOR_NUM:
            return VK_NUMLOCK;
        case ID_INDICATOR_SCRL:
            return VK_SCROLL;
        case ID_INDICATOR_KANA:
            return VK_KANA;
        default:
            return 0;
    }
}

}  // namespace

IMPLEMENT_DYNAMIC(CStatusBar, CControlBar)

BEGIN_MESSAGE_MAP(CStatusBar, CControlBar)
ON_WM_NCCALCSIZE()
ON_WM_PAINT()
ON_WM_SIZE()
ON_MESSAGE(WM_SETTEXT, OnSetText)
ON_MESSAGE(WM_GETTEXT, OnGetText)
ON_MESSAGE(WM_GETTEXTLENGTH, OnGetTextLength)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, OnUpdateKeyIndicator)
ON_UPDATE_COMMAND_UI(ID_INDICATOR_KANA, OnUpdateKeyIndicator)
END_MESSAGE_MAP()

CStatusBar::CStatusBar() : m_nMinHeight(0) {
    // Only the top gets a border of 2 pixels; OnNcCalcSize later takes 2 back off the top inset.
    m_cyTopBorder = 2;
    m_cxLeftBorder = 0;
    m_cxRightBorder = 0;
    m_cyBottomBorder = 0;
}

CStatusBar::~CStatusBar() {}

// The common control draws its panes and their texts itself.
void CStatusBar::OnPaint() { Default(); }

BOOL CStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) { return CreateEx(pParentWnd, 0, dwStyle, nID); }

BOOL CStatusBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, UINT nID) {
    // Bar styles (CBRS_*) are kept in m_dwStyle and stripped from the window style, so the control
    // only ever sees its own style bits.
    m_dwStyle = dwStyle & CBRS_ALL;
    dwStyle &= ~CBRS_ALL;
    // These styles stop the control from placing, sizing and dividing itself; the bar's layout
    // code positions it instead.
    dwStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    // A frame that the user can size gets a size grip at the bar's right end.
    if (pParentWnd != nullptr && (pParentWnd->GetStyle() & WS_THICKFRAME)) dwStyle |= SBARS_SIZEGRIP;
    dwStyle |= dwCtrlStyle;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    return CWnd::Create(STATUSCLASSNAMEA, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID);
}

// A null lpIDArray makes every pane a separator; a count of 0 clears all panes.
BOOL CStatusBar::SetIndicators(const UINT* lpIDArray, int nIDCount) {
    if (m_hWnd == nullptr || nIDCount < 0) return FALSE;
    m_panes.clear();
    BOOL bResult = TRUE;
    HDC hdc = ::GetDC(nullptr);
    HFONT hFont = (HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0);
    // The control's font goes into a screen DC so that measured widths match what the control
    // draws; with no font set, the DC's default font is used.
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hdc, hFont) : nullptr;
    for (int i = 0; i < nIDCount; i++) {
        Pane pane;
        pane.nID = lpIDArray != nullptr ? lpIDArray[i] : ID_SEPARATOR;
        pane.nStyle = SBPS_NORMAL;
        pane.cxText = 0;
        if (pane.nID != ID_SEPARATOR) {
            // On a missing string the loop stops, but the panes loaded so far are still kept,
            // counted and laid out, and FALSE is returned.
            if (!pane.strText.LoadString(pane.nID)) {
                bResult = FALSE;
                break;
            }
            SIZE size = {0, 0};
            ::GetTextExtentPoint32A(hdc, pane.strText, pane.strText.GetLength(), &size);
            pane.cxText = size.cx;
        } else {
            // A message pane; the first one stretches.
            pane.cxText = ::GetSystemMetrics(SM_CXSCREEN) / 4;
            if (i == 0) pane.nStyle |= SBPS_STRETCH | SBPS_NOBORDERS;
        }
        m_panes.push_back(pane);
    }
    if (hOldFont != nullptr) ::SelectObject(hdc, hOldFont);
    ::ReleaseDC(nullptr, hdc);
    m_nCount = (int)m_panes.size();
    UpdateAllPanes(TRUE, TRUE);
    return bResult;
}

// Returns the first match, so with several separators the window-text handlers use the earliest
// one.
int CStatusBar::CommandToIndex(UINT nIDFind) const {
    for (int i = 0; i < (int)m_panes.size(); i++)
        if (m_panes[i].nID == nIDFind) return i;
    return -1;
}

UINT CStatusBar::GetItemID(int nIndex) const {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) return 0;
    return m_panes[nIndex].nID;
}

void CStatusBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    ::SetRectEmpty(lpRect);
    // The rectangle stays empty when there is no window or the control rejects the index.
    if (m_hWnd != nullptr) ::SendMessageA(m_hWnd, SB_GETRECT, nIndex, (LPARAM)lpRect);
}

void CStatusBar::GetPaneText(int nIndex, CString& rString) const { rString = GetPaneText(nIndex); }

CString CStatusBar::GetPaneText(int nIndex) const {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) return CString();
    return m_panes[nIndex].strText;
}

void CStatusBar::ShowPaneText(int nIndex) {
    if (m_hWnd == nullptr || nIndex < 0 || nIndex >= (int)m_panes.size()) return;
    const Pane& pane = m_panes[nIndex];
    // SB_SETTEXT takes the pane index in its low byte and drawing flags above it, so only those
    // style bits are kept.
    UINT nFlags = pane.nStyle & (SBT_NOBORDERS | SBT_POPOUT | SBT_OWNERDRAW);
    // A disabled pane shows blank.
    LPCSTR text = (pane.nStyle & SBPS_DISABLED) ? "" : (LPCSTR)pane.strText;
    // Sent straight to the control's own window procedure, bypassing this class's WM_SETTEXT
    // handler.
    DefWindowProc(SB_SETTEXTA, (WPARAM)(nIndex | nFlags), (LPARAM)text);
}

// Called on every paint of the view (its frame rate): no temporary strings.
// An unchanged text is still handed to the control, which may not show it yet
// after an earlier call without bUpdate.
BOOL CStatusBar::SetPaneText(int nIndex, LPCSTR lpszNewText, BOOL bUpdate) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) return FALSE;
    m_panes[nIndex].strText = lpszNewText;
    if (bUpdate) ShowPaneText(nIndex);
    return TRUE;
}

void CStatusBar::GetPaneInfo(int nIndex, UINT& nID, UINT& nStyle, int& cxWidth) const {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) {
        nID = 0;
        nStyle = 0;
        cxWidth = 0;
        return;
    }
    nID = m_panes[nIndex].nID;
    nStyle = m_panes[nIndex].nStyle;
    cxWidth = m_panes[nIndex].cxText;
}

void CStatusBar::SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) return;
    Pane& pane = m_panes[nIndex];
    // Only a change of width or of the stretch bit moves pane edges; other style changes just need
    // the text shown again.
    BOOL bResize = pane.cxText != cxWidth || ((pane.nStyle ^ nStyle) & SBPS_STRETCH);
    pane.nID = nID;
    pane.nStyle = nStyle;
    pane.cxText = cxWidth;
    UpdateAllPanes(bResize, TRUE);
}

UINT CStatusBar::GetPaneStyle(int nIndex) const {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) return 0;
    return m_panes[nIndex].nStyle;
}

void CStatusBar::SetPaneStyle(int nIndex, UINT nStyle) {
    if (nIndex < 0 || nIndex >= (int)m_panes.size()) return;
    // Command-UI updates call this repeatedly with the same style, and returning early avoids
    // resending the text each time.
    if (m_panes[nIndex].nStyle == nStyle) return;
    BOOL bResize = ((m_panes[nIndex].nStyle ^ nStyle) & SBPS_STRETCH) != 0;
    m_panes[nIndex].nStyle = nStyle;
    if (bResize) UpdateAllPanes(TRUE, FALSE);
    ShowPaneText(nIndex);
}

BOOL CStatusBar::IsSizeGripShown() const {
    // The control draws the grip unless the frame is maximised.
    return m_hWnd != nullptr && (GetStyle() & SBARS_SIZEGRIP) && !::IsZoomed(::GetParent(m_hWnd));
}

// Right edges of the panes: each pane is as wide as its text plus a
// border; what the window has left over, less the size grip, goes to the
// stretching panes.
void CStatusBar::UpdateAllPanes(BOOL bUpdateRects, BOOL bUpdateText) {
    if (m_hWnd == nullptr) return;
    int nCount = (int)m_panes.size();
    if (bUpdateRects) {
        CRect rect;
        GetClientRect(&rect);
        int rgBorders[3] = {0, 0, 0};
        DefWindowProc(SB_GETBORDERS, 0, (LPARAM)rgBorders);
        if (IsSizeGripShown())
            rect.right -= rgBorders[0] + ::GetSystemMetrics(SM_CXVSCROLL) + ::GetSystemMetrics(SM_CXBORDER) * 2;
        // For example, with a width of 400, borders {0,2,2} and panes of 100 (stretching) and 40
        // pixels, cxExtra = 402 − 108 − 48 = 246.
        int cxExtra = rect.Width() + rgBorders[2] - rgBorders[0];
        int nStretchyCount = 0;
        for (const Pane& pane : m_panes) {
            if (pane.nStyle & SBPS_STRETCH) ++nStretchyCount;
            cxExtra -= pane.cxText + kCxPaneBorder + rgBorders[2];
        }
        // The vector always has at least one element; with no panes SB_SETPARTS is skipped.
        std::vector<int> rights(nCount > 0 ? nCount : 1);
        int right = rgBorders[0];
        for (int i = 0; i < nCount; i++) {
            const Pane& pane = m_panes[i];
            right += pane.cxText + kCxPaneBorder;
            if ((pane.nStyle & SBPS_STRETCH) && nStretchyCount > 0) {
                // Each stretching pane takes the remainder divided by the stretching panes left,
                // so 10 extra pixels over three panes go 3, 3, 4 and sum exactly. In the example
                // above, pane 0 ends at 106 + 246 = 352 and pane 1 at 354 + 46 = 400.
                int cxAddExtra = cxExtra / nStretchyCount;
                right += cxAddExtra;
                --nStretchyCount;
                cxExtra -= cxAddExtra;
            }
            rights[i] = right;
            right += rgBorders[2];
        }
        if (nCount > 0) DefWindowProc(SB_SETPARTS, nCount, (LPARAM)rights.data());
    }
    if (bUpdateText)
        for (int i = 0; i < nCount; i++) ShowPaneText(i);
}

// Only the height depends on the font and borders; the width is a fixed large value.
CSize CStatusBar::CalcFixedLayout(BOOL, BOOL bHorz) {
    TEXTMETRICA tm = {};
    HDC hdc = ::GetDC(nullptr);
    HFONT hFont = m_hWnd != nullptr ? (HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0) : nullptr;
    HGDIOBJ hOldFont = hFont != nullptr ? ::SelectObject(hdc, hFont) : nullptr;
    ::GetTextMetricsA(hdc, &tm);
    if (hOldFont != nullptr) ::SelectObject(hdc, hOldFont);
    ::ReleaseDC(nullptr, hdc);

    CRect rect;
    rect.SetRectEmpty();
    CalcInsideRect(rect, bHorz);
    int rgBorders[3] = {0, 0, 0};
    if (m_hWnd != nullptr) DefWindowProc(SB_GETBORDERS, 0, (LPARAM)rgBorders);
    CSize size;
    size.cx = 32767;
    // For example, a font with tmHeight 16 and internal leading 3, a vertical border of 2 and
    // SM_CYBORDER 1 gives 16 − 3 − 1 + 4 + 2 = 18, less the height CalcInsideRect leaves of an
    // empty rectangle. m_nMinHeight then acts as a floor.
    size.cy =
        tm.tmHeight - tm.tmInternalLeading - 1 + rgBorders[1] * 2 + ::GetSystemMetrics(SM_CYBORDER) * 2 - rect.Height();
    if (size.cy < m_nMinHeight) size.cy = m_nMinHeight;
    return size;
}

void CStatusBar::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* lpncsp) {
    CRect rect;
    rect.SetRectEmpty();
    CControlBar::CalcInsideRect(rect, TRUE);
    lpncsp->rgrc[0].left += rect.left;
    // The top inset is reduced by 2 pixels but never goes below zero.
    lpncsp->rgrc[0].top += std::max<LONG>(rect.top - 2, 0);
    lpncsp->rgrc[0].right += rect.right;
    lpncsp->rgrc[0].bottom += rect.bottom;
}

void CStatusBar::OnSize(UINT, int, int) {
    Default();
    // Stretching widths depend on the client width, so the part edges are recomputed; texts are
    // not resent.
    UpdateAllPanes(TRUE, FALSE);
}

// The window text of the status bar is the text of its message pane.
LRESULT CStatusBar::OnSetText(WPARAM, LPARAM lParam) {
    int nIndex = CommandToIndex(ID_SEPARATOR);
    if (nIndex < 0) return FALSE;
    return SetPaneText(nIndex, reinterpret_cast<LPCSTR>(lParam)) ? TRUE : FALSE;
}

LRESULT CStatusBar::OnGetText(WPARAM wParam, LPARAM lParam) {
    char* pBuf = reinterpret_cast<char*>(lParam);
    // With no buffer or a zero size nothing is written and 0 is returned.
    if (pBuf == nullptr || wParam == 0) return 0;
    int nIndex = CommandToIndex(ID_SEPARATOR);
    CString text = nIndex >= 0 ? m_panes[nIndex].strText : CString();
    // lstrcpynA copies at most wParam − 1 characters plus the terminator, so the length returned
    // is that of the possibly truncated copy.
    lstrcpynA(pBuf, text, (int)wParam);
    return lstrlenA(pBuf);
}

LRESULT CStatusBar::OnGetTextLength(WPARAM, LPARAM) {
    int nIndex = CommandToIndex(ID_SEPARATOR);
    return nIndex >= 0 ? m_panes[nIndex].strText.GetLength() : 0;
}

// A keyboard indicator shows while its key is toggled on.
void CStatusBar::OnUpdateKeyIndicator(CCmdUI* pCmdUI) {
    UINT nVK = KeyForIndicator(pCmdUI->m_nID);
    if (nVK == 0) return;
    // The low bit of GetKeyState is the toggle state, so for example Caps Lock on enables the CAPS
    // pane and off disables (blanks) it.
    pCmdUI->Enable((::GetKeyState(nVK) & 0x0001) != 0);
}

void CStatusBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CStatusCmdUI state;
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)m_panes.size();
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        state.m_nID = m_panes[state.m_nIndex].nID;
        // The bar's own message map is tried first, so its key-indicator handlers take precedence
        // over the frame's; only unhandled panes are routed to pTarget.
        if (CCmdTarget::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
        state.DoUpdate(pTarget, FALSE);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

// ---- CStatusCmdUI ---------------------------------------------------------------------

void CStatusCmdUI::Enable(BOOL bOn) {
    // Records that a handler set the enable state during this update.
    m_bEnableChanged = TRUE;
    CStatusBar* pStatusBar = static_cast<CStatusBar*>(m_pOther);
    UINT nNewStyle = pStatusBar->GetPaneStyle((int)m_nIndex) & ~SBPS_DISABLED;
    // A disabled pane keeps its text, but ShowPaneText displays it blank.
    if (!bOn) nNewStyle |= SBPS_DISABLED;
    pStatusBar->SetPaneStyle((int)m_nIndex, nNewStyle);
}

void CStatusCmdUI::SetCheck(int nCheck) {
    CStatusBar* pStatusBar = static_cast<CStatusBar*>(m_pOther);
    UINT nNewStyle = pStatusBar->GetPaneStyle((int)m_nIndex) & ~SBPS_POPOUT;
    // A checked pane gets the popout style instead of a check mark.
    if (nCheck != 0) nNewStyle |= SBPS_POPOUT;
    pStatusBar->SetPaneStyle((int)m_nIndex, nNewStyle);
}

void CStatusCmdUI::SetText(LPCSTR lpszText) {
    // Goes through SetPaneText with its default update argument, so the text is stored and shown
    // the same way as any direct call.
    static_cast<CStatusBar*>(m_pOther)->SetPaneText((int)m_nIndex, lpszText);
}
