// Menus: CMenu, the wrapper of a menu handle, and its map of handles.
#include "cl_wnd.h"

#include "cl_core_state.h"

IMPLEMENT_DYNCREATE(CMenu, CObject)

CMenu::~CMenu() { DestroyMenu(); }

// Prefers the wrapper registered by Attach. Only when there is none does it hand out a per-thread
// temporary wrapper holding hMenu. A null handle gives a null pointer.
CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) {
    if (hMenu == nullptr) return nullptr;
    CMenu* p = AfxLookupPermanentMenu(hMenu);
    if (p != nullptr) return p;
    return clcore::TempWrapper(AfxGetThreadState()->m_tempMenus, hMenu, &CMenu::m_hMenu);
}

void PASCAL CMenu::DeleteTempMap() { clcore::ClearTempWrappers(AfxGetThreadState()->m_tempMenus, &CMenu::m_hMenu); }

// Registering this in the permanent map is what lets FromHandle return this object. A null handle
// returns FALSE and leaves m_hMenu unchanged.
BOOL CMenu::Attach(HMENU hMenu) {
    if (hMenu == nullptr) return FALSE;
    m_hMenu = hMenu;
    AfxSetPermanentMenu(hMenu, this);
    return TRUE;
}

HMENU CMenu::Detach() {
    HMENU h = m_hMenu;
    if (h != nullptr) AfxRemovePermanentMenu(h, this);
    m_hMenu = nullptr;
    return h;
}

BOOL CMenu::LoadMenu(UINT nIDResource) { return LoadMenu(MAKEINTRESOURCEA(nIDResource)); }

BOOL CMenu::LoadMenu(LPCSTR lpszResourceName) {
    return Attach(::LoadMenuA(AfxFindResourceHandle(lpszResourceName, (LPCSTR)RT_MENU), lpszResourceName));
}

// Detach removes the map entry first, so FromHandle cannot return this wrapper for a destroyed
// handle. Returns FALSE when the wrapper is empty.
BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr) return FALSE;
    HMENU h = Detach();
    return ::DestroyMenu(h);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    char sz[512] = "";
    // Longer text is cut off to fit the 512-byte buffer, and n counts the characters copied.
    int n = ::GetMenuStringA(m_hMenu, nIDItem, sz, sizeof(sz), nFlags);
    rString = sz;
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}
