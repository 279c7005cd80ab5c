// The idle heartbeat of a thread's message loop: off by default, so a loop
// with nothing to do sleeps (no timer message, no idle pass); switched on by
// the thread itself it wakes the loop about four times a second for an idle
// pass, and off again it stops; a call from another thread changes nothing;
// a queue that never empties (a window that repaints itself for ever) still
// gets its idle work; the loop stops the heartbeat when it ends.
#include "platform/classlib/classlib.h"
#include "tests/support/wincheck.h"
#include "tests/support/winui.h"

#include <atomic>
#include <functional>
#include <string>

namespace {

const UINT WM_SET_HEARTBEAT = WM_APP + 1;  // wParam: on or off
const UINT WM_SET_REPAINT = WM_APP + 2;    // wParam: repaint for ever or not
const UINT WM_MARK = WM_APP + 3;           // sets g_hMarked

std::atomic<int> g_nIdlePasses{0};  // OnIdle calls with count 0
std::atomic<int> g_nMessages{0};    // messages the loop took
std::atomic<int> g_nTimers{0};      // thread timer messages among them
std::atomic<int> g_nPaints{0};
std::atomic<bool> g_bRepaint{false};
std::atomic<int> g_nIdleAtMark{0};  // idle passes when WM_MARK was taken
HANDLE g_hReady = nullptr;
HANDLE g_hMarked = nullptr;

class CRepaintWnd : public CWnd {
protected:
    afx_msg void OnPaint() {
        PAINTSTRUCT ps;
        ::BeginPaint(m_hWnd, &ps);
        ::EndPaint(m_hWnd, &ps);
        ++g_nPaints;
        if (g_bRepaint) ::InvalidateRect(m_hWnd, nullptr, FALSE);
    }
    DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CRepaintWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

class CBeatThread : public CWinThread {
    DECLARE_DYNCREATE(CBeatThread)
public:
    BOOL InitInstance() override {
        m_wnd.CreateEx(0, AFX_WND, "beat", WS_POPUP, 0, 0, 60, 40, nullptr, nullptr);
        m_pMainWnd = &m_wnd;
        ::SetEvent(g_hReady);
        return TRUE;
    }
    int ExitInstance() override {
        m_pMainWnd = nullptr;
        m_wnd.DestroyWindow();
        return 0;
    }
    BOOL PreTranslateMessage(MSG* pMsg) override {
        ++g_nMessages;
        if (pMsg->message == WM_TIMER && pMsg->hwnd == nullptr) ++g_nTimers;
        if (pMsg->hwnd == nullptr && pMsg->message == WM_SET_HEARTBEAT) {
            SetIdleHeartbeat((BOOL)pMsg->wParam);
            return TRUE;
        }
        if (pMsg->hwnd == nullptr && pMsg->message == WM_MARK) {
            g_nIdleAtMark = g_nIdlePasses.load();
            ::SetEvent(g_hMarked);
            return TRUE;
        }
        if (pMsg->hwnd == nullptr && pMsg->message == WM_SET_REPAINT) {
            g_bRepaint = pMsg->wParam != 0;
            m_wnd.ShowWindow(g_bRepaint ? SW_SHOWNOACTIVATE : SW_HIDE);
            if (g_bRepaint) m_wnd.Invalidate(FALSE);
            return TRUE;
        }
        return CWinThread::PreTranslateMessage(pMsg);
    }
    BOOL OnIdle(LONG lCount) override {
        if (lCount == 0) ++g_nIdlePasses;
        return CWinThread::OnIdle(lCount);
    }
    CRepaintWnd m_wnd;
};
IMPLEMENT_DYNCREATE(CBeatThread, CWinThread)

struct Counts {
    int idle, messages, timers, paints;
};

Counts Now() { return {g_nIdlePasses.load(), g_nMessages.load(), g_nTimers.load(), g_nPaints.load()}; }

Counts Since(const Counts& a) {
    Counts b = Now();
    return {b.idle - a.idle, b.messages - a.messages, b.timers - a.timers, b.paints - a.paints};
}

std::string Figures(const Counts& c, DWORD ms) {
    return " (" + std::to_string(c.idle) + " idle passes, " + std::to_string(c.messages) + " messages, " +
           std::to_string(c.timers) + " timer messages, " + std::to_string(c.paints) + " paints in " +
           std::to_string(ms) + " ms)";
}

// What the loop does from now until enough of it has happened (at most
// 30 s); ms is set to the time it took.
Counts CountUntil(const std::function<bool(const Counts&)>& enough, DWORD* ms) {
    Counts a = Now();
    DWORD start = ::GetTickCount();
    winui::WaitFor([&] { return enough(Since(a)); }, 30000);
    *ms = ::GetTickCount() - start;
    return Since(a);
}

// The loop has finished what it was given: a mark posted behind it has been
// taken, and the idle pass after it has begun.
bool Settle(DWORD tid) {
    ::ResetEvent(g_hMarked);
    ::PostThreadMessageA(tid, WM_MARK, 0, 0);
    return ::WaitForSingleObject(g_hMarked, 20000) == WAIT_OBJECT_0 &&
           winui::WaitFor([] { return g_nIdlePasses.load() > g_nIdleAtMark.load(); }, 20000);
}

bool Same(const Counts& a, const Counts& b) {
    return a.idle == b.idle && a.messages == b.messages && a.timers == b.timers && a.paints == b.paints;
}

// The loop has gone to sleep: after it settled, nothing it counts changes
// for 300 ms (a message can bring two idle passes, the second right after
// the first).
bool Asleep(DWORD tid) {
    if (!Settle(tid)) return false;
    Counts last = Now();
    DWORD since = ::GetTickCount();
    return winui::WaitFor(
        [&] {
            Counts now = Now();
            if (!Same(now, last)) {
                last = now;
                since = ::GetTickCount();
            }
            return ::GetTickCount() - since >= 300;
        },
        20000);
}

// Nothing wakes the loop for 2 s once it has gone to sleep.
void CheckAsleep(DWORD tid, const std::string& when) {
    ZCHECK(Asleep(tid), "the loop goes to sleep " + when);
    Counts a = Now();
    ::Sleep(2000);
    Counts c = Since(a);
    ZCHECK(c.messages == 0 && c.idle == 0, "the idle loop does not wake " + when + Figures(c, 2000));
}

// Four beats come, each with an idle pass, and no faster than about every
// 250 ms; a loaded machine may make them later, never sooner.
void CheckBeating(DWORD tid, const std::string& when) {
    ZCHECK(Settle(tid), "the loop settles " + when);
    DWORD ms = 0;
    Counts c = CountUntil([](const Counts& n) { return n.timers >= 4 && n.idle >= 4; }, &ms);
    ZCHECK(c.timers >= 4, "the heartbeat wakes the loop with timer messages " + when + Figures(c, ms));
    ZCHECK(c.idle >= 4, "each beat brings an idle pass " + when + Figures(c, ms));
    // Four beats span at least three periods of 250 ms, less the timer's
    // slack: at most 12 in 2 s.
    ZCHECK(ms >= 500, "the heartbeat wakes the loop about every 250 ms, not more often " + when + Figures(c, ms));
}

}  // namespace

int main() {
    g_hReady = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    g_hMarked = ::CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CWinThread* pThread = AfxBeginThread(RUNTIME_CLASS(CBeatThread), THREAD_PRIORITY_NORMAL, 0, CREATE_SUSPENDED);
    ZCHECK(pThread != nullptr, "the thread starts");
    if (!pThread) return zcheck_summary();
    pThread->m_bAutoDelete = FALSE;
    pThread->ResumeThread();
    ZCHECK_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(g_hReady, 5000), "its InitInstance ran");
    const DWORD tid = pThread->m_nThreadID;
    auto post = [tid](UINT msg, WPARAM wParam) { ::PostThreadMessageA(tid, msg, wParam, 0); };

    zcheck::Scenario("off by default", [&] {
        ZCHECK(!pThread->IsIdleHeartbeatOn(), "the heartbeat is off by default");
        CheckAsleep(tid, "by default");
    });

    zcheck::Scenario("another thread cannot switch it on", [&] {
        pThread->SetIdleHeartbeat(TRUE);
        ZCHECK(!pThread->IsIdleHeartbeatOn(), "another thread cannot switch the heartbeat on");
        CheckAsleep(tid, "after another thread tried to switch it on");
    });

    zcheck::Scenario("switched on and off by the thread", [&] {
        post(WM_SET_HEARTBEAT, TRUE);
        CheckBeating(tid, "once the thread switched it on");
        ZCHECK(pThread->IsIdleHeartbeatOn(), "and it says so");

        post(WM_SET_HEARTBEAT, FALSE);
        CheckAsleep(tid, "once the thread switched it off again");
    });

    // A window that repaints itself for ever: the queue never empties.
    zcheck::Scenario("a queue that never empties", [&] {
        for (BOOL bOn : {TRUE, FALSE}) {
            std::string with = bOn ? " with the heartbeat on" : " with the heartbeat off";
            post(WM_SET_HEARTBEAT, bOn);
            post(WM_SET_REPAINT, TRUE);
            ZCHECK(Settle(tid), "the loop takes its messages between the paints" + with);
            DWORD ms = 0;
            Counts c = CountUntil([](const Counts& n) { return n.paints > 50 && n.idle >= 4; }, &ms);
            ZCHECK(c.paints > 50, "the window repaints all the time" + with + Figures(c, ms));
            ZCHECK(c.idle >= 4, "idle work still happens while the queue never empties" + with + Figures(c, ms));
            post(WM_SET_REPAINT, FALSE);
        }
    });

    // The loop ends with the heartbeat on: it is stopped with the loop.
    post(WM_SET_HEARTBEAT, TRUE);
    ZCHECK(winui::WaitFor([pThread] { return pThread->IsIdleHeartbeatOn() != FALSE; }, 20000),
           "the thread switches the heartbeat on before its loop ends");
    post(WM_QUIT, 0);
    ZCHECK_EQ((DWORD)WAIT_OBJECT_0, ::WaitForSingleObject(pThread->m_hThread, 5000), "the loop ends on WM_QUIT");
    ZCHECK(!pThread->IsIdleHeartbeatOn(), "the heartbeat stops with the loop");
    delete pThread;
    ::CloseHandle(g_hReady);
    ::CloseHandle(g_hMarked);
    return zcheck_summary();
}
