// Windows: the handle maps, the library window procedure and creation
// hook, message dispatch through message maps, and CWnd's operations.
#include "cl_wnd.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <map>
#include <string>
#include <tuple>

#include "cl_app.h"
#include "cl_core_state.h"
#include "cl_frame.h"
#include "cl_gdi.h"

#ifndef GET_X_LPARAM
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#endif

IMPLEMENT_DYNCREATE(CWnd, CCmdTarget)
IMPLEMENT_DYNCREATE(CMenu, CObject)

const CWnd CWnd::wndTop(HWND_TOP);
const CWnd CWnd::wndBottom(HWND_BOTTOM);
const CWnd CWnd::wndTopMost(HWND_TOPMOST);
const CWnd CWnd::wndNoTopMost(HWND_NOTOPMOST);

// ---- State -------------------------------------------------------------------------

namespace {

// The maps live for the whole process (never destroyed), so that objects
// destroyed at exit can still look themselves up.
struct PermanentMaps {
    CRITICAL_SECTION lock;
    std::unordered_map<HWND, CWnd*> wnds;
    std::unordered_map<HMENU, CMenu*> menus;
    PermanentMaps() { ::InitializeCriticalSection(&lock); }
};

PermanentMaps& Maps() {
    static PermanentMaps* p = new PermanentMaps;
    return *p;
}

struct Locker {
    explicit Locker(CRITICAL_SECTION& cs) : m_cs(cs) { ::EnterCriticalSection(&m_cs); }
    ~Locker() { ::LeaveCriticalSection(&m_cs); }
    CRITICAL_SECTION& m_cs;
};

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam);

// The permanent maps of windows and menus, one pattern for both kinds of
// handle: look up, set, and remove only when the handle is still the
// object's.
template <class H, class T>
T* FindPermanent(std::unordered_map<H, T*>& map, H h) {
    Locker lock(Maps().lock);
    auto it = map.find(h);
    return it == map.end() ? nullptr : it->second;
}

template <class H, class T>
void SetPermanent(std::unordered_map<H, T*>& map, H h, T* p) {
    Locker lock(Maps().lock);
    map[h] = p;
}

template <class H, class T>
void RemovePermanent(std::unordered_map<H, T*>& map, H h, T* p) {
    Locker lock(Maps().lock);
    auto it = map.find(h);
    if (it != map.end() && it->second == p) map.erase(it);
}

// The calling thread's temporary wrapper for a handle without an object
// of its own, made on first use.
template <class H, class T>
T* TempWrapper(std::unordered_map<H, T*>& temps, H h, H T::*handle) {
    auto it = temps.find(h);
    if (it != temps.end()) return it->second;
    T* pTemp = new T;
    pTemp->*handle = h;
    temps[h] = pTemp;
    return pTemp;
}

// Frees temporary wrappers without touching their handles.
template <class H, class T>
void ClearTempWrappers(std::unordered_map<H, T*>& temps, H T::*handle) {
    for (auto& e : temps) {
        e.second->*handle = nullptr;
        delete e.second;
    }
    temps.clear();
}

}  // namespace

AFX_THREAD_STATE::AFX_THREAD_STATE() {}

AFX_THREAD_STATE::~AFX_THREAD_STATE() {
    ClearTempWrappers(m_tempWnds, &CWnd::m_hWnd);
    ClearTempWrappers(m_tempMenus, &CMenu::m_hMenu);
    // The creation hook is not removed here: the system drops a thread's
    // hooks when the thread ends, and a Win32 call made while the process
    // exits (this runs among the C++ thread-local destructors) resets the
    // process's exit code to 0.
}

AFX_THREAD_STATE* AfxGetThreadState() {
    static thread_local AFX_THREAD_STATE state;
    return &state;
}

CWnd* AfxLookupPermanent(HWND hWnd) { return FindPermanent(Maps().wnds, hWnd); }
void AfxSetPermanent(HWND hWnd, CWnd* pWnd) { SetPermanent(Maps().wnds, hWnd, pWnd); }
void AfxRemovePermanent(HWND hWnd, CWnd* pWnd) { RemovePermanent(Maps().wnds, hWnd, pWnd); }
CMenu* AfxLookupPermanentMenu(HMENU hMenu) { return FindPermanent(Maps().menus, hMenu); }
void AfxSetPermanentMenu(HMENU hMenu, CMenu* pMenu) { SetPermanent(Maps().menus, hMenu, pMenu); }
void AfxRemovePermanentMenu(HMENU hMenu, CMenu* pMenu) { RemovePermanent(Maps().menus, hMenu, pMenu); }

void AfxDeleteTempMaps() {
    CWnd::DeleteTempMap();
    CMenu::DeleteTempMap();
    CDC::DeleteTempMap();
    CGdiObject::DeleteTempMap();
}

// ---- Instance and window classes ----------------------------------------------------

namespace {
HINSTANCE g_hInstResource = nullptr;
}

HINSTANCE AFXAPI AfxGetInstanceHandle() {
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_hInstance != nullptr) return pApp->m_hInstance;
    return ::GetModuleHandleA(nullptr);
}

HINSTANCE AFXAPI AfxGetResourceHandle() {
    return g_hInstResource != nullptr ? g_hInstResource : AfxGetInstanceHandle();
}

void AFXAPI AfxSetResourceHandle(HINSTANCE hInstResource) { g_hInstResource = hInstResource; }

HINSTANCE AFXAPI AfxFindResourceHandle(LPCSTR, LPCSTR) { return AfxGetResourceHandle(); }

BOOL AFXAPI AfxRegisterClass(WNDCLASSA* lpWndClass) {
    WNDCLASSA wndcls;
    if (::GetClassInfoA(lpWndClass->hInstance, lpWndClass->lpszClassName, &wndcls)) return TRUE;  // already registered
    return ::RegisterClassA(lpWndClass) != 0;
}

LPCSTR AFXAPI AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON hIcon) {
    static CRITICAL_SECTION* s_lock = [] {
        auto* p = new CRITICAL_SECTION;
        ::InitializeCriticalSection(p);
        return p;
    }();
    static std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, std::string>* s_names =
        new std::map<std::tuple<UINT, HCURSOR, HBRUSH, HICON>, std::string>;
    Locker lock(*s_lock);
    auto key = std::make_tuple(nClassStyle, hCursor, hbrBackground, hIcon);
    auto it = s_names->find(key);
    if (it != s_names->end()) return it->second.c_str();
    char szName[96];
    std::snprintf(szName, sizeof(szName), "ZarnClass:%x:%p:%p:%p", nClassStyle, (void*)hCursor, (void*)hbrBackground,
                  (void*)hIcon);
    WNDCLASSA wc = {};
    wc.style = nClassStyle;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = AfxGetInstanceHandle();
    wc.hIcon = hIcon;
    wc.hCursor = hCursor;
    wc.hbrBackground = hbrBackground;
    wc.lpszClassName = szName;
    if (!AfxRegisterClass(&wc)) return nullptr;
    auto res = s_names->emplace(key, std::string(szName));
    return res.first->second.c_str();
}

void AFXAPI AfxEnsureStdWndClasses() {
    static LONG s_done = 0;
    if (s_done) return;
    HINSTANCE hInst = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInst;
    wc.hCursor = ::LoadCursorA(nullptr, (LPCSTR)IDC_ARROW);

    wc.style = CS_DBLCLKS;
    wc.lpszClassName = AFX_WND;
    AfxRegisterClass(&wc);

    wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = AFX_WNDFRAMEORVIEW;
    AfxRegisterClass(&wc);

    wc.style = CS_DBLCLKS;
    wc.hbrBackground = (HBRUSH)(COLOR_APPWORKSPACE + 1);
    wc.lpszClassName = AFX_WNDMDIFRAME;
    AfxRegisterClass(&wc);

    wc.style = 0;
    wc.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    wc.lpszClassName = AFX_WNDCONTROLBAR;
    AfxRegisterClass(&wc);

    InterlockedExchange(&s_done, 1);
}

// ---- Window procedure and creation hook ---------------------------------------------

const MSG* AFXAPI AfxGetCurrentMessage() { return &AfxGetThreadState()->m_lastSentMsg; }

LRESULT AFXAPI AfxCallWndProc(CWnd* pWnd, HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    MSG oldState = pState->m_lastSentMsg;
    pState->m_lastSentMsg.hwnd = hWnd;
    pState->m_lastSentMsg.message = nMsg;
    pState->m_lastSentMsg.wParam = wParam;
    pState->m_lastSentMsg.lParam = lParam;
    LRESULT lResult = 0;
    try {
        lResult = pWnd->WindowProc(nMsg, wParam, lParam);
    } catch (const std::exception& e) {
        // An exception must not unwind through the system's frames.
        std::fprintf(stderr, "classlib: exception in message 0x%04x: %s\n", nMsg, e.what());
    } catch (...) {
        std::fprintf(stderr, "classlib: exception in message 0x%04x\n", nMsg);
    }
    pState->m_lastSentMsg = oldState;
    return lResult;
}

LRESULT CALLBACK AfxWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam) {
    if (nMsg == WM_QUERYAFXWNDPROC) return 1;
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd == nullptr || pWnd->m_hWnd != hWnd) return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
    return AfxCallWndProc(pWnd, hWnd, nMsg, wParam, lParam);
}

namespace {

LRESULT CALLBACK CbtFilterHook(int code, WPARAM wParam, LPARAM lParam) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (code == HCBT_CREATEWND && pState->m_pWndInit != nullptr) {
        HWND hWnd = (HWND)wParam;
        LPCREATESTRUCTA lpcs = ((LPCBT_CREATEWNDA)lParam)->lpcs;
        char szClass[64] = "";
        ::GetClassNameA(hWnd, szClass, sizeof(szClass));
        // Input-method windows that the system creates on the side are
        // not the window being waited for.
        bool bSkip = lstrcmpiA(szClass, "IME") == 0 || lstrcmpiA(szClass, "MSCTFIME UI") == 0;
        // A child window being created for the object has the parent it
        // was given; the owner of a popup may be adjusted by the system.
        if (!bSkip && pState->m_bCheckInitParent && lpcs != nullptr && (lpcs->style & WS_CHILD) &&
            lpcs->hwndParent != pState->m_hWndInitParent)
            bSkip = true;
        if (!bSkip) {
            CWnd* pWndInit = pState->m_pWndInit;
            pState->m_pWndInit = nullptr;
            pWndInit->Attach(hWnd);
            pWndInit->PreSubclassWindow();
            WNDPROC afxWndProc = AfxWndProc;
            WNDPROC oldWndProc = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)afxWndProc);
            if (oldWndProc != afxWndProc) *pWndInit->GetSuperWndProcAddr() = oldWndProc;
        }
    }
    return ::CallNextHookEx(pState->m_hHookOldCbtFilter, code, wParam, lParam);
}

}  // namespace

void AFXAPI AfxHookWindowCreate(CWnd* pWnd) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_hHookOldCbtFilter == nullptr)
        pState->m_hHookOldCbtFilter = ::SetWindowsHookExA(WH_CBT, CbtFilterHook, nullptr, ::GetCurrentThreadId());
    pState->m_pWndInit = pWnd;
    pState->m_bCheckInitParent = FALSE;
    pState->m_hWndInitParent = nullptr;
}

BOOL AFXAPI AfxUnhookWindowCreate() {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    pState->m_bCheckInitParent = FALSE;
    if (pState->m_pWndInit != nullptr) {
        pState->m_pWndInit = nullptr;
        return FALSE;  // the window was never attached
    }
    return TRUE;
}

void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect) {
    if (lpLayout != nullptr && lpLayout->hDWP == nullptr) return;  // only measuring
    HWND hWndParent = ::GetParent(hWnd);
    CRect rectOld;
    ::GetWindowRect(hWnd, &rectOld);
    ::MapWindowPoints(nullptr, hWndParent, (LPPOINT)&rectOld, 2);
    if (::EqualRect(&rectOld, lpRect)) return;
    if (lpLayout != nullptr) {
        lpLayout->hDWP =
            ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                             lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
    } else {
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, lpRect->right - lpRect->left,
                       lpRect->bottom - lpRect->top, SWP_NOACTIVATE | SWP_NOZORDER);
    }
}

// ---- CMenu ----------------------------------------------------------------------------

CMenu::~CMenu() { DestroyMenu(); }

CMenu* PASCAL CMenu::FromHandle(HMENU hMenu) {
    if (hMenu == nullptr) return nullptr;
    CMenu* p = AfxLookupPermanentMenu(hMenu);
    if (p != nullptr) return p;
    return TempWrapper(AfxGetThreadState()->m_tempMenus, hMenu, &CMenu::m_hMenu);
}

void PASCAL CMenu::DeleteTempMap() { ClearTempWrappers(AfxGetThreadState()->m_tempMenus, &CMenu::m_hMenu); }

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

BOOL CMenu::DestroyMenu() {
    if (m_hMenu == nullptr) return FALSE;
    HMENU h = Detach();
    return ::DestroyMenu(h);
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
    char sz[512] = "";
    int n = ::GetMenuStringA(m_hMenu, nIDItem, sz, sizeof(sz), nFlags);
    rString = sz;
    return n;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
    return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, pWnd->GetSafeHwnd(), lpRect);
}

// ---- CWnd: construction and the handle map ------------------------------------------

CWnd::CWnd() : m_hWnd(nullptr), m_pfnSuper(nullptr), m_hWndOwner(nullptr), m_nFlags(0), m_nModalResult(0) {}

CWnd::CWnd(HWND hWnd) : m_hWnd(hWnd), m_pfnSuper(nullptr), m_hWndOwner(nullptr), m_nFlags(0), m_nModalResult(0) {}

CWnd::~CWnd() {
    if (m_hWnd != nullptr && AfxLookupPermanent(m_hWnd) == this) {
        // The object goes before its window: destroy the window, which
        // detaches the object on WM_NCDESTROY.
        ::DestroyWindow(m_hWnd);
        if (m_hWnd != nullptr) Detach();
    }
}

CWnd* PASCAL CWnd::FromHandle(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    CWnd* p = AfxLookupPermanent(hWnd);
    if (p != nullptr) return p;
    return TempWrapper(AfxGetThreadState()->m_tempWnds, hWnd, &CWnd::m_hWnd);
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hWnd) {
    if (hWnd == nullptr) return nullptr;
    return AfxLookupPermanent(hWnd);
}

void PASCAL CWnd::DeleteTempMap() { ClearTempWrappers(AfxGetThreadState()->m_tempWnds, &CWnd::m_hWnd); }

BOOL CWnd::Attach(HWND hWndNew) {
    if (hWndNew == nullptr) return FALSE;
    m_hWnd = hWndNew;
    AfxSetPermanent(hWndNew, this);
    return TRUE;
}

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
    if (!Attach(hWnd)) return FALSE;
    PreSubclassWindow();
    WNDPROC afxWndProc = AfxWndProc;
    WNDPROC oldWndProc = (WNDPROC)::SetWindowLongPtrA(hWnd, GWLP_WNDPROC, (LONG_PTR)afxWndProc);
    if (oldWndProc != afxWndProc) m_pfnSuper = oldWndProc;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT nID, CWnd* pParent) {
    HWND hWndControl = ::GetDlgItem(pParent->GetSafeHwnd(), nID);
    return hWndControl != nullptr && SubclassWindow(hWndControl);
}

HWND CWnd::UnsubclassWindow() {
    if (m_pfnSuper != nullptr && m_hWnd != nullptr) ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    m_pfnSuper = nullptr;
    return Detach();
}

// ---- Creation and destruction -----------------------------------------------------

BOOL CWnd::Create(LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                  UINT nID, CCreateContext* pContext) {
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
    if (!PreCreateWindow(cs)) {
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
    if (cs.lpszClass == nullptr) cs.lpszClass = AFX_WND;
    return TRUE;
}

BOOL CWnd::DestroyWindow() {
    if (m_hWnd == nullptr) return FALSE;
    HWND hWnd = m_hWnd;
    BOOL bPermanent = AfxLookupPermanent(hWnd) == this;
    BOOL bResult = ::DestroyWindow(hWnd);
    // A permanent object may have deleted itself (PostNcDestroy); a plain
    // wrapper only forgets the handle.
    if (!bPermanent) m_hWnd = nullptr;
    return bResult;
}

// ---- Message handling ---------------------------------------------------------------

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
ON_WM_NCDESTROY()
END_MESSAGE_MAP()

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT lResult = 0;
    if (!OnWndMsg(message, wParam, lParam, &lResult)) lResult = DefWindowProc(message, wParam, lParam);
    return lResult;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (m_pfnSuper != nullptr) return ::CallWindowProcA(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcA(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::Default() {
    const MSG* pMsg = &AfxGetThreadState()->m_lastSentMsg;
    return DefWindowProc(pMsg->message, pMsg->wParam, pMsg->lParam);
}

const MSG* PASCAL CWnd::GetCurrentMessage() { return AfxGetCurrentMessage(); }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
    LRESULT lResult = 0;
    if (message == WM_COMMAND) {
        if (!OnCommand(wParam, lParam)) return FALSE;
        if (pResult) *pResult = 1;
        return TRUE;
    }
    if (message == WM_NOTIFY) {
        NMHDR* pNMHDR = (NMHDR*)lParam;
        if (pNMHDR == nullptr || pNMHDR->hwndFrom == nullptr || !OnNotify(wParam, lParam, &lResult)) return FALSE;
        if (pResult) *pResult = lResult;
        return TRUE;
    }

    UINT nLookup = message;
    UINT nCtlColor = 0;
    if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) {
        nLookup = WM_CTLCOLOR;
        nCtlColor = message - WM_CTLCOLORMSGBOX;
    }
    const AFX_MSGMAP_ENTRY* lpEntry = AfxFindMessageEntryInMaps(GetMessageMap(), nLookup, 0, 0);
    if (lpEntry == nullptr) return FALSE;

    AFX_PMSG pfn = lpEntry->pfn;
    CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
#define AFX_CALL(type) (this->*AfxMemberPointerCast<type>(pfn))
    switch (lpEntry->nSig) {
        case AfxSig_l_w_l:
            lResult = AFX_CALL(LRESULT(CWnd::*)(WPARAM, LPARAM))(wParam, lParam);
            break;
        case AfxSig_v_w_l:
            AFX_CALL(void(CWnd::*)(WPARAM, LPARAM))(wParam, lParam);
            break;
        case AfxSig_v_v:
            AFX_CALL(void(CWnd::*)())();
            break;
        case AfxSig_b_v:
            lResult = AFX_CALL(BOOL(CWnd::*)())();
            break;
        case AfxSig_u_v:
            lResult = AFX_CALL(UINT(CWnd::*)())();
            break;
        case AfxSig_h_v:
            lResult = (LRESULT)AFX_CALL(HCURSOR(CWnd::*)())();
            break;
        case AfxSig_i_CREATE:
            lResult = AFX_CALL(int(CWnd::*)(LPCREATESTRUCTA))((LPCREATESTRUCTA)lParam);
            break;
        case AfxSig_b_CREATE:
            lResult = AFX_CALL(BOOL(CWnd::*)(LPCREATESTRUCTA))((LPCREATESTRUCTA)lParam);
            break;
        case AfxSig_b_D:
            lResult = AFX_CALL(BOOL(CWnd::*)(CDC*))(CDC::FromHandle((HDC)wParam));
            break;
        case AfxSig_v_u_i_i:
            AFX_CALL(void(CWnd::*)(UINT, int, int))((UINT)wParam, (short)LOWORD(lParam), (short)HIWORD(lParam));
            break;
        case AfxSig_v_i_i:
            AFX_CALL(void(CWnd::*)(int, int))((short)LOWORD(lParam), (short)HIWORD(lParam));
            break;
        case AfxSig_v_W:
            AFX_CALL(void(CWnd::*)(CWnd*))(FromHandle(message == WM_CAPTURECHANGED ? (HWND)lParam : (HWND)wParam));
            break;
        case AfxSig_v_up:
            AFX_CALL(void(CWnd::*)(UINT_PTR))((UINT_PTR)wParam);
            break;
        case AfxSig_v_u_u_Scroll:
            AFX_CALL(void(CWnd::*)(UINT, UINT, CScrollBar*))
            (LOWORD(wParam), HIWORD(wParam), (CScrollBar*)FromHandle((HWND)lParam));
            break;
        case AfxSig_v_u_p:
            AFX_CALL(void(CWnd::*)(UINT, CPoint))((UINT)wParam, point);
            break;
        case AfxSig_l_p:
            lResult = AFX_CALL(LRESULT(CWnd::*)(CPoint))(point);
            break;
        case AfxSig_v_b_NCCALC:
            AFX_CALL(void(CWnd::*)(BOOL, NCCALCSIZE_PARAMS*))((BOOL)wParam, (NCCALCSIZE_PARAMS*)lParam);
            break;
        case AfxSig_b_W_u_u:
            lResult =
                AFX_CALL(BOOL(CWnd::*)(CWnd*, UINT, UINT))(FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_i_W_u_u:
            lResult =
                AFX_CALL(int(CWnd::*)(CWnd*, UINT, UINT))(FromHandle((HWND)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_v_POS:
            AFX_CALL(void(CWnd::*)(WINDOWPOS*))((WINDOWPOS*)lParam);
            break;
        case AfxSig_v_b_u:
            AFX_CALL(void(CWnd::*)(BOOL, UINT))((BOOL)wParam, (UINT)lParam);
            break;
        case AfxSig_v_u_W_b:
            AFX_CALL(void(CWnd::*)(UINT, CWnd*, BOOL))(LOWORD(wParam), FromHandle((HWND)lParam), HIWORD(wParam));
            break;
        case AfxSig_b_b:
            lResult = AFX_CALL(BOOL(CWnd::*)(BOOL))((BOOL)wParam);
            break;
        case AfxSig_v_b:
            AFX_CALL(void(CWnd::*)(BOOL))((BOOL)wParam);
            break;
        case AfxSig_v_b_dw:
            AFX_CALL(void(CWnd::*)(BOOL, DWORD))((BOOL)wParam, (DWORD)lParam);
            break;
        case AfxSig_v_MINMAX:
            AFX_CALL(void(CWnd::*)(MINMAXINFO*))((MINMAXINFO*)lParam);
            break;
        case AfxSig_v_u_l:
            AFX_CALL(void(CWnd::*)(UINT, LPARAM))((UINT)wParam, lParam);
            break;
        case AfxSig_v_M_u_b:
            AFX_CALL(void(CWnd::*)(CMenu*, UINT, BOOL))
            (CMenu::FromHandle((HMENU)wParam), LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_v_M:
            AFX_CALL(void(CWnd::*)(CMenu*))(CMenu::FromHandle((HMENU)wParam));
            break;
        case AfxSig_v_u_u_hm:
            AFX_CALL(void(CWnd::*)(UINT, UINT, HMENU))(LOWORD(wParam), HIWORD(wParam), (HMENU)lParam);
            break;
        case AfxSig_v_u_W:
            AFX_CALL(void(CWnd::*)(UINT, CWnd*))((UINT)wParam, FromHandle((HWND)lParam));
            break;
        case AfxSig_v_u_u_u:
            AFX_CALL(void(CWnd::*)(UINT, UINT, UINT))((UINT)wParam, LOWORD(lParam), HIWORD(lParam));
            break;
        case AfxSig_hbr_D_W_u:
            lResult = (LRESULT)AFX_CALL(HBRUSH(CWnd::*)(CDC*, CWnd*, UINT))(CDC::FromHandle((HDC)wParam),
                                                                            FromHandle((HWND)lParam), nCtlColor);
            break;
        case AfxSig_v_W_p:
            AFX_CALL(void(CWnd::*)(CWnd*, CPoint))(FromHandle((HWND)wParam), point);
            break;
        case AfxSig_v_i_DRAW:
            AFX_CALL(void(CWnd::*)(int, LPDRAWITEMSTRUCT))((int)wParam, (LPDRAWITEMSTRUCT)lParam);
            lResult = TRUE;
            break;
        case AfxSig_v_i_MEASURE:
            AFX_CALL(void(CWnd::*)(int, LPMEASUREITEMSTRUCT))((int)wParam, (LPMEASUREITEMSTRUCT)lParam);
            lResult = TRUE;
            break;
        case AfxSig_v_u_s:
            AFX_CALL(void(CWnd::*)(UINT, LPCSTR))((UINT)wParam, (LPCSTR)lParam);
            break;
        case AfxSig_v_DROP:
            AFX_CALL(void(CWnd::*)(HDROP))((HDROP)wParam);
            break;
        case AfxSig_b_u_s_p:
            lResult = AFX_CALL(BOOL(CWnd::*)(UINT, short, CPoint))(LOWORD(wParam), (short)HIWORD(wParam), point);
            break;
        case AfxSig_v_u_R:
            AFX_CALL(void(CWnd::*)(UINT, LPRECT))((UINT)wParam, (LPRECT)lParam);
            lResult = TRUE;
            break;
        case AfxSig_v_i_STYLE:
            AFX_CALL(void(CWnd::*)(int, LPSTYLESTRUCT))((int)wParam, (LPSTYLESTRUCT)lParam);
            break;
        case AfxSig_b_HELPINFO:
            lResult = AFX_CALL(BOOL(CWnd::*)(HELPINFO*))((HELPINFO*)lParam);
            break;
        default:
            return FALSE;
    }
#undef AFX_CALL
    if (pResult != nullptr) *pResult = lResult;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    UINT nID = LOWORD(wParam);
    HWND hWndCtrl = (HWND)lParam;
    int nCode = HIWORD(wParam);
    if (hWndCtrl == nullptr) {
        // A menu item or an accelerator: run it only while it is enabled.
        if (nID == 0) return FALSE;
        CTestCmdUI state;
        state.m_nID = nID;
        OnCmdMsg(nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr);
        if (!state.m_bEnabled) return TRUE;
        nCode = CN_COMMAND;
    } else {
        // A control's notification: the control may handle it itself.
        CWnd* pChild = FromHandlePermanent(hWndCtrl);
        if (pChild != nullptr && pChild != this && pChild->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
        if (nID == 0) return FALSE;
    }
    return OnCmdMsg(nID, nCode, nullptr, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* pResult) {
    NMHDR* pNMHDR = (NMHDR*)lParam;
    HWND hWndCtrl = pNMHDR->hwndFrom;
    UINT nID = (UINT)pNMHDR->idFrom;
    int nCode = (int)pNMHDR->code;
    CWnd* pChild = FromHandlePermanent(hWndCtrl);
    if (pChild != nullptr && pChild != this && pChild->OnChildNotify(WM_NOTIFY, (WPARAM)nID, lParam, pResult))
        return TRUE;
    AFX_NOTIFY notify;
    notify.pResult = pResult;
    notify.pNMHDR = pNMHDR;
    return OnCmdMsg(nID, (int)MAKELONG(nCode, WM_NOTIFY), &notify, nullptr);
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL PASCAL CWnd::WalkPreTranslateTree(HWND hWndStop, MSG* pMsg) {
    for (HWND hWnd = pMsg->hwnd; hWnd != nullptr; hWnd = ::GetParent(hWnd)) {
        CWnd* pWnd = FromHandlePermanent(hWnd);
        if (pWnd != nullptr && pWnd->PreTranslateMessage(pMsg)) return TRUE;
        if (hWnd == hWndStop) break;
    }
    return FALSE;
}

int CWnd::OnToolHitTest(CPoint, TOOLINFOA*) const { return -1; }

CScrollBar* CWnd::GetScrollBarCtrl(int) const { return nullptr; }

void CWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType) {
    DWORD dwExStyle = GetExStyle();
    if (nAdjustType == adjustBorder) dwExStyle &= ~WS_EX_CLIENTEDGE;
    ::AdjustWindowRectEx(lpClientRect, GetStyle(), FALSE, dwExStyle);
}

// ---- Modal loop -----------------------------------------------------------------------

int CWnd::RunModalLoop(DWORD dwFlags) {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    BOOL bShowIdle = (dwFlags & MLF_SHOWONIDLE) && !(GetStyle() & WS_VISIBLE);
    HWND hWndParent = ::GetParent(m_hWnd);
    m_nFlags |= (WF_MODALLOOP | WF_CONTINUEMODAL);
    MSG msg;
    for (;;) {
        while (bIdle && !::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE)) {
            if (bShowIdle) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!(dwFlags & MLF_NOIDLEMSG) && hWndParent != nullptr && lIdleCount == 0)
                ::SendMessageA(hWndParent, WM_ENTERIDLE, MSGF_DIALOGBOX, (LPARAM)m_hWnd);
            if ((dwFlags & MLF_NOKICKIDLE) || !SendMessage(WM_KICKIDLE, MSGF_DIALOGBOX, lIdleCount++)) bIdle = FALSE;
        }
        do {
            if (!ContinueModal()) goto ExitModal;
            if (!AfxPumpMessage()) {
                AfxPostQuitMessage(0);
                m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
                return -1;
            }
            if (bShowIdle && (msg.message == 0x118 || msg.message == WM_SYSKEYDOWN)) {
                ShowWindow(SW_SHOWNORMAL);
                UpdateWindow();
                bShowIdle = FALSE;
            }
            if (!ContinueModal()) goto ExitModal;
            CWinThread* pThread = AfxGetThread();
            if (pThread == nullptr || pThread->IsIdleMessage(&pThread->m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
        } while (::PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE));
    }
ExitModal:
    m_nFlags &= ~(WF_MODALLOOP | WF_CONTINUEMODAL);
    return m_nModalResult;
}

BOOL CWnd::ContinueModal() { return (m_nFlags & WF_CONTINUEMODAL) != 0; }

void CWnd::EndModalLoop(int nResult) {
    m_nModalResult = nResult;
    if (m_nFlags & WF_CONTINUEMODAL) {
        m_nFlags &= ~WF_CONTINUEMODAL;
        PostMessage(WM_NULL);
    }
}

// ---- Style and relations ----------------------------------------------------------

namespace {

// Changes the style (GWL_STYLE) or extended style (GWL_EXSTYLE) of a window;
// with nFlags the frame is told through SetWindowPos. FALSE if unchanged.
BOOL ModifyStyleBits(HWND hWnd, int nIndex, DWORD dwRemove, DWORD dwAdd, UINT nFlags) {
    DWORD dwStyle = (DWORD)::GetWindowLongA(hWnd, nIndex);
    DWORD dwNewStyle = (dwStyle & ~dwRemove) | dwAdd;
    if (dwStyle == dwNewStyle) return FALSE;
    ::SetWindowLongA(hWnd, nIndex, (LONG)dwNewStyle);
    if (nFlags != 0)
        ::SetWindowPos(hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | nFlags);
    return TRUE;
}

}  // namespace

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

CWnd* CWnd::GetParent() const { return FromHandle(::GetParent(m_hWnd)); }

CWnd* CWnd::SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, pWndNewParent->GetSafeHwnd())); }

CWnd* CWnd::GetOwner() const { return m_hWndOwner != nullptr ? FromHandle(m_hWndOwner) : GetParent(); }

BOOL CWnd::IsFrameWnd() const { return IsKindOf(RUNTIME_CLASS(CFrameWnd)); }

CFrameWnd* CWnd::GetParentFrame() const {
    if (GetSafeHwnd() == nullptr) return nullptr;
    for (CWnd* pParent = GetParent(); pParent != nullptr; pParent = pParent->GetParent()) {
        if (pParent->IsFrameWnd()) return static_cast<CFrameWnd*>(pParent);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    if (GetSafeHwnd() == nullptr) return nullptr;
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
        CWnd* pMain = AfxGetMainWnd();
        hWnd = pMain->GetSafeHwnd();
    }
    // A popup cannot be owned by a child window.
    while (hWnd != nullptr && (::GetWindowLongA(hWnd, GWL_STYLE) & WS_CHILD)) hWnd = ::GetParent(hWnd);
    HWND hWndTop = hWnd;
    for (HWND hWndTemp = hWnd; hWndTemp != nullptr; hWndTemp = ::GetParent(hWndTop)) hWndTop = hWndTemp;
    if (pParent == nullptr && hWnd != nullptr) hWnd = ::GetLastActivePopup(hWnd);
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

void CWnd::ScreenToClient(LPRECT lpRect) const {
    ::ScreenToClient(m_hWnd, (LPPOINT)lpRect);
    ::ScreenToClient(m_hWnd, ((LPPOINT)lpRect) + 1);
}

BOOL CWnd::SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags) {
    return ::SetWindowPos(m_hWnd, pWndInsertAfter->GetSafeHwnd(), x, y, cx, cy, nFlags);
}

void CWnd::CenterWindow(CWnd* pAlternateOwner) {
    DWORD dwStyle = GetStyle();
    HWND hWndCenter = pAlternateOwner->GetSafeHwnd();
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
    int xLeft = (rcCenter.left + rcCenter.right) / 2 - rcDlg.Width() / 2;
    int yTop = (rcCenter.top + rcCenter.bottom) / 2 - rcDlg.Height() / 2;
    if (xLeft + rcDlg.Width() > rcArea.right) xLeft = rcArea.right - rcDlg.Width();
    if (xLeft < rcArea.left) xLeft = rcArea.left;
    if (yTop + rcDlg.Height() > rcArea.bottom) yTop = rcArea.bottom - rcDlg.Height();
    if (yTop < rcArea.top) yTop = rcArea.top;
    ::SetWindowPos(m_hWnd, nullptr, xLeft, yTop, -1, -1, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch) {
    AFX_SIZEPARENTPARAMS layout;
    HWND hWndLeftOver = nullptr;
    layout.bStretch = bStretch;
    layout.sizeTotal.cx = layout.sizeTotal.cy = 0;
    if (lpRectClient != nullptr)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    layout.hDWP = (nFlag != reposQuery) ? ::BeginDeferWindowPos(8) : nullptr;

    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        UINT nIDC = (UINT)(WORD)::GetDlgCtrlID(hWndChild);
        CWnd* pWnd = FromHandlePermanent(hWndChild);
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && pWnd != nullptr)
            ::SendMessageA(hWndChild, WM_SIZEPARENT, 0, (LPARAM)&layout);
    }

    if (nFlag == reposQuery) {
        if (lpRectParam != nullptr) {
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
        if (nFlag == reposExtra && lpRectParam != nullptr) {
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        CWnd* pLeftOver = FromHandle(hWndLeftOver);
        pLeftOver->CalcWindowRect(&layout.rect);
        AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
    }
    if (layout.hDWP != nullptr) ::EndDeferWindowPos(layout.hDWP);
}

// ---- Painting ------------------------------------------------------------------------

void CWnd::InvalidateRgn(CRgn* pRgn, BOOL bErase) { ::InvalidateRgn(m_hWnd, (HRGN)pRgn->GetSafeHandle(), bErase); }

BOOL CWnd::RedrawWindow(LPCRECT lpRectUpdate, CRgn* prgnUpdate, UINT flags) {
    return ::RedrawWindow(m_hWnd, lpRectUpdate, (HRGN)prgnUpdate->GetSafeHandle(), flags);
}

CDC* CWnd::GetDC() { return CDC::FromHandle(::GetDC(m_hWnd)); }

CDC* CWnd::GetWindowDC() { return CDC::FromHandle(::GetWindowDC(m_hWnd)); }

CDC* CWnd::GetDCEx(CRgn* prgnClip, DWORD flags) {
    return CDC::FromHandle(::GetDCEx(m_hWnd, (HRGN)prgnClip->GetSafeHandle(), flags));
}

int CWnd::ReleaseDC(CDC* pDC) {
    if (pDC == nullptr) return 0;
    return ::ReleaseDC(m_hWnd, pDC->GetSafeHdc());
}

int CWnd::GetScrollLimit(int nBar) {
    SCROLLINFO info = {};
    info.cbSize = sizeof(info);
    info.fMask = SIF_RANGE | SIF_PAGE;
    if (!::GetScrollInfo(m_hWnd, nBar, &info)) return 0;
    int nLimit = info.nMax;
    if (info.nPage > 1) nLimit -= (int)info.nPage - 1;
    return nLimit;
}

void CWnd::EnableScrollBarCtrl(int nBar, BOOL bEnable) { ::ShowScrollBar(m_hWnd, nBar, bEnable); }

// ---- Command state of child controls ------------------------------------------------

void CWnd::UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler) {
    CCmdUI state;
    CWnd wndTemp;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT)) {
        wndTemp.m_hWnd = hWndChild;
        state.m_nID = (UINT)(WORD)::GetDlgCtrlID(hWndChild);
        state.m_pOther = &wndTemp;
        // A handler in this window (the control's parent) decides first.
        if (CWnd::OnCmdMsg(state.m_nID, (int)CN_UPDATE_COMMAND_UI, &state, nullptr)) continue;
        // Only plain push buttons are disabled for want of a handler.
        BOOL bDisableTemp = bDisableIfNoHndler;
        if (bDisableTemp) {
            if ((::SendMessageA(hWndChild, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) == 0) {
                bDisableTemp = FALSE;
            } else {
                UINT nStyle = (UINT)(::GetWindowLongA(hWndChild, GWL_STYLE) & 0x0F);
                if (nStyle == (UINT)BS_AUTOCHECKBOX || nStyle == (UINT)BS_AUTO3STATE || nStyle == (UINT)BS_GROUPBOX ||
                    nStyle == (UINT)BS_AUTORADIOBUTTON)
                    bDisableTemp = FALSE;
            }
        }
        state.DoUpdate(pTarget, bDisableTemp);
    }
    wndTemp.m_hWnd = nullptr;
}

// ---- Default message handlers -------------------------------------------------------

int CWnd::OnCreate(LPCREATESTRUCTA) { return (int)Default(); }
BOOL CWnd::OnNcCreate(LPCREATESTRUCTA) { return (BOOL)Default(); }
void CWnd::OnDestroy() { Default(); }

void CWnd::OnNcDestroy() {
    // The main window of a thread ends that thread's message loop.
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr && pThread->m_pMainWnd == this) {
        AfxPostQuitMessage(0);
        pThread->m_pMainWnd = nullptr;
    }
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_pMainWnd == this) {
        if (pThread != pApp) ::PostThreadMessageA(pApp->m_nThreadID, WM_QUIT, 0, 0);
        pApp->m_pMainWnd = nullptr;
    }
    // Pass the message on, give the window its original procedure back and
    // let the object go.
    WNDPROC pfnWndProc = (WNDPROC)::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC);
    Default();
    if ((WNDPROC)::GetWindowLongPtrA(m_hWnd, GWLP_WNDPROC) == pfnWndProc && m_pfnSuper != nullptr)
        ::SetWindowLongPtrA(m_hWnd, GWLP_WNDPROC, (LONG_PTR)m_pfnSuper);
    Detach();
    PostNcDestroy();
}

void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
void CWnd::OnNcPaint() { Default(); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return (BOOL)Default(); }
void CWnd::OnSize(UINT, int, int) { Default(); }
void CWnd::OnMove(int, int) { Default(); }
void CWnd::OnSetFocus(CWnd*) { Default(); }
void CWnd::OnKillFocus(CWnd*) { Default(); }
void CWnd::OnCaptureChanged(CWnd*) { Default(); }
void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
void CWnd::OnMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnRButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnRButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnMButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnMButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcMouseMove(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonUp(UINT, CPoint) { Default(); }
void CWnd::OnNcLButtonDblClk(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonDown(UINT, CPoint) { Default(); }
void CWnd::OnNcRButtonUp(UINT, CPoint) { Default(); }
LRESULT CWnd::OnNcHitTest(CPoint) { return Default(); }
void CWnd::OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS*) { Default(); }
BOOL CWnd::OnSetCursor(CWnd*, UINT, UINT) { return (BOOL)Default(); }
int CWnd::OnMouseActivate(CWnd*, UINT, UINT) { return (int)Default(); }
void CWnd::OnWindowPosChanged(WINDOWPOS*) { Default(); }
void CWnd::OnWindowPosChanging(WINDOWPOS*) { Default(); }
void CWnd::OnShowWindow(BOOL, UINT) { Default(); }
void CWnd::OnActivate(UINT, CWnd*, BOOL) { Default(); }
BOOL CWnd::OnNcActivate(BOOL) { return (BOOL)Default(); }
void CWnd::OnActivateApp(BOOL, DWORD) { Default(); }
void CWnd::OnEnable(BOOL) { Default(); }
void CWnd::OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
void CWnd::OnSysCommand(UINT, LPARAM) { Default(); }
void CWnd::OnParentNotify(UINT, LPARAM) { Default(); }
void CWnd::OnInitMenu(CMenu*) { Default(); }
void CWnd::OnInitMenuPopup(CMenu*, UINT, BOOL) { Default(); }
void CWnd::OnMenuSelect(UINT, UINT, HMENU) { Default(); }
void CWnd::OnEnterIdle(UINT, CWnd*) { Default(); }
void CWnd::OnKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyDown(UINT, UINT, UINT) { Default(); }
void CWnd::OnSysKeyUp(UINT, UINT, UINT) { Default(); }
void CWnd::OnChar(UINT, UINT, UINT) { Default(); }
HBRUSH CWnd::OnCtlColor(CDC*, CWnd*, UINT) { return (HBRUSH)Default(); }
void CWnd::OnContextMenu(CWnd*, CPoint) { Default(); }
void CWnd::OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
void CWnd::OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
void CWnd::OnSysColorChange() { Default(); }
void CWnd::OnSettingChange(UINT, LPCSTR) { Default(); }
void CWnd::OnCancelMode() { Default(); }
BOOL CWnd::OnQueryEndSession() { return (BOOL)Default(); }
void CWnd::OnEndSession(BOOL) { Default(); }
void CWnd::OnDropFiles(HDROP) { Default(); }
BOOL CWnd::OnMouseWheel(UINT, short, CPoint) { return (BOOL)Default(); }
void CWnd::OnSizing(UINT, LPRECT) { Default(); }
void CWnd::OnMoving(UINT, LPRECT) { Default(); }
void CWnd::OnStyleChanged(int, LPSTYLESTRUCT) { Default(); }
void CWnd::OnStyleChanging(int, LPSTYLESTRUCT) { Default(); }
UINT CWnd::OnGetDlgCode() { return (UINT)Default(); }
HCURSOR CWnd::OnQueryDragIcon() { return (HCURSOR)Default(); }
BOOL CWnd::OnHelpInfo(HELPINFO*) { return (BOOL)Default(); }
