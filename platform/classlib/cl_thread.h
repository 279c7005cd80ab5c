// Threads: CWinThread, the object of one thread with its message loop,
// and AfxBeginThread, which starts a worker function on a new thread.
//
//   CWinThread* p = AfxBeginThread(Proc, param);   // UINT Proc(LPVOID)
//
// A worker's thread object deletes itself when the function returns,
// unless m_bAutoDelete was cleared (start it CREATE_SUSPENDED, clear the
// flag, then ResumeThread); m_hThread stays valid as long as the object.
#pragma once

#include <windows.h>

#include "cl_cmdtarget.h"

class CWnd;

typedef UINT (*AFX_THREADPROC)(LPVOID);

class CWinThread : public CCmdTarget {
    DECLARE_DYNAMIC(CWinThread)
public:
    CWinThread();
    CWinThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam);
    ~CWinThread() override;

    // Starts the thread (suspended with CREATE_SUSPENDED); FALSE when the
    // system could not create it.
    BOOL CreateThread(DWORD dwCreateFlags = 0, UINT nStackSize = 0, LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);

    HANDLE m_hThread;
    DWORD m_nThreadID;
    operator HANDLE() const { return m_hThread; }
    BOOL m_bAutoDelete;  // delete the object when the thread ends
    CWnd* m_pMainWnd;    // the thread's main window (quits the loop when destroyed)
    CWnd* m_pActiveWnd;
    AFX_THREADPROC m_pfnThreadProc;
    LPVOID m_pThreadParams;
    MSG m_msgCur;  // the message being dispatched by the loop

    int GetThreadPriority() const { return ::GetThreadPriority(m_hThread); }
    BOOL SetThreadPriority(int nPriority) { return ::SetThreadPriority(m_hThread, nPriority); }
    DWORD SuspendThread() { return ::SuspendThread(m_hThread); }
    DWORD ResumeThread() { return ::ResumeThread(m_hThread); }
    BOOL PostThreadMessage(UINT message, WPARAM wParam, LPARAM lParam) {
        return ::PostThreadMessageA(m_nThreadID, message, wParam, lParam);
    }
    virtual CWnd* GetMainWnd();

    // ---- Overridables of a thread with a message loop
    virtual BOOL InitInstance();
    virtual int ExitInstance();
    // The message loop: pumps messages, running OnIdle while the queue is
    // empty, until WM_QUIT; returns ExitInstance's result.
    virtual int Run();
    virtual BOOL PreTranslateMessage(MSG* pMsg);
    virtual BOOL PumpMessage();
    // Idle work: lCount 0 updates the command state of the main window's
    // bars and menus (WM_IDLEUPDATECMDUI) and the frames' message text;
    // lCount 1 frees temporary objects. Returns TRUE while more idle work
    // is wanted.
    virtual BOOL OnIdle(LONG lCount);
    virtual BOOL IsIdleMessage(MSG* pMsg);
    // The idle heartbeat: a thread timer that wakes the loop every 250 ms so
    // that an idle pass picks up what other threads changed (a worker that
    // starts or ends a run) even when no message arrives. Off by default,
    // so an idle thread sleeps; call it on the thread's own thread (a call
    // from another thread is ignored). The loop stops it when it ends.
    void SetIdleHeartbeat(BOOL bOn);
    BOOL IsIdleHeartbeatOn() const { return m_nIdHeartbeat != 0; }
    virtual BOOL ProcessMessageFilter(int code, LPMSG lpMsg);
    virtual LRESULT ProcessWndProcException(void* e, const MSG* pMsg);
    // Deletes the object when m_bAutoDelete is set.
    virtual void Delete();

    DWORD m_nDisablePumpCount;
    POINT m_ptCursorLast;
    UINT m_nMsgLast;

private:
    UINT_PTR m_nIdHeartbeat;  // the heartbeat's thread timer, 0 while off
};

CWinThread* AFXAPI AfxBeginThread(AFX_THREADPROC pfnThreadProc, LPVOID pParam, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// A user-interface thread of a CWinThread-derived class.
CWinThread* AFXAPI AfxBeginThread(CRuntimeClass* pThreadClass, int nPriority = THREAD_PRIORITY_NORMAL,
                                  UINT nStackSize = 0, DWORD dwCreateFlags = 0,
                                  LPSECURITY_ATTRIBUTES lpSecurityAttrs = nullptr);
// Ends the calling library thread (deleting its object when bDelete and
// auto-delete are set).
void AFXAPI AfxEndThread(UINT nExitCode, BOOL bDelete = TRUE);
// The calling thread's object (the application on the main thread).
CWinThread* AFXAPI AfxGetThread();
BOOL AFXAPI AfxPumpMessage();
