// The library's window state and window procedure: the process-wide maps of
// handles to objects, each thread's state and temporary wrappers, the
// instance and window classes, the procedure every library window has and
// the creation hook that attaches a new window to its object.
#include "cl_wnd.h"

#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <tuple>

#include "cl_app.h"
#include "cl_core_state.h"
#include "cl_gdi.h"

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

}  // namespace

AFX_THREAD_STATE::AFX_THREAD_STATE() {}

AFX_THREAD_STATE::~AFX_THREAD_STATE() {
    clcore::ClearTempWrappers(m_tempWnds, &CWnd::m_hWnd);
    clcore::ClearTempWrappers(m_tempMenus, &CMenu::m_hMenu);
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
