// The view's frame lock: a recursive critical section in which the window
// thread goes ahead of the worker, and the scoped hold through which both
// take it.
//
// Wine's critical sections are not fair: a worker that leaves the lock and
// takes it again at once wins it round after round, while the window thread
// waits to paint, pause or stop. So a window-thread take announces itself
// before it waits (Lock), and the worker, before each of its takes
// (LockAfterWindow), lets every announced take go first. The window thread
// therefore waits at most for the read or the frame step in progress.
#pragma once

#include "classlib.h"

#include <atomic>

class CFrameLock : public CCriticalSection {
public:
    // The window thread's take: announced, so that the worker waits for it.
    BOOL Lock() { return Lock(INFINITE); }
    BOOL Lock(DWORD dwTimeout) override {
        m_nWindowTakes.fetch_add(1);
        BOOL bTaken = CCriticalSection::Lock(dwTimeout);
        m_nWindowTakes.fetch_sub(1);
        return bTaken;
    }
    // The worker's take: first every announced window-thread take has its
    // turn. (A take announced a moment after this test may wait for one
    // step of the worker; never for more.)
    BOOL LockAfterWindow() {
        while (m_nWindowTakes.load() > 0) ::Sleep(1);
        return CCriticalSection::Lock();
    }

private:
    // Window-thread takes that have been announced and not yet got the lock.
    std::atomic<int> m_nWindowTakes{0};
};

// Holds the frame lock for a scope: taken at construction (by the window
// thread, or by the worker after the window thread's announced takes),
// released at the end of the scope or by Release.
class CFrameHold {
public:
    enum Taker { ByWindow, ByWorker };
    explicit CFrameHold(CFrameLock& lock, Taker taker = ByWindow) : m_lock(lock), m_bHeld(TRUE) {
        if (taker == ByWorker)
            m_lock.LockAfterWindow();
        else
            m_lock.Lock();
    }
    ~CFrameHold() { Release(); }
    void Release() {
        if (m_bHeld) {
            m_bHeld = FALSE;
            m_lock.Unlock();
        }
    }
    CFrameHold(const CFrameHold&) = delete;
    CFrameHold& operator=(const CFrameHold&) = delete;

private:
    CFrameLock& m_lock;
    BOOL m_bHeld;
};
