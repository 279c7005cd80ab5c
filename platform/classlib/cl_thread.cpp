// Threads and the message loop.
#include "cl_thread.h"

#include <algorithm>

#include "cl_app.h"
#include "cl_core_state.h"
#include "cl_frame.h"
#include "cl_wnd.h"

IMPLEMENT_DYNAMIC(CWinThread, CCmdTarget)

namespace {

DWORD WINAPI ThreadEntry(LPVOID lpParam) {
    CWinThread* pThread = static_cast<CWinThread*>(lpParam);
    AfxGetThreadState()->m_pCurrentWinThread = pThread;
    UINT nResult;
    if (pThread->m_pfnThreadProc != nullptr) {
        nResult = (*pThread->m_pfnThreadProc)(pThread->m_pThreadParams);
    } else if (!pThread->InitInstance()) {
        nResult = (UINT)pThread->ExitInstance();
    } else {
        nResult = (UINT)pThread->Run();
    }
    AfxGetThreadState()->m_pCurrentWinThread = nullptr;
    AfxDeleteTempMaps();
    pThread->Delete();
    return nResult;
}

// Updates the command states of a window and of all its descendants
// (bars, their buttons, the menu bar and title of a frame).
void UpdateCmdUITree(CWnd* pWnd) {
    AfxCallWndProc(pWnd, pWnd->m_hWnd, WM_IDLEUPDATECMDUI, TRUE, 0);
    pWnd->SendMessageToDescendants(WM_IDLEUPDATECMDUI, TRUE, 0, TRUE, TRUE);
}

}  // namespace

CWinThread::CWinThread()
    : m_hThread(nullptr),
      m_nThreadID(0),
      m_bAutoDelete(TRUE),
      m_pMainWnd(nullptr),
      m_pActiveWnd(nullptr),
      m_pfnThreadProc(nullptr),
      m_pThreadParams(nullptr),
      m_msgCur(),
      m_nDisablePumpCount(0),
      m_ptCursorLast{-1, -1},
      m_nMsgLast(0),
      m_nIdHeartbeat(0) {}

CWinThread::CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam) : CWinThread() {
    m_pfnThreadProc = pfnThreadProc;
    m_pThreadParams = pParam;
}

CWinThread::~CWinThread() {
    if (m_hThread != nullptr) ::CloseHandle(m_hThread);
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    if (pState->m_pCurrentWinThread == this) pState->m_pCurrentWinThread = nullptr;
}

BOOL CWinThread::CreateThread(DWORD dwCreateFlags, UINT nStackSize, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    // Started suspended so that m_hThread is stored before the thread runs.
    m_hThread =
        ::CreateThread(lpSecurityAttrs, nStackSize, ThreadEntry, this, dwCreateFlags | CREATE_SUSPENDED, &m_nThreadID);
    if (m_hThread == nullptr) return FALSE;
    if (!(dwCreateFlags & CREATE_SUSPENDED)) ::ResumeThread(m_hThread);
    return TRUE;
}

CWnd* CWinThread::GetMainWnd() {
    if (m_pActiveWnd != nullptr) return m_pActiveWnd;
    if (m_pMainWnd != nullptr) return m_pMainWnd;
    // Worker threads share the application's main window.
    CWinApp* pApp = AfxGetApp();
    return (pApp != nullptr && pApp != this) ? pApp->m_pMainWnd : nullptr;
}

BOOL CWinThread::InitInstance() { return FALSE; }

int CWinThread::ExitInstance() { return (int)m_msgCur.wParam; }

BOOL CWinThread::IsIdleMessage(MSG* pMsg) {
    // Repeated mouse moves at one place, paints and caret blinks do not
    // make the thread busy.
    if (pMsg->message == WM_MOUSEMOVE || pMsg->message == WM_NCMOUSEMOVE) {
        if (m_ptCursorLast.x == pMsg->pt.x && m_ptCursorLast.y == pMsg->pt.y && pMsg->message == m_nMsgLast)
            return FALSE;
        m_ptCursorLast = pMsg->pt;
        m_nMsgLast = pMsg->message;
        return TRUE;
    }
    return pMsg->message != WM_PAINT && pMsg->message != 0x0118 /* caret blink */;
}

BOOL CWinThread::PumpMessage() {
    BOOL bRet = ::GetMessageA(&m_msgCur, nullptr, 0, 0);
    if (bRet == 0) return FALSE;  // WM_QUIT
    if (bRet == -1) return TRUE;
    if (m_msgCur.message != WM_KICKIDLE && !PreTranslateMessage(&m_msgCur)) {
        ::TranslateMessage(&m_msgCur);
        ::DispatchMessageA(&m_msgCur);
    }
    return TRUE;
}

namespace {
// How often the heartbeat wakes an idle loop, and how long a queue that
// never empties goes without idle work.
const DWORD kIdleInterval = 250;
}  // namespace

void CWinThread::SetIdleHeartbeat(BOOL bOn) {
    // A thread timer belongs to the thread that sets it.
    if (m_nThreadID != 0 && m_nThreadID != ::GetCurrentThreadId()) return;
    if (bOn && m_nIdHeartbeat == 0) {
        m_nIdHeartbeat = ::SetTimer(nullptr, 0, kIdleInterval, nullptr);
    } else if (!bOn && m_nIdHeartbeat != 0) {
        ::KillTimer(nullptr, m_nIdHeartbeat);
        m_nIdHeartbeat = 0;
    }
}

int CWinThread::Run() {
    BOOL bIdle = TRUE;
    LONG lIdleCount = 0;
    DWORD dwLastIdle = ::GetTickCount();
    for (;;) {
        while (bIdle && !::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE)) {
            if (!OnIdle(lIdleCount++)) {
                bIdle = FALSE;
                dwLastIdle = ::GetTickCount();
            }
        }
        do {
            if (!PumpMessage()) {
                SetIdleHeartbeat(FALSE);
                return ExitInstance();
            }
            if (IsIdleMessage(&m_msgCur)) {
                bIdle = TRUE;
                lIdleCount = 0;
            }
            // A queue that never empties (a view repainted after every
            // step of a worker) still gets its idle work now and then.
            if (::GetTickCount() - dwLastIdle >= kIdleInterval) {
                LONG lCount = 0;
                while (OnIdle(lCount++)) {
                }
                dwLastIdle = ::GetTickCount();
            }
        } while (::PeekMessageA(&m_msgCur, nullptr, 0, 0, PM_NOREMOVE));
    }
}

BOOL CWinThread::PreTranslateMessage(MSG* pMsg) {
    if (pMsg->hwnd == nullptr) {
        // A thread message: handled by ON_THREAD_MESSAGE entries.
        for (const AFX_MSGMAP* pMap = GetMessageMap(); pMap != nullptr;
             pMap = pMap->pfnGetBaseMap ? (*pMap->pfnGetBaseMap)() : nullptr) {
            const AFX_MSGMAP_ENTRY* lpEntry = CCmdTarget::FindMessageEntry(pMap->lpEntries, pMsg->message, 0, 0);
            if (lpEntry != nullptr && lpEntry->nSig == AfxSig_v_w_l) {
                typedef void (CCmdTarget::*PFN)(WPARAM, LPARAM);
                (this->*AfxMemberPointerCast<PFN>(lpEntry->pfn))(pMsg->wParam, pMsg->lParam);
                return TRUE;
            }
        }
        return FALSE;
    }
    CWnd* pMainWnd = GetMainWnd();
    if (CWnd::WalkPreTranslateTree(pMainWnd->GetSafeHwnd(), pMsg)) return TRUE;
    // Keys in a modeless window outside the main window still reach the
    // main window's accelerators.
    if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr) {
        CWnd* pWnd = CWnd::FromHandle(pMsg->hwnd);
        if (pWnd != nullptr && pWnd->GetTopLevelParent() != pMainWnd) return pMainWnd->PreTranslateMessage(pMsg);
    }
    return FALSE;
}

BOOL CWinThread::OnIdle(LONG lCount) {
    if (lCount <= 0) {
        // Command-state updates of the main window's bars, menus and title,
        // and of every other visible frame of this thread (floating bars).
        CWnd* pMainWnd = GetMainWnd();
        if (pMainWnd != nullptr && pMainWnd->m_hWnd != nullptr && pMainWnd->IsWindowVisible() &&
            ::GetWindowThreadProcessId(pMainWnd->m_hWnd, nullptr) == ::GetCurrentThreadId())
            UpdateCmdUITree(pMainWnd);
        std::list<CFrameWnd*> frames = CFrameWnd::AllFrames();
        for (CFrameWnd* pFrame : frames) {
            // An update may have destroyed a frame met later in the copy.
            const std::list<CFrameWnd*>& live = CFrameWnd::AllFrames();
            if (std::find(live.begin(), live.end(), pFrame) == live.end()) continue;
            if (pFrame == pMainWnd || pFrame->m_hWnd == nullptr || !::IsWindowVisible(pFrame->m_hWnd)) continue;
            if (::GetWindowThreadProcessId(pFrame->m_hWnd, nullptr) != ::GetCurrentThreadId()) continue;
            if (CWnd::FromHandlePermanent(pFrame->m_hWnd) != pFrame) continue;
            UpdateCmdUITree(pFrame);
        }
    } else if (lCount == 1) {
        // Temporary wrappers made since the last idle time go now.
        AfxDeleteTempMaps();
    }
    return lCount < 1;
}

BOOL CWinThread::ProcessMessageFilter(int, LPMSG) { return FALSE; }

LRESULT CWinThread::ProcessWndProcException(void*, const MSG*) { return 0; }

void CWinThread::Delete() {
    if (m_bAutoDelete) delete this;
}

// Creates the thread of pThread suspended, gives it its priority and lets it
// run unless the caller asked for it suspended; deletes pThread on failure.
static CWinThread* StartThread(CWinThread* pThread, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                               LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (!pThread->CreateThread(dwCreateFlags | CREATE_SUSPENDED, nStackSize, lpSecurityAttrs)) {
        delete pThread;
        return nullptr;
    }
    pThread->SetThreadPriority(nPriority);
    if (!(dwCreateFlags & CREATE_SUSPENDED)) pThread->ResumeThread();
    return pThread;
}

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority, UINT nStackSize,
                                  DWORD dwCreateFlags, LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (pfnThreadProc == nullptr) return nullptr;
    return StartThread(new CWinThread(pfnThreadProc, pParam), nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority, UINT nStackSize, DWORD dwCreateFlags,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs) {
    if (pThreadClass == nullptr || !pThreadClass->IsDerivedFrom(RUNTIME_CLASS(CWinThread))) return nullptr;
    CWinThread* pThread = static_cast<CWinThread*>(pThreadClass->CreateObject());
    if (pThread == nullptr) return nullptr;
    pThread->m_pThreadParams = nullptr;
    return StartThread(pThread, nPriority, nStackSize, dwCreateFlags, lpSecurityAttrs);
}

void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete) {
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    CWinThread* pThread = pState->m_pCurrentWinThread;
    pState->m_pCurrentWinThread = nullptr;
    AfxDeleteTempMaps();
    if (pThread != nullptr && bDelete) pThread->Delete();
    ::ExitThread(nExitCode);
}

CWinThread* AFXAPI AfxGetThread() {
    CWinThread* pThread = AfxGetThreadState()->m_pCurrentWinThread;
    if (pThread != nullptr) return pThread;
    // The application is the thread object of the thread that runs it.
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->m_nThreadID == ::GetCurrentThreadId()) return pApp;
    return nullptr;
}

BOOL AFXAPI AfxPumpMessage() {
    CWinThread* pThread = AfxGetThread();
    if (pThread != nullptr) return pThread->PumpMessage();
    MSG msg;
    BOOL bRet = ::GetMessageA(&msg, nullptr, 0, 0);
    if (bRet == 0) return FALSE;
    if (bRet == -1) return TRUE;
    if (msg.message != WM_KICKIDLE && !CWnd::WalkPreTranslateTree(nullptr, &msg)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    return TRUE;
}
