// What the view shares with its runs' workers, with a lifetime of its own.
//
// An ended worker may still be inside the engine when the view goes (the
// main window's close does not wait for it), so the locks, events and
// counters that such a worker still touches live here rather than in the
// view: the view and every worker hold a reference, and the last one to let
// go frees them. An ended worker touches nothing else of the view: it finds
// its run ended (dwRunWorkerId) at its next take of the frame lock and
// returns.
#pragma once

#include "classlib.h"

#include <atomic>
#include <memory>

#include "app/view/FrameLock.h"

struct CRunShared {
    CRunShared()
        : csRun(1, 1),
          hRunGo(::CreateEventA(nullptr, FALSE, FALSE, nullptr)),
          hFramePainted(::CreateEventA(nullptr, FALSE, FALSE, nullptr)) {}
    ~CRunShared() {
        if (hRunGo) ::CloseHandle(hRunGo);
        if (hFramePainted) ::CloseHandle(hFramePainted);
    }
    CRunShared(const CRunShared&) = delete;
    CRunShared& operator=(const CRunShared&) = delete;

    // The run lock: held by a worker for its whole run. A binary semaphore,
    // so that the window thread can free it from the hold of a worker that
    // it ends.
    CSemaphore csRun;
    // The frame lock (recursive, the window thread first).
    CFrameLock csFrame;
    // Thread id of the worker that owns the current run; 0 once the run has
    // been ended from the window thread. Written under the frame lock.
    std::atomic<DWORD> dwRunWorkerId{0};
    // Thread id of the worker whose set-up the window thread has answered.
    std::atomic<DWORD> dwGoWorkerId{0};
    // Thread id of the worker whose hold the run lock is; 0 when nobody's
    // hold is recorded. Whoever clears it frees the run lock.
    std::atomic<LONG> nRunLockOwner{0};
    // Set when the window thread gives a worker its go or ends a run
    // (auto-reset).
    HANDLE hRunGo;
    // Set by painting once it has drawn (auto-reset).
    HANDLE hFramePainted;
    // Repaints the worker has asked for, and how many painting has answered.
    std::atomic<LONG> nPaintsAsked{0};
    std::atomic<LONG> nPaintsDone{0};

    // Frees the run lock when it is the hold of the worker with this thread
    // id; TRUE when it was.
    BOOL FreeRunLockOf(LONG nThreadId) {
        LONG expected = nThreadId;
        if (!nRunLockOwner.compare_exchange_strong(expected, 0)) return FALSE;
        csRun.Unlock();
        return TRUE;
    }
};
