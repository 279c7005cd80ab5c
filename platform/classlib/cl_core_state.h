// Per-thread and per-process state of the library core (not part of the
// public interface; included by the core's own sources).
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
