// Per-thread and per-process state of the library core and the helpers of
// its temporary wrappers (not part of the public interface; included by the
// core's own sources).
#pragma once

#include <windows.h>
#include <unordered_map>

class CWnd;
class CMenu;
class CWinThread;
class CWinApp;
struct AFX_MSGMAP;
struct AFX_MSGMAP_ENTRY;

struct AFX_THREAD_STATE {
    AFX_THREAD_STATE();
    ~AFX_THREAD_STATE();

    // Window creation hook: the object waiting for its window.
    CWnd* m_pWndInit = nullptr;
    HWND m_hWndInitParent = nullptr;
    BOOL m_bCheckInitParent = FALSE;
    HHOOK m_hHookOldCbtFilter = nullptr;

    // The message being handled (Default() passes it on).
    MSG m_lastSentMsg = {};

    // The library thread object of this thread, if any.
    CWinThread* m_pCurrentWinThread = nullptr;

    // Temporary wrappers made by FromHandle for windows and menus that
    // have no object of their own; freed at idle time.
    std::unordered_map<HWND, CWnd*> m_tempWnds;
    std::unordered_map<HMENU, CMenu*> m_tempMenus;
};

AFX_THREAD_STATE* AfxGetThreadState();

// The temporary wrappers of a thread's map (windows or menus, whose handle
// member is given), one pattern for both.
namespace clcore {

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

}  // namespace clcore

// The application object registered by CWinApp's constructor.
CWinApp*& AfxAppPointer();

// Permanent map of window handles to objects (process-wide, locked).
CWnd* AfxLookupPermanent(HWND hWnd);
void AfxSetPermanent(HWND hWnd, CWnd* pWnd);
void AfxRemovePermanent(HWND hWnd, CWnd* pWnd);
CMenu* AfxLookupPermanentMenu(HMENU hMenu);
void AfxSetPermanentMenu(HMENU hMenu, CMenu* pMenu);
void AfxRemovePermanentMenu(HMENU hMenu, CMenu* pMenu);

// Frees the calling thread's temporary wrappers (windows, menus, GDI).
void AfxDeleteTempMaps();

// The first entry for a message, notification code and id in a message map
// or, failing that, in the maps of its base classes; nullptr if none.
const AFX_MSGMAP_ENTRY* AfxFindMessageEntryInMaps(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID);
