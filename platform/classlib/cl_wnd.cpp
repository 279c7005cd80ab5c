// Windows: CWnd's construction and its place in the handle map, creation
// and destruction, style and relations, text, size and position, painting.
#include "cl_wnd.h"

#include <string>

#include "cl_app.h"
#include "cl_core_state.h"
#include "cl_frame.h"
#include "cl_gdi.h"

// Records CWnd's runtime class with CCmdTarget as its base, which the IsKindOf test in IsFrameWnd
// relies on.
IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// ---- CWnd: construction and the handle map ------------------------------------------

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_hWndOwner(nullptr), m_nFlags(0), m_nModalResult(0) {}

// Stores the handle without Attach, so the object is a plain wrapper: FromHandlePermanent will not
// find it, and the destructor will not destroy the window.
CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(nullptr), m_hWndOwner(nullptr), m_nFlags(0), m_nModalResult(0) {}

CWnd::~CWnd() {
    // Only the object registered as the window's permanent owner destroys it. Wrappers just drop
    // the handle.
    if (m_hWnd != nullptr && AfxLookupPermanent(m_hWnd) == this) {
        // The object goes before its window: destroy the window, which
        // detaches the object on WM_NCDESTROY.
        ::DestroyWindow(m_hWnd);
        // If the window survived, or did not detach this object, the map entry is removed here so
        // it never points to a deleted object.
        if (m_hWnd != nullptr) Detach();
    }
}

// Returns the permanent object when one is registered. Otherwise it returns a wrapper from the
// thread state's m_tempWnds, the collection that DeleteTempMap passes to ClearTempWrappers, so
// such a pointer should not be kept past that call.
CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    CWnd* p = AfxLookupPermanent(hWnd);
    if (p != nullptr) return p;
    return clcore::TempWrapper(AfxGetThreadState()->m_tempWnds, hWnd, &CWnd::m_hWnd);
}

// Never makes a wrapper: a handle with no registered object gives null.
CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    return AfxLookupPermanent(hWnd);
}

void PASCAL CWnd::DeleteTempMap() { clcore::ClearTempWrappers(AfxGetThreadState()->m_tempWnds, &CWnd::m_hWnd); }

// Registers this object as the handle's permanent owner without checking for another one.
// SubclassWindow performs that check before calling it.
BOOL CWnd::Attach(HWND hWndNew) {
    if (hWndNew == nullptr) return FALSE;
    m_hWnd = hWndNew;
    AfxSetPermanent(hWndNew, this);
    return TRUE;
}

// Leaves the window alive and returns its handle. A null handle simply stays null.
HWND CWnd::Detach() {
    HWND h = m_hWnd;
    if (h != nullptr) AfxRemovePermanent(h, this);
    m_hWnd = nullptr;
    return h;
}

BOOL CWnd::SubclassWindow(HWND hWnd) {
    if (hWnd == nullptr || !::IsWindow(hWnd)) return FALSE;
    CWnd* pOther = AfxLookupPermanent(hWnd);
    if (pOther != nullptr && pOther != this) return FALSE;  // already the window of another object
    // Attach comes before the window procedure is swapped, so PreSubclassWindow and the first
    // messages through AfxWndProc already find this object.
    if (!Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    WNDPROC afxWndProc = AfxWndProc;
    WNDPROC oldWndProc = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)afxWndProc);
    // A window that already used AfxWndProc keeps m_pfnSuper as it was, so AfxWndProc is never
    // stored as its own superclass procedure.
    if (oldWndProc != afxWndProc) m_pfnSuper = oldWndProc;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), nID);
    // Fails when pParent has no control with id nID.
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
    // The saved procedure goes back only if SubclassWindow stored one. The object is then detached
    // and the handle returned.
    if (m_pfnSuper != nullptr && m_hWnd != nullptr) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

// ---- Creation and destruction -----------------------------------------------------

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
    // WS_CHILD is always added, and the control id travels in the HMENU slot. The rectangle
    // becomes origin and size, so (10, 20, 110, 70) gives x 10, y 20, width 100 and height 50.
    return CreateEx(0, lpszClassName, lpszWindowName, dwStyle | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), (HMENU)(UINT_PTR)nID, (LPVOID)pContext);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                    CWnd* pParentWnd, UINT nID, LPVOID lpParam) {
    return CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), (HMENU)(UINT_PTR)nID, lpParam);
}

BOOL CWnd::CreateEx(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                    int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam) {
    AfxEnsureStdWndClasses();
    CREATESTRUCTA cs = {};
    cs.dwExStyle = dwExStyle;
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = (LONG)dwStyle;
    cs.x = x;
    cs.y = y;
    cs.cx = nWidth;
    cs.cy = nHeight;
    cs.hwndParent = hWndParent;
    cs.hMenu = nIDorHMenu;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = lpParam;
    // Order matters here. PreCreateWindow may edit cs or cancel creation, and the creation hook
    // must be set before CreateWindowExA so the window's first messages reach this object.
    if (!PreCreateWindow(cs)) {
        // A refused creation still calls PostNcDestroy, the same end step a destroyed window gets.
        PostNcDestroy();
        return FALSE;
    }
    AfxHookWindowCreate(this);
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    pState->m_bCheckInitParent = TRUE;
    pState->m_hWndInitParent = cs.hwndParent;
    HWND hWnd = ::CreateWindowExA(cs.dwExStyle, cs.lpszClass, cs.lpszName, (DWORD)cs.style, cs.x, cs.y, cs.cx, cs.cy,
                                  cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    if (!AfxUnhookWindowCreate()) PostNcDestroy();  // the window never reached this object
    if (hWnd == nullptr) return FALSE;
    return TRUE;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTA& cs) {
    // Overrides adjust cs, and returning FALSE cancels creation. The default only fills in AFX_WND
    // as the class when none is given.
    if (cs.lpszClass == nullptr) cs.lpszClass = AFX_WND;
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    HWND hWnd = m_hWnd;
    // This is decided before ::DestroyWindow, because afterwards a permanent object may already
    // have been deleted, and none of its members may be touched.
    BOOL bPermanent = AfxLookupPermanent(hWnd) == this;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A permanent object may have deleted itself (PostNcDestroy); a plain
    // wrapper only forgets the handle.
    if (!bPermanent) m_hWnd = nullptr;
    return bResult;
}
// ---- Style and relations ----------------------------------------------------------

namespace {

// Changes the style (GWL_STYLE) or extended style (GWL_EXSTYLE) of a window;
// with nFlags the frame is told through SetWindowPos. FALSE if unchanged.
BOOL ModifyStyleBits(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = (DWORD)::GetWindowLongA(hWnd, nIndex);
    // Removal is applied before addition, so a bit named in both ends up set: style 0x3 with
    // remove 0x1 and add 0x4 becomes 0x6.
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle) return FALSE;
    ::SetWindowLongA(hWnd, nIndex, (LONG)dwNewStyle);
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

}  // namespace

// The static forms work on any handle. The member forms below pass m_hWnd.
BOOL PASCAL CWnd::ModifyStyle(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleBits(hWnd, GWL_STYLE, dwRemove, dwAdd, nFlags);
}

BOOL PASCAL CWnd::ModifyStyleEx(HWND hWnd, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleBits(hWnd, GWL_EXSTYLE, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyle(m_hWnd, dwRemove, dwAdd, nFlags);
}

BOOL CWnd::ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    return ModifyStyleEx(m_hWnd, dwRemove, dwAdd, nFlags);
}

// May return a temporary wrapper from FromHandle.
CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd())); }

// An owner set in m_hWndOwner wins; otherwise the parent stands in.
CWnd* CWnd::GetOwner() const { return m_hWndOwner != nullptr ? FromHandle(m_hWndOwner) : GetParent(); }

BOOL CWnd::IsFrameWnd() const { return IsKindOf(RUNTIME_CLASS(CFrameWnd)); }

CFrameWnd* CWnd::GetParentFrame() const {
    if (GetSafeHwnd() == nullptr) return nullptr;
    // The window itself is never returned. The search starts at its parent and stops at the first
    // frame.
    for (CWnd* pParent = GetParent(); pParent != nullptr; pParent = pParent->GetParent()) {
        if (pParent->IsFrameWnd()) return static_cast<CFrameWnd*>(pParent);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    if (GetSafeHwnd() == nullptr) return nullptr;
    // Starts from this window when it is itself a frame, then keeps taking parent frames until
    // none is left, giving the outermost one.
    CFrameWnd* pFrame = IsFrameWnd() ? (CFrameWnd*)this : GetParentFrame();
    while (pFrame != nullptr) {
        CFrameWnd* pNext = pFrame->GetParentFrame();
        if (pNext == nullptr) break;
        pFrame = pNext;
    }
    return pFrame;
}

namespace {

// The first window that is not a child, climbing the parents from hWnd (or
// the last one met when a child has no parent).
HWND TopLevelParentOf(HWND hWnd) {
    while (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD) {
        HWND hParent = ::GetParent(hWnd);
        if (hParent == nullptr) break;
        hWnd = hParent;
    }
    return hWnd;
}

}  // namespace

CWnd* CWnd::GetTopLevelParent() const {
    if (GetSafeHwnd() == nullptr) return nullptr;
    return FromHandle(TopLevelParentOf(m_hWnd));
}

CWnd* CWnd::GetParentOwner() const {
    if (GetSafeHwnd() == nullptr) return nullptr;
    HWND hWnd = TopLevelParentOf(m_hWnd);
    // Returns the owner of the top-level parent, or that parent itself when it has no owner.
    HWND hOwner = ::GetWindow(hWnd, GW_OWNER);
    return FromHandle(hOwner != nullptr ? hOwner : hWnd);
}

CWnd* CWnd::GetTopLevelOwner() const {
    if (GetSafeHwnd() == nullptr) return nullptr;
    HWND hWnd = m_hWnd;
    HWND hNext;
    while ((hNext = ::GetParent(hWnd)) != nullptr) hWnd = hNext;
    return FromHandle(hWnd);
}

CWnd* PASCAL CWnd::GetSafeOwner(CWnd* pParent, HWND* pWndTop) {
    HWND hWnd = pParent->GetSafeHwnd();
    if (hWnd == nullptr) {
        // With no parent, the main window is used. The loop below then raises the result to a
        // non-child window.
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain->GetSafeHwnd();
    }
    // A popup cannot be owned by a child window.
    while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
    HWND hWndTop = hWnd;
    // Climbs from hWnd until ::GetParent gives null, leaving hWndTop at the root of that chain.
    for (HWND hWndTemp = hWnd; hWndTemp != nullptr; hWndTemp = ::GetParent(hWndTop)) hWndTop = hWndTemp;
    // Only without an explicit parent does the owner become the last active popup, so a new box
    // sits above a popup that is already showing.
    if (pParent == nullptr && hWnd != nullptr) hWnd = ::GetLastActivePopup(hWnd);
    // When asked, the root is disabled and returned in *pWndTop so the caller can enable it again
    // later. It is left alone, and null is returned, when it is missing, already disabled or the
    // owner itself.
    if (pWndTop != nullptr) {
        if (hWndTop != nullptr && ::IsWindowEnabled(hWndTop) && hWndTop != hWnd) {
            *pWndTop = hWndTop;
            ::EnableWindow(hWndTop, FALSE);
        } else {
            *pWndTop = nullptr;
        }
    }
    return FromHandle(hWnd);
}

CWnd* PASCAL CWnd::GetDescendantWindow(HWND hWnd, int nID, BOOL bOnlyPerm) {
    // This is a depth-first search. The direct child with nID is tried first, but a descendant of
    // it with the same id wins. Then every child subtree is searched in Z order, and with
    // bOnlyPerm, windows without a permanent object are passed over.
    HWND hWndChild = ::GetDlgItem(hWnd, nID);
    if (hWndChild != nullptr) {
        if (::GetTopWindow(hWndChild) != nullptr) {
            // A child may hold a grandchild of the same id.
            CWnd* pWndChild = GetDescendantWindow(hWndChild, nID, bOnlyPerm);
            if (pWndChild != nullptr) return pWndChild;
        }
        CWnd* pWndChild = bOnlyPerm ? FromHandlePermanent(hWndChild) : FromHandle(hWndChild);
        if (pWndChild != nullptr) return pWndChild;
    }
    for (hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        CWnd* pWndChild = GetDescendantWindow(hWndChild, nID, bOnlyPerm);
        if (pWndChild != nullptr) return pWndChild;
    }
    return nullptr;
}

CWnd* CWnd::GetDescendantWindow(int nID, BOOL bOnlyPerm) const { return GetDescendantWindow(m_hWnd, nID, bOnlyPerm); }

void PASCAL CWnd::SendMessageToDescendants(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep,
                                           BOOL bOnlyPerm) {
    for (HWND hWndChild = ::GetTopWindow(hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        // With bOnlyPerm, the message goes straight to each permanent object's handler through
        // AfxCallWndProc, and children without one get nothing. Otherwise every child is sent the
        // message, and bDeep repeats this for grandchildren and below.
        if (bOnlyPerm) {
            CWnd* pWnd = FromHandlePermanent(hWndChild);
            if (pWnd != nullptr) AfxCallWndProc(pWnd, pWnd->m_hWnd, message, wParam, lParam);
        } else {
            ::SendMessageA(hWndChild, message, wParam, lParam);
        }
        if (bDeep && ::GetTopWindow(hWndChild) != nullptr)
            SendMessageToDescendants(hWndChild, message, wParam, lParam, bDeep, bOnlyPerm);
    }
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam, BOOL bDeep, BOOL bOnlyPerm) {
    SendMessageToDescendants(m_hWnd, message, wParam, lParam, bDeep, bOnlyPerm);
}

// ---- Text and controls ---------------------------------------------------------------

void CWnd::GetWindowText(CString& rString) const {
    int nLen = ::GetWindowTextLengthA(m_hWnd);
    // One extra character leaves room for the terminator. The buffer is then cut to the count
    // actually copied, since the reported length can exceed the text, and a failed call gives an
    // empty string.
    std::string buf((size_t)nLen + 1, '\0');
    int n = ::GetWindowTextA(m_hWnd, &buf[0], nLen + 1);
    buf.resize(n > 0 ? (size_t)n : 0);
    rString = buf.c_str();
}

int CWnd::GetDlgItemText(int nID, CString& rString) const {
    HWND hWnd = ::GetDlgItem(m_hWnd, nID);
    if (hWnd == nullptr) {
        rString.Empty();
        return 0;
    }
    // An unattached stack wrapper reads the text, and its handle is cleared before it goes out of
    // scope.
    CWnd wnd(hWnd);
    wnd.GetWindowText(rString);
    wnd.m_hWnd = nullptr;
    return rString.GetLength();
}

void CWnd::SetFont(CFont* pFont, BOOL bRedraw) {
    ::SendMessageA(m_hWnd, WM_SETFONT, (WPARAM)pFont->GetSafeHandle(), bRedraw);
}

CFont* CWnd::GetFont() const { return CFont::FromHandle((HFONT)::SendMessageA(m_hWnd, WM_GETFONT, 0, 0)); }

int CWnd::GetCheckedRadioButton(int nIDFirstButton, int nIDLastButton) {
    // Returns the first checked id in the inclusive range, or 0 when none is checked.
    for (int nID = nIDFirstButton; nID <= nIDLastButton; nID++) {
        if (::IsDlgButtonChecked(m_hWnd, nID)) return nID;
    }
    return 0;
}

// ---- Size and position -------------------------------------------------------------

void CWnd::ClientToScreen(LPRECT lpRect) const {
    ::ClientToScreen(m_hWnd, (LPPOINT)lpRect);
    ::ClientToScreen(m_hWnd, ((LPPOINT)lpRect) + 1);
}

// A RECT is two POINTs, so the top-left and bottom-right corners are converted one after the
// other. ClientToScreen works the same way.
void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    // wndTop, wndBottom, wndTopMost and wndNoTopMost can be passed here to supply the special
    // insert-after handles.
    return ::SetWindowPos(m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    DWORD dwStyle = GetStyle();
    HWND hWndCenter = pAlternateOwner->GetSafeHwnd();
    // Centres on the alternate owner, or by default on the parent for a child and the owner for a
    // popup; that window may name another one through WM_QUERYCENTERWND. The result is kept inside
    // the work area for a popup, or inside the parent's client area for a child.
    if (pAlternateOwner == nullptr) {
        hWndCenter = (dwStyle & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
        if (hWndCenter != nullptr) {
            HWND hWndTemp = (HWND)::SendMessageA(hWndCenter, WM_QUERYCENTERWND, 0, 0);
            if (hWndTemp != nullptr) hWndCenter = hWndTemp;
        }
    }
    CRect rcDlg;
    GetWindowRect(&rcDlg);
    CRect rcArea;
    CRect rcCenter;
    if (!(dwStyle & WS_CHILD)) {
        // Not over a hidden or minimised window.
        if (hWndCenter != nullptr) {
            DWORD dwCenterStyle = (DWORD)::GetWindowLongA(hWndCenter, GWL_STYLE);
            if (!(dwCenterStyle & WS_VISIBLE) || (dwCenterStyle & WS_MINIMIZE)) hWndCenter = nullptr;
        }
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        HMONITOR hMonitor = ::MonitorFromWindow(hWndCenter != nullptr ? hWndCenter : m_hWnd, MONITOR_DEFAULTTONEAREST);
        if (hMonitor != nullptr && ::GetMonitorInfoA(hMonitor, &mi))
            rcArea = mi.rcWork;
        else
            ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &rcArea, 0);
        if (hWndCenter == nullptr)
            rcCenter = rcArea;
        else
            ::GetWindowRect(hWndCenter, &rcCenter);
    } else {
        HWND hWndParent = ::GetParent(m_hWnd);
        ::GetClientRect(hWndParent, &rcArea);
        if (hWndCenter == nullptr) hWndCenter = hWndParent;
        ::GetClientRect(hWndCenter, &rcCenter);
        ::MapWindowPoints(hWndCenter, hWndParent, (POINT*)&rcCenter, 2);
    }
    // For rcCenter (0, 0, 800, 600) and a window 200 by 100, xLeft is 400 - 100 = 300 and yTop is
    // 300 - 50 = 250.
    int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    // The far edges are checked first and the near edges last, so a window larger than the area is
    // pinned to the area's left and top.
    if (xLeft + rcDlg.Width() > rcArea.right) xLeft = rcArea.right - rcDlg.Width();
    if (xLeft < rcArea.left) xLeft = rcArea.left;
    if (yTop + rcDlg.Height() > rcArea.bottom) yTop = rcArea.bottom - rcDlg.Height();
    if (yTop < rcArea.top) yTop = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
    // Each bar in the id range that has a permanent object is sent WM_SIZEPARENT with &layout.
    // What remains in layout.rect afterwards goes to the left-over window, and all moves are
    // collected in one deferred batch.
    AFX_SIZEPARENTPARAMS layout;
    HWND hWndLeftOver = nullptr;
    layout.bStretch = bStretch;
    layout.sizeTotal.cx = layout.sizeTotal.cy = 0;
    if (lpRectClient != nullptr)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    // A query moves nothing, so no deferred batch is started.
    layout.hDWP = (nFlag != reposQuery) ? ::BeginDeferWindowPos(8) : nullptr;

    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        // Control ids are compared as WORD values.
        UINT nIDC = (UINT)(WORD)::GetDlgCtrlID(hWndChild);
        CWnd* pWnd = FromHandlePermanent(hWndChild);
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && pWnd != nullptr)
            ::SendMessageA(hWndChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }

    if (nFlag == reposQuery) {
        if (lpRectParam != nullptr) {
            // A query reports either the remaining rectangle (with bStretch) or, starting at 0, 0,
            // the total size the bars gathered in layout.sizeTotal.
            if (bStretch) {
                ::CopyRect(lpRectParam, &layout.rect);
            } else {
                lpRectParam->left = lpRectParam->top = 0;
                lpRectParam->right = layout.sizeTotal.cx;
                lpRectParam->bottom = layout.sizeTotal.cy;
            }
        }
        return;
    }

    if (nIDLeftOver != 0 && hWndLeftOver != nullptr) {
        // With reposExtra, lpRectParam holds four margins, one per side, taken from the left-over
        // area.
        if (nFlag == reposExtra && lpRectParam != nullptr) {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        CWnd* pLeftOver = FromHandle(hWndLeftOver);
        // The remaining client area is turned into a window rectangle for the left-over window
        // before that window is placed.
        pLeftOver->CalcWindowRect(&layout.rect);
        AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }
    // All deferred moves are applied together here.
    if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
}

// ---- Painting ------------------------------------------------------------------------

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) { ::InvalidateRgn(m_hWnd, (HRGN)pRgn->GetSafeHandle(), bErase); }

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, (HRGN)prgnUpdate->GetSafeHandle(), flags);
}

// The DC must be given back through ReleaseDC.
CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

CDC* CWnd::GetDCEx(CRgn* prgnClip, DWORD flags) {
    return CDC::FromHandle(::GetDCEx(m_hWnd, (HRGN)prgnClip->GetSafeHandle(), flags));
}

int CWnd::ReleaseDC(CDC* pDC) {
    // A null pDC does nothing and returns 0.
    if (pDC == nullptr) return 0;
    return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc());
}

int CWnd::GetScrollLimit(int nBar) {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (!::GetScrollInfo(m_hWnd, nBar, &info)) return 0;
    // This is the largest position the thumb can reach: nMax less one page plus one. So nMax 99
    // with nPage 10 gives 90, a page of 0 or 1 leaves nMax, and a failed query gives 0.
    int nLimit = info.nMax;
    if (info.nPage > 1) nLimit -= (int)info.nPage - 1;
    return nLimit;
}

// Shows or hides the bar rather than enabling or disabling it.
void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) { ::ShowScrollBar(m_hWnd, nBar, bEnable); }
