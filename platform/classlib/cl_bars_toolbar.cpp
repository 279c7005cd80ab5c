// CToolBar over the toolbar common control.
#include "classlib.h"

#include <algorithm>
#include <vector>

namespace {

// The TOOLBAR resource: version 1, image size, then the button ids
// (0 for a separator).
struct ToolBarData {
    WORD wVersion;
    WORD wWidth;
    WORD wHeight;
    WORD wItemCount;
    // The button ids follow the 8-byte header directly, so this + 1 points at the first of
    // wItemCount WORDs. LoadToolBar checks the resource size before reading them.
    WORD* items() { return reinterpret_cast<WORD*>(this + 1); }
};

#ifndef RT_TOOLBAR
// Resource type id of toolbar resources, defined here only when the headers lack it.
#define RT_TOOLBAR MAKEINTRESOURCEA(241)
#endif

// A copy of a bitmap with its light grey (192, 192, 192) ground turned into
// the button face colour, which the toolbar treats as transparent.
HBITMAP CopyWithFaceGround(HBITMAP hbmSrc) {
    BITMAP bm;
    // A null handle, or one GetObjectA can't describe as a bitmap, gives nullptr, which
    // AddBitmapHandle then turns into -1.
    if (hbmSrc == nullptr || !::GetObjectA(hbmSrc, sizeof(bm), &bm)) return nullptr;
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = bm.bmWidth;
    // A negative height asks for top-down rows, so pixels[0] is the top-left pixel.
    bmi.bmiHeader.biHeight = -bm.bmHeight;
    bmi.bmiHeader.biPlanes = 1;
    // With 32 bits and BI_RGB, each pixel reads as 0x00RRGGBB.
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels((size_t)bm.bmWidth * (size_t)bm.bmHeight);
    HDC hdc = ::GetDC(nullptr);
    ::GetDIBits(hdc, hbmSrc, 0, bm.bmHeight, pixels.data(), &bmi, DIB_RGB_COLORS);
    COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    // COLORREF keeps red in the low byte (0x00BBGGRR), so the face colour is reordered to match
    // the DIB layout. For example, RGB(1, 2, 3) becomes 0x00010203.
    DWORD faceQuad = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    // Only the low 24 bits are compared, so every exact (192, 192, 192) pixel is replaced,
    // whatever its top byte holds, and no other shade is.
    for (DWORD& px : pixels)
        if ((px & 0xFFFFFF) == 0xC0C0C0) px = faceQuad;
    // The copy is made compatible with the screen DC and belongs to the caller, who must delete
    // it. It is nullptr when creation fails.
    HBITMAP hbm = ::CreateCompatibleBitmap(hdc, bm.bmWidth, bm.bmHeight);
    if (hbm != nullptr) ::SetDIBits(hdc, hbm, 0, bm.bmHeight, pixels.data(), &bmi, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hdc);
    return hbm;
}

// Adds nNumButtons images from a bitmap handle: with hInst nullptr, TB_ADDBITMAP takes nID as an
// HBITMAP. Returns the index of the first new image, or -1 for a null bitmap or a failed add.
int AddBitmapHandle(HWND hWnd, int nNumButtons, HBITMAP hbm) {
    if (hbm == nullptr) return -1;
    TBADDBITMAP tbab;
    tbab.hInst = nullptr;
    tbab.nID = (UINT_PTR)hbm;
    return (int)::SendMessageA(hWnd, TB_ADDBITMAP, nNumButtons, (LPARAM)&tbab);
}

}  // namespace

// ---- CToolBarCtrl -------------------------------------------------------------------

int CToolBarCtrl::AddBitmap(int nNumButtons, UINT nBitmapID) {
    // CreateMappedBitmap maps the bitmap's standard greys, black and white to the current system
    // colours. A missing resource gives nullptr and so -1.
    HBITMAP hbm = ::CreateMappedBitmap(AfxGetResourceHandle(), nBitmapID, 0, nullptr, 0);
    int nIndex = AddBitmapHandle(m_hWnd, nNumButtons, hbm);
    // The temporary bitmap is deleted whether or not the add succeeded.
    if (hbm != nullptr) ::DeleteObject(hbm);
    return nIndex;
}

int CToolBarCtrl::AddBitmap(int nNumButtons, CBitmap* pBitmap) {
    if (pBitmap == nullptr) return -1;
    // The caller's bitmap is left untouched: the control gets a recoloured copy, which is deleted
    // after the add.
    HBITMAP hbm = CopyWithFaceGround(static_cast<HBITMAP>(pBitmap->GetSafeHandle()));
    int nIndex = AddBitmapHandle(m_hWnd, nNumButtons, hbm);
    if (hbm != nullptr) ::DeleteObject(hbm);
    return nIndex;
}

// ---- CToolBar -----------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CToolBar, CControlBar)

// Non-client sizing and painting and mouse clicks are the control bar's.
BEGIN_MESSAGE_MAP(CToolBar, CControlBar)
ON_WM_NCHITTEST()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CToolBar::CToolBar()
    : m_sizeButton(23, 22), m_sizeImage(16, 15), m_hRsrcImageWell(nullptr), m_hInstImageWell(nullptr), m_nHotID(0) {
    // Borders start at zero; Create hands them to CreateEx, which installs them through
    // SetBorders. The default button is the image plus 7 on each axis (16 + 7 = 23, 15 + 7 = 22),
    // the same margin LoadToolBar uses.
    m_cxLeftBorder = m_cxRightBorder = 0;
    m_cyTopBorder = m_cyBottomBorder = 0;
    m_bVertical = FALSE;
}

CToolBar::~CToolBar() {}

BOOL CToolBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID) {
    return CreateEx(pParentWnd, 0, dwStyle, CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder),
                    nID);
}

BOOL CToolBar::CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle, DWORD dwStyle, CRect rcBorders, UINT nID) {
    SetBorders(&rcBorders);
    // The CBRS_ bar styles stay with the bar in m_dwStyle. Only the remaining bits go to the
    // window, plus the CCS_ flags that stop the control from sizing, moving and dividing itself,
    // because the control bar does the layout.
    m_dwStyle = dwStyle & CBRS_ALL;
    dwStyle &= ~CBRS_ALL;
    dwStyle |= CCS_NOPARENTALIGN | CCS_NOMOVEY | CCS_NODIVIDER | CCS_NORESIZE;
    dwStyle |= dwCtrlStyle;
    // Tooltips are switched on in the control only when the bar asks for them. WindowProc also
    // checks CBRS_TOOLTIPS before it fills a tip.
    if (m_dwStyle & CBRS_TOOLTIPS) dwStyle |= TBSTYLE_TOOLTIPS;

    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&icc);
    if (!CWnd::Create(TOOLBARCLASSNAMEA, nullptr, dwStyle, CRect(0, 0, 0, 0), pParentWnd, nID)) return FALSE;
    // TB_BUTTONSTRUCTSIZE has to precede any button being added, so it is the first message after
    // creation.
    DefWindowProc(TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    // The control reports clicks and asks for tip texts through this
    // object wherever the bar is docked.
    DefWindowProc(TB_SETPARENT, (WPARAM)m_hWnd, 0);
    // Applies the stored sizes now that a window exists; an earlier SetSizes only recorded them.
    SetSizes(m_sizeButton, m_sizeImage);
    return TRUE;
}

void CToolBar::SetSizes(SIZE sizeButton, SIZE sizeImage) {
    m_sizeButton = sizeButton;
    m_sizeImage = sizeImage;
    // Before Create the sizes are only stored, and CreateEx sends them later.
    if (m_hWnd == nullptr) return;
    DefWindowProc(TB_SETBITMAPSIZE, 0, MAKELPARAM(sizeImage.cx, sizeImage.cy));
    DefWindowProc(TB_SETBUTTONSIZE, 0, MAKELPARAM(sizeButton.cx, sizeButton.cy));
    Invalidate();
}

BOOL CToolBar::LoadToolBar(UINT nIDResource) { return LoadToolBar(MAKEINTRESOURCEA(nIDResource)); }

BOOL CToolBar::LoadToolBar(LPCSTR lpszResourceName) {
    if (m_hWnd == nullptr) return FALSE;
    HINSTANCE hInst = AfxGetResourceHandle();
    HRSRC hRsrc = ::FindResourceA(hInst, lpszResourceName, RT_TOOLBAR);
    if (hRsrc == nullptr) return FALSE;
    HGLOBAL hGlobal = ::LoadResource(hInst, hRsrc);
    ToolBarData* pData = hGlobal != nullptr ? static_cast<ToolBarData*>(::LockResource(hGlobal)) : nullptr;
    // Rejects a missing or unlocked resource, any version but 1, and a resource too short for its
    // item list. For example, 3 items need 8 + 3 * 2 = 14 bytes.
    if (pData == nullptr || pData->wVersion != 1 ||
        ::SizeofResource(hInst, hRsrc) < sizeof(ToolBarData) + pData->wItemCount * sizeof(WORD))
        return FALSE;

    std::vector<UINT> items(pData->wItemCount);
    for (int i = 0; i < pData->wItemCount; i++) items[i] = pData->items()[i];
    // Buttons are replaced first, so a failure here returns before the sizes or images change.
    if (!SetButtons(items.data(), (int)items.size())) return FALSE;
    CSize sizeImage(pData->wWidth, pData->wHeight);
    // Buttons get a 7-pixel margin around the image on each axis, so 16 x 15 images give 23 x 22
    // buttons.
    CSize sizeButton(pData->wWidth + 7, pData->wHeight + 7);
    SetSizes(sizeButton, sizeImage);
    // The bitmap is loaded under the same resource name, and LoadBitmap takes only integer ids. A
    // toolbar loaded by string name therefore gets FALSE here, after its buttons and sizes are
    // already set.
    return LoadBitmap(lpszResourceName);
}

BOOL CToolBar::LoadBitmap(UINT nIDResource) { return LoadBitmap(MAKEINTRESOURCEA(nIDResource)); }

// The button images: the bitmap's light greys and shadows take the system
// colours, and its width gives the image count.
BOOL CToolBar::LoadBitmap(LPCSTR lpszResourceName) {
    // Only integer resource ids are accepted; string names return FALSE.
    if (m_hWnd == nullptr || !IS_INTRESOURCE(lpszResourceName)) return FALSE;
    HINSTANCE hInst = AfxGetResourceHandle();
    UINT nID = (UINT)(UINT_PTR)lpszResourceName;
    HBITMAP hbm = ::CreateMappedBitmap(hInst, nID, 0, nullptr, 0);
    if (hbm == nullptr) return FALSE;
    BITMAP bm;
    ::GetObjectA(hbm, sizeof(bm), &bm);
    // The image count is the bitmap width divided by the image width. For example, a
    // 160-pixel-wide strip of 16-pixel images gives 10, and a zero image width gives 0.
    int nCount = m_sizeImage.cx > 0 ? bm.bmWidth / m_sizeImage.cx : 0;
    int nIndex = AddBitmapHandle(m_hWnd, nCount, hbm);
    ::DeleteObject(hbm);
    m_hInstImageWell = hInst;
    // The instance and the bitmap resource are recorded even when the add failed; the result
    // reports only the add.
    m_hRsrcImageWell = ::FindResourceA(hInst, lpszResourceName, (LPCSTR)RT_BITMAP);
    return nIndex >= 0;
}

BOOL CToolBar::SetButtons(const UINT* lpIDArray, int nIDCount) {
    if (m_hWnd == nullptr) return FALSE;
    int nCount = (int)DefWindowProc(TB_BUTTONCOUNT, 0, 0);
    while (nCount--) DefWindowProc(TB_DELETEBUTTON, 0, 0);
    if (lpIDArray != nullptr) {
        int iImage = 0;
        for (int i = 0; i < nIDCount; i++) {
            TBBUTTON button = {};
            button.iString = -1;
            button.fsState = TBSTATE_ENABLED;
            button.idCommand = (int)lpIDArray[i];
            if (button.idCommand == 0) {
                button.fsStyle = TBSTYLE_SEP;
                // For a separator, iBitmap is its width in pixels, not an image index.
                button.iBitmap = 6;
            } else {
                button.fsStyle = TBSTYLE_BUTTON;
                // Images are numbered only over real buttons, so ids {A, 0, B} give A image 0 and
                // B image 1.
                button.iBitmap = iImage++;
            }
            // A failed add returns FALSE at once, leaving the buttons added so far in place and
            // m_nCount unchanged.
            if (!DefWindowProc(TB_ADDBUTTONSA, 1, (LPARAM)&button)) return FALSE;
        }
    }
    // m_nCount is read back from the control, so a null lpIDArray leaves it at 0.
    m_nCount = (int)DefWindowProc(TB_BUTTONCOUNT, 0, 0);
    return TRUE;
}

CToolBarCtrl& CToolBar::GetToolBarCtrl() const {
    // CToolBarCtrl adds no data to CWnd: it is this window seen through
    // the control's own operations.
    return *reinterpret_cast<CToolBarCtrl*>(static_cast<CWnd*>(const_cast<CToolBar*>(this)));
}

int CToolBar::CommandToIndex(UINT nIDFind) const {
    if (m_hWnd == nullptr) return -1;
    // An id with no button yields -1 from the control.
    return (int)::SendMessageA(m_hWnd, TB_COMMANDTOINDEX, nIDFind, 0);
}

UINT CToolBar::GetItemID(int nIndex) const {
    TBBUTTON button;
    if (!GetButtonData(nIndex, &button)) return 0;
    return (UINT)button.idCommand;
}

void CToolBar::GetItemRect(int nIndex, LPRECT lpRect) const {
    ::SetRectEmpty(lpRect);
    // The rectangle is emptied first, so with no window the caller gets an empty rect.
    if (m_hWnd != nullptr) ::SendMessageA(m_hWnd, TB_GETITEMRECT, nIndex, (LPARAM)lpRect);
}

// The button as the library sees it: fsState holds TBBS_DISABLED's bit
// where the control keeps TBSTATE_ENABLED.
BOOL CToolBar::GetButtonData(int nIndex, TBBUTTON* pButton) const {
    memset(pButton, 0, sizeof(*pButton));
    if (m_hWnd == nullptr || !::SendMessageA(m_hWnd, TB_GETBUTTON, nIndex, (LPARAM)pButton)) return FALSE;
    // The toggle reports an enabled button with the bit clear and a disabled one with it set.
    // SetButtonData flips it back, since the toggle is its own inverse.
    pButton->fsState ^= TBSTATE_ENABLED;
    return TRUE;
}

void CToolBar::SetButtonData(int nIndex, const TBBUTTON& buttonIn) {
    TBBUTTON button = buttonIn;
    // Back to the control's sense of the enabled bit before comparing with what the control holds.
    button.fsState ^= TBSTATE_ENABLED;
    TBBUTTON old = {};
    // An index with no button returns without any change.
    if (!::SendMessageA(m_hWnd, TB_GETBUTTON, nIndex, (LPARAM)&old)) return;
    // Only id, image, state and style are compared; an unchanged button is neither touched nor
    // redrawn.
    if (old.idCommand == button.idCommand && old.iBitmap == button.iBitmap && old.fsState == button.fsState &&
        old.fsStyle == button.fsStyle)
        return;
    if ((old.fsStyle & TBSTYLE_SEP) != (button.fsStyle & TBSTYLE_SEP)) {
        // A button that becomes a separator (or back) is made anew.
        button.iString = -1;
        DefWindowProc(TB_DELETEBUTTON, nIndex, 0);
        DefWindowProc(TB_INSERTBUTTONA, nIndex, (LPARAM)&button);
    } else {
        TBBUTTONINFOA info = {};
        info.cbSize = sizeof(info);
        // Otherwise the button is updated in place, addressed by index rather than by command id.
        info.dwMask = TBIF_BYINDEX | TBIF_COMMAND | TBIF_IMAGE | TBIF_STATE | TBIF_STYLE;
        info.idCommand = button.idCommand;
        info.iImage = button.iBitmap;
        info.fsState = button.fsState;
        info.fsStyle = button.fsStyle;
        DefWindowProc(TB_SETBUTTONINFOA, nIndex, (LPARAM)&info);
    }
    RECT rect;
    // Only the button's own rectangle is invalidated and erased.
    if (::SendMessageA(m_hWnd, TB_GETITEMRECT, nIndex, (LPARAM)&rect)) ::InvalidateRect(m_hWnd, &rect, TRUE);
}

UINT CToolBar::GetButtonStyle(int nIndex) const {
    TBBUTTON button;
    if (!GetButtonData(nIndex, &button)) return 0;
    // The style goes in the low word and the library-sense state in the high word, so TBBS_ flags
    // above bit 15 address the state byte.
    return MAKELONG(button.fsStyle, button.fsState);
}

void CToolBar::SetButtonStyle(int nIndex, UINT nStyle) {
    TBBUTTON button;
    if (!GetButtonData(nIndex, &button)) return;
    // Each word is cut to a byte, and SetButtonData runs only when one of them differs.
    if (button.fsStyle != (BYTE)LOWORD(nStyle) || button.fsState != (BYTE)HIWORD(nStyle)) {
        button.fsStyle = (BYTE)LOWORD(nStyle);
        button.fsState = (BYTE)HIWORD(nStyle);
        SetButtonData(nIndex, button);
    }
}

void CToolBar::GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const {
    TBBUTTON button;
    // An index with no button yields zeros in all three outputs.
    if (!GetButtonData(nIndex, &button)) {
        nID = 0;
        nStyle = 0;
        iImage = 0;
        return;
    }
    nID = (UINT)button.idCommand;
    nStyle = MAKELONG(button.fsStyle, button.fsState);
    iImage = button.iBitmap;
}

void CToolBar::SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage) {
    TBBUTTON button;
    // The current button is read first, so fields not set here, such as the string index, are
    // kept.
    if (!GetButtonData(nIndex, &button)) return;
    button.idCommand = (int)nID;
    button.iBitmap = iImage;
    button.fsStyle = (BYTE)LOWORD(nStyle);
    button.fsState = (BYTE)HIWORD(nStyle);
    SetButtonData(nIndex, button);
}

BOOL CToolBar::SetButtonText(int nIndex, LPCSTR lpszText) {
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    // The button is addressed by index, the text pointer is passed as given, and the control's
    // result is returned.
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = const_cast<LPSTR>(lpszText);
    return (BOOL)DefWindowProc(TB_SETBUTTONINFOA, nIndex, (LPARAM)&info);
}

CString CToolBar::GetButtonText(int nIndex) const {
    char buf[256] = "";
    TBBUTTONINFOA info = {};
    info.cbSize = sizeof(info);
    info.dwMask = TBIF_BYINDEX | TBIF_TEXT;
    info.pszText = buf;
    // The control writes at most 255 characters and a terminator. buf starts empty, so having no
    // window or a failed read gives an empty string.
    info.cchText = sizeof(buf);
    if (m_hWnd != nullptr) ::SendMessageA(m_hWnd, TB_GETBUTTONINFOA, nIndex, (LPARAM)&info);
    return CString(buf);
}

// The buttons in one row, or one column for a vertical bar (each button
// then wraps to the next line).
CSize CToolBar::CalcSize(BOOL bVertical) const {
    if (m_hWnd == nullptr) return CSize(0, 0);
    int nCount = (int)::SendMessageA(m_hWnd, TB_BUTTONCOUNT, 0, 0);
    // The wrap flags are rewritten only when the orientation differs from the last one used.
    // Vertical sets TBSTATE_WRAP on every button so each one ends its row; horizontal clears it.
    if (bVertical != m_bVertical) {
        for (int i = 0; i < nCount; i++) {
            TBBUTTON button = {};
            ::SendMessageA(m_hWnd, TB_GETBUTTON, i, (LPARAM)&button);
            BYTE fsState = bVertical ? (button.fsState | TBSTATE_WRAP) : (button.fsState & ~TBSTATE_WRAP);
            if (fsState != button.fsState) {
                TBBUTTONINFOA info = {};
                info.cbSize = sizeof(info);
                info.dwMask = TBIF_BYINDEX | TBIF_STATE;
                info.fsState = fsState;
                ::SendMessageA(m_hWnd, TB_SETBUTTONINFOA, i, (LPARAM)&info);
            }
        }
        // The orientation is cached from a const method, so repeated calls with the same value
        // skip the rewrite and TB_AUTOSIZE.
        const_cast<CToolBar*>(this)->m_bVertical = bVertical;
        ::SendMessageA(m_hWnd, TB_AUTOSIZE, 0, 0);
    }
    CSize size(0, 0);
    // The extent is the largest right and bottom over all button rectangles the control reports.
    for (int i = 0; i < nCount; i++) {
        RECT rc;
        if (::SendMessageA(m_hWnd, TB_GETITEMRECT, i, (LPARAM)&rc)) {
            size.cx = std::max<LONG>(size.cx, rc.right);
            size.cy = std::max<LONG>(size.cy, rc.bottom);
        }
    }
    // An empty bar still claims one button's size.
    if (nCount == 0) size = CSize(m_sizeButton.cx, m_sizeButton.cy);
    CRect rect;
    rect.SetRectEmpty();
    // CalcInsideRect shrinks the empty rectangle by the borders. left - right and top - bottom
    // turn that shrink into positive amounts, which are added to the size.
    CalcInsideRect(rect, !bVertical);
    size.cx += rect.left - rect.right;
    size.cy += rect.top - rect.bottom;
    return size;
}

CSize CToolBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz) {
    // A horizontal bar is measured as a row, a vertical one as a column.
    CSize size = CalcSize(!bHorz);
    // A stretched bar claims 32767 along its length and keeps its measured thickness.
    if (bStretch) {
        if (bHorz)
            size.cx = 32767;
        else
            size.cy = 32767;
    }
    return size;
}

CSize CToolBar::CalcDynamicLayout(int nLength, DWORD dwMode) {
    (void)nLength;
    // Only a committing call records the length in m_nMRUWidth; the size returned never depends on
    // nLength.
    if (dwMode & LM_COMMIT) m_nMRUWidth = (UINT)nLength;
    // Vertical docking wins over the horizontal flags. With none of LM_VERTDOCK, LM_HORZ or
    // LM_HORZDOCK set, the bar is laid out vertically.
    BOOL bHorz = (dwMode & LM_VERTDOCK) ? FALSE : ((dwMode & LM_HORZ) != 0 || (dwMode & LM_HORZDOCK) != 0);
    return CalcFixedLayout((dwMode & LM_STRETCH) != 0, bHorz);
}

void CToolBar::OnBarStyleChange(DWORD, DWORD) {
    // SWP_FRAMECHANGED makes the window recompute its non-client area for the new bar style
    // without moving or resizing it.
    if (m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int CToolBar::OnToolHitTest(CPoint point, TOOLINFOA*) const {
    if (m_hWnd == nullptr) return -1;
    // TB_HITTEST gives a negative value when the point is on no button.
    int nHit = (int)::SendMessageA(m_hWnd, TB_HITTEST, 0, (LPARAM)&point);
    if (nHit < 0) return -1;
    TBBUTTON button = {};
    ::SendMessageA(m_hWnd, TB_GETBUTTON, nHit, (LPARAM)&button);
    // Separators give no tool; for a button, the command id is the tool id. The TOOLINFOA argument
    // is not filled.
    if (button.fsStyle & TBSTYLE_SEP) return -1;
    return button.idCommand;
}

// Updates each button (not separators) through its command route: the
// toolbar's own map first, then the frame's.
void CToolBar::OnUpdateCmdUI(CFrameWnd* pTarget, BOOL bDisableIfNoHndler) {
    CToolCmdUI state;
    // m_pOther is the toolbar itself, which the CToolCmdUI overrides cast back to reach the
    // button.
    state.m_pOther = this;
    state.m_nIndexMax = (UINT)DefWindowProc(TB_BUTTONCOUNT, 0, 0);
    for (state.m_nIndex = 0; state.m_nIndex < state.m_nIndexMax; state.m_nIndex++) {
        TBBUTTON button;
        if (!GetButtonData((int)state.m_nIndex, &button)) continue;
        state.m_nID = (UINT)button.idCommand;
        if (button.fsStyle & TBSTYLE_SEP) continue;
        // The qualified call searches only the toolbar's own message map, skipping any OnCmdMsg
        // override. A handler found there ends that button's update.
        if (CCmdTarget::OnCmdMsg(state.m_nID, CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
        // Otherwise the frame's route decides, disabling buttons that have no handler when
        // bDisableIfNoHndler is set.
        state.DoUpdate(pTarget, bDisableIfNoHndler);
    }
    UpdateDialogControls(pTarget, bDisableIfNoHndler);
}

LRESULT CToolBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NOTIFY) {
        NMHDR* pnmh = reinterpret_cast<NMHDR*>(lParam);
        if (pnmh != nullptr && pnmh->hwndFrom == m_hWnd) {
            // The control's own notifications (TB_SETPARENT made this
            // window their receiver).
            switch (pnmh->code) {
                case TBN_GETINFOTIPA: {
                    NMTBGETINFOTIPA* pTip = reinterpret_cast<NMTBGETINFOTIPA*>(lParam);
                    if (pTip->pszText != nullptr && pTip->cchTextMax > 0) {
                        // The buffer is emptied first, so every path leaves a terminated string.
                        pTip->pszText[0] = '\0';
                        CString str;
                        // The tip is the part of the button's string resource after the first
                        // newline, so "Open a file\nOpen" gives "Open". A string without a
                        // newline, a missing string or tooltips turned off leave the buffer empty.
                        if ((m_dwStyle & CBRS_TOOLTIPS) && str.LoadString((UINT)pTip->iItem)) {
                            int n = str.Find('\n');
                            CString tip = n >= 0 ? str.Mid(n + 1) : CString();
                            // lstrcpynA cuts the text to cchTextMax characters, the terminator
                            // included.
                            lstrcpynA(pTip->pszText, tip, pTip->cchTextMax);
                        }
                    }
                    return 0;
                }
                case TBN_GETINFOTIPW: {
                    NMTBGETINFOTIPW* pTip = reinterpret_cast<NMTBGETINFOTIPW*>(lParam);
                    if (pTip->pszText != nullptr && pTip->cchTextMax > 0) {
                        pTip->pszText[0] = 0;
                        CString str;
                        if ((m_dwStyle & CBRS_TOOLTIPS) && str.LoadString((UINT)pTip->iItem)) {
                            int n = str.Find('\n');
                            CString tip = n >= 0 ? str.Mid(n + 1) : CString();
                            ::MultiByteToWideChar(CP_ACP, 0, tip, -1, pTip->pszText, pTip->cchTextMax);
                            // The last slot is forced to 0 so the buffer stays terminated even
                            // when the converted text was cut.
                            pTip->pszText[pTip->cchTextMax - 1] = 0;
                        }
                    }
                    return 0;
                }
                case TBN_HOTITEMCHANGE: {
                    // Fly-by help: the prompt of the button under the pointer.
                    NMTBHOTITEM* pHot = reinterpret_cast<NMTBHOTITEM*>(lParam);
                    // Leaving the bar counts as no hot button, id 0. The status text changes only
                    // when the hot id does.
                    UINT nID = (pHot->dwFlags & HICF_LEAVING) ? 0 : (UINT)pHot->idNew;
                    if (nID != m_nHotID) {
                        m_nHotID = nID;
                        SetStatusText(nID);
                    }
                    return 0;
                }
                default:
                    // Every other notification from the control is swallowed with 0.
                    return 0;
            }
        }
        // The control's tooltip asks the control for its texts; the
        // control answers through TBN_GETINFOTIP above.
        if (pnmh != nullptr && pnmh->hwndFrom != nullptr && pnmh->hwndFrom == (HWND)DefWindowProc(TB_GETTOOLTIPS, 0, 0))
            return DefWindowProc(message, wParam, lParam);
    }
    if (message == WM_COMMAND && (HWND)lParam == m_hWnd) {
        // A button was clicked: the command goes to the frame.
        LRESULT lResult = 0;
        // When the owner doesn't take the command, the message still ends here with 0.
        if (ForwardToOwner(message, wParam, lParam, &lResult)) return lResult;
        return 0;
    }
    // Leaving the window clears any hot id the control did not report clearing; the message then
    // goes on to the control bar.
    if (message == WM_MOUSELEAVE && m_nHotID != 0) {
        m_nHotID = 0;
        SetStatusText(0);
    }
    return CControlBar::WindowProc(message, wParam, lParam);
}

// Clicks on the gripper and borders reach the bar as client clicks, which
// start a drag when they are not on a button.
LRESULT CToolBar::OnNcHitTest(CPoint) { return HTCLIENT; }

// The control paints its buttons itself.
void CToolBar::OnPaint() { Default(); }

// The control's own erase result is returned.
BOOL CToolBar::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }

// ---- CToolCmdUI -----------------------------------------------------------------------

void CToolCmdUI::Enable(BOOL bOn) {
    // Set first so DoUpdate knows a handler decided the state and skips its no-handler check.
    m_bEnableChanged = TRUE;
    CToolBar* pToolBar = static_cast<CToolBar*>(m_pOther);
    UINT nNewStyle = pToolBar->GetButtonStyle((int)m_nIndex) & ~TBBS_DISABLED;
    if (!bOn) {
        nNewStyle |= TBBS_DISABLED;
        // A disabled button also loses its pressed state.
        nNewStyle &= ~TBBS_PRESSED;
    }
    pToolBar->SetButtonStyle((int)m_nIndex, nNewStyle);
}

void CToolCmdUI::SetCheck(int nCheck) {
    CToolBar* pToolBar = static_cast<CToolBar*>(m_pOther);
    UINT nNewStyle = pToolBar->GetButtonStyle((int)m_nIndex) & ~(TBBS_CHECKED | TBBS_INDETERMINATE);
    if (nCheck == 1)
        nNewStyle |= TBBS_CHECKED;
    else if (nCheck == 2)
        nNewStyle |= TBBS_INDETERMINATE;
    // Every call makes the button a checkbox: 1 checks it, 2 makes it indeterminate, and any other
    // value clears both.
    pToolBar->SetButtonStyle((int)m_nIndex, nNewStyle | TBBS_CHECKBOX);
}

// Toolbar buttons ignore text updates.
void CToolCmdUI::SetText(LPCSTR) {}
