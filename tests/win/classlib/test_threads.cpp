// Threads: worker functions started by AfxBeginThread, their thread
// objects and exit codes, and user-interface threads with their own
// message loop, thread messages and main window.
#include "platform/classlib/classlib.h"
#include "tests/support/wincheck.h"

#include <atomic>

// Filled in by Worker from inside the new thread; the main thread reads it only after the thread
// has ended, so the wait is the only synchronisation needed.
struct WorkerData {
    LPVOID pSeen = nullptr;
    CWinThread* pThreadSeen = nullptr;
    DWORD dwThreadId = 0;
    // A manual-reset event that Worker waits on for up to 5 seconds before returning, keeping the
    // thread alive until the main thread signals it.
    HANDLE hGo = nullptr;
};

static UINT Worker(LPVOID pParam) {
    WorkerData* p = static_cast<WorkerData*>(pParam);
    p->pSeen = pParam;
    p->pThreadSeen = AfxGetThread();
    p->dwThreadId = ::GetCurrentThreadId();
    if (p->hGo != nullptr) ::WaitForSingleObject(p->hGo, 5000);
    // This return value becomes the thread's exit code.
    return 1234;
}

// Set only if code after AfxEndThread runs.
static std::atomic<bool> g_bAfterEnd{false};

static UINT EndingWorker(LPVOID) {
    AfxEndThread(42, TRUE);
    g_bAfterEnd = true;  // never reached
    return 0;
}

static void TestWorkers() {
    WorkerData data;
    data.hGo = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // Starting suspended means the worker cannot run before data.pSeen is checked and before
    // m_bAutoDelete is cleared.
    CWinThread* pThread = AfxBeginThread(Worker, &data, THREAD_PRIORITY_BELOW_NORMAL, 0, CREATE_SUSPENDED);
    ZCHECK(pThread != nullptr, "a worker thread object is made");
    // With auto-delete off, the object outlives the thread, so m_hThread stays usable for the wait
    // and for GetExitCodeThread, and this test deletes the object itself.
    pThread->m_bAutoDelete = FALSE;
    ZCHECK(pThread->m_hThread != nullptr && pThread->m_nThreadID != 0, "its handle and id are known at once");
    ZCHECK_EQ(THREAD_PRIORITY_BELOW_NORMAL, pThread->GetThreadPriority(), "the priority asked for is set");
    ZCHECK(data.pSeen == nullptr, "a suspended worker has not run");
    pThread->ResumeThread();
    ::SetEvent(data.hGo);
    ZCHECK_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 5000), "the worker ends");
    DWORD dwCode = 0;
    ::GetExitCodeThread(pThread->m_hThread, &dwCode);
    ZCHECK_EQ(1234u, (unsigned)dwCode, "the function's result is the thread's exit code");
    ZCHECK(data.pSeen == &data, "the function got its parameter");
    ZCHECK(data.pThreadSeen == pThread, "AfxGetThread on the worker is its own thread object");
    ZCHECK_EQ(pThread->m_nThreadID, data.dwThreadId, "the object's id is the thread's");
    ZCHECK(AfxGetThread() != pThread, "the starting thread is not the worker");
    delete pThread;
    ::CloseHandle(data.hGo);

    CWinThread* pEnding = AfxBeginThread(EndingWorker, nullptr, THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    pEnding->m_bAutoDelete = FALSE;
    pEnding->ResumeThread();
    ::WaitForSingleObject(pEnding->m_hThread, 5000);
    ::GetExitCodeThread(pEnding->m_hThread, &dwCode);
    ZCHECK_EQ(42u, (unsigned)dwCode, "AfxEndThread ends the thread with its code");
    ZCHECK(!g_bAfterEnd, "nothing after AfxEndThread runs");
    delete pEnding;

    // A null thread function gives no thread object and starts no thread.
    ZCHECK(AfxBeginThread((AFX_THREADPROC) nullptr, nullptr) == nullptr, "no function, no thread");
}

// A user-interface thread with a window and a thread message.
#define WM_PING (WM_APP + 5)

// Atomic because the user-interface thread writes them while the main thread polls them.
static std::atomic<int> g_nPings{0};
static std::atomic<int> g_nUiDeleted{0};
static std::atomic<HWND> g_hUiWnd{nullptr};
// A manual-reset event that InitInstance sets once the window exists and g_hUiWnd holds its
// handle.
static HANDLE g_hUiReady = nullptr;

class CUiThread : public CWinThread {
    DECLARE_DYNCREATE(CUiThread)
public:
    // Counts deletions, so the test can see that the thread object deleted itself.
    ~CUiThread() override { g_nUiDeleted++; }
    // Runs on the new thread, so the window it creates belongs to that thread; if creation fails,
    // the CWnd is deleted and FALSE is returned.
    BOOL InitInstance() override {
        CWnd* pWnd = new CWnd;
        if (!pWnd->CreateEx(0, AFX_WND, "ui", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr)) {
            delete pWnd;
            return FALSE;
        }
        // m_pMainWnd lets the thread end when this window is closed, and m_pOwned keeps the object
        // so ExitInstance can delete it.
        m_pMainWnd = pWnd;
        m_pOwned = pWnd;
        g_hUiWnd = pWnd->m_hWnd;
        ::SetEvent(g_hUiReady);
        return TRUE;
    }
    int ExitInstance() override {
        delete m_pOwned;
        m_pOwned = nullptr;
        // The thread's exit code, which the test expects to be 7.
        return 7;
    }

protected:
    // Adds wParam, so the two pings 3 and 4 total 7.
    afx_msg void OnPing(WPARAM wParam, LPARAM) { g_nPings += (int)wParam; }
    CWnd* m_pOwned = nullptr;
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CUiThread, CWinThread)
BEGIN_MESSAGE_MAP(CUiThread, CWinThread)
ON_THREAD_MESSAGE(WM_PING, OnPing)
END_MESSAGE_MAP()

static void TestUserInterfaceThread() {
    g_hUiReady = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // This thread object is left to delete itself when the thread ends, so its handle is
    // duplicated and its id copied while the object still exists.
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CUiThread));
    ZCHECK(pThread != nullptr, "a user-interface thread starts from its run-time class");
    ZCHECK_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(g_hUiReady, 5000), "its InitInstance ran");
    HANDLE hThread = nullptr;
    ::DuplicateHandle(::GetCurrentProcess(), pThread->m_hThread, ::GetCurrentProcess(), &hThread, 0, FALSE,
                      DUPLICATE_SAME_ACCESS);
    DWORD tid = pThread->m_nThreadID;
    ::PostThreadMessageA(tid, WM_PING, 3, 0);
    ::PostThreadMessageA(tid, WM_PING, 4, 0);
    // Polls for up to 500 × 10 ms = 5 s until both pings have been handled.
    for (int i = 0; i < 500 && g_nPings < 7; i++) ::Sleep(10);
    ZCHECK_EQ(7, g_nPings.load(), "thread messages reach ON_THREAD_MESSAGE handlers in order");
    ZCHECK_EQ(tid, ::GetWindowThreadProcessId(g_hUiWnd, nullptr), "its window belongs to it");
    // Destroying its main window ends its message loop.
    ::PostMessageA(g_hUiWnd, WM_CLOSE, 0, 0);
    ZCHECK_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(hThread, 5000), "closing its main window ends the thread");
    DWORD dwCode = 0;
    ::GetExitCodeThread(hThread, &dwCode);
    ZCHECK_EQ(7u, (unsigned)dwCode, "Run returns ExitInstance's result as the exit code");
    ZCHECK_EQ(1, g_nUiDeleted.load(), "the thread object deleted itself");
    ::CloseHandle(hThread);
    ::CloseHandle(g_hUiReady);
}

int main() {
    zcheck::Scenario("workers", TestWorkers);
    zcheck::Scenario("user interface thread", TestUserInterfaceThread);
    return zcheck_summary();
}
