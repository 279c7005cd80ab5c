// The recursive critical section, the semaphore that another thread may
// release, and the scoped lock, exercised across real threads.
#include "platform/classlib/cl_sync.h"

#include "tests/support/wincheck.h"

namespace {

// Shared by the main thread and the probing thread; the two events pass control back and forth, so
// each attempt happens while the lock is in a known state.
struct Probe {
    CCriticalSection* cs;
    HANDLE tried;     // set after each attempt
    HANDLE tryAgain;  // set by the main thread to ask for the next attempt
    // The result of Lock(0) for each attempt; it stays -1 if an attempt never ran, so a timed-out
    // wait makes the check fail and does not pass by chance.
    LONG result[3];
};

// Three times over: waits for tryAgain, tries the lock without waiting, at once releases any hold
// it got so the main thread is not blocked, and then signals tried.
DWORD WINAPI tryThreeTimes(LPVOID p) {
    Probe* probe = static_cast<Probe*>(p);
    for (int i = 0; i < 3; ++i) {
        WaitForSingleObject(probe->tryAgain, INFINITE);
        // A timeout of 0 turns Lock into a try that returns at once, whether or not the lock is
        // free.
        BOOL got = probe->cs->Lock(0);
        probe->result[i] = got;
        if (got) probe->cs->Unlock();
        SetEvent(probe->tried);
    }
    return 0;
}

// The main thread takes the lock twice and then releases it one Unlock at a time, with a probe
// after each step; the probe results 0, 0, 1 show that the section counts nested holds.
void recursiveAcrossThreads() {
    CCriticalSection cs;
    Probe probe = {
        &cs, CreateEventA(nullptr, FALSE, FALSE, nullptr), CreateEventA(nullptr, FALSE, FALSE, nullptr), {-1, -1, -1}};
    ZCHECK(cs.Lock(), "the first Lock succeeds");
    ZCHECK(cs.Lock(), "the owner takes the lock again without blocking");
    HANDLE t = CreateThread(nullptr, 0, tryThreeTimes, &probe, 0, nullptr);

    SetEvent(probe.tryAgain);
    // The 5-second limit keeps a broken lock from hanging the test; the result then stays -1 and
    // the check fails.
    WaitForSingleObject(probe.tried, 5000);
    ZCHECK_EQ(0, (int)probe.result[0], "another thread cannot take a lock held twice");

    cs.Unlock();
    SetEvent(probe.tryAgain);
    WaitForSingleObject(probe.tried, 5000);
    ZCHECK_EQ(0, (int)probe.result[1], "one Unlock of two Locks keeps it held");

    cs.Unlock();
    SetEvent(probe.tryAgain);
    WaitForSingleObject(probe.tried, 5000);
    ZCHECK_EQ(1, (int)probe.result[2], "after the last Unlock another thread takes it");

    ZCHECK_EQ((DWORD)WAIT_OBJECT_0, WaitForSingleObject(t, 5000), "the probing thread ends");
    CloseHandle(t);
    CloseHandle(probe.tried);
    CloseHandle(probe.tryAgain);
}

DWORD WINAPI holdBriefly(LPVOID p) {
    auto* cs = static_cast<CCriticalSection*>(p);
    cs->Lock();
    // The hold lasts 300 ms, long enough for the main thread to time a wait that fails against it.
    Sleep(300);
    cs->Unlock();
    return 0;
}

void timedLock() {
    CCriticalSection cs;
    HANDLE t = CreateThread(nullptr, 0, holdBriefly, &cs, 0, nullptr);
    // Spins until a try fails, that is until the worker owns the lock; without this the 50 ms wait
    // could succeed before the worker has even started.
    while (cs.Lock(0)) {  // wait until the other thread holds it
        cs.Unlock();
        Sleep(1);
    }
    DWORD start = GetTickCount();
    ZCHECK(!cs.Lock(50), "a short timeout gives up while the lock is held");
    // The unsigned subtraction stays correct across a tick-count wrap, and 40 rather than 50
    // allows for the coarse resolution of GetTickCount.
    ZCHECK(GetTickCount() - start >= 40, "after waiting about that long");
    ZCHECK(cs.Lock(5000), "a long timeout gets the lock once it is released");
    cs.Unlock();
    WaitForSingleObject(t, 5000);
    CloseHandle(t);
}

struct Counter {
    CCriticalSection cs;
    long value = 0;
};

DWORD WINAPI addMany(LPVOID p) {
    Counter* c = static_cast<Counter*>(p);
    // Four threads of 20000 increments each: 80000 expected.
    for (int i = 0; i < 20000; ++i) {
        CSingleLock outer(&c->cs, TRUE);
        // A second scoped lock on the same section and the same thread must get in and not
        // deadlock, and both destructors must release their holds.
        CSingleLock inner(&c->cs, TRUE);  // nested hold on the same thread
        long v = c->value;
        // Yielding between the read and the write gives other threads a chance to run inside the
        // critical region; an increment would be lost if they could enter it.
        if ((i & 1023) == 0) Sleep(0);
        c->value = v + 1;
    }
    return 0;
}

void exclusionUnderContention() {
    Counter c;
    HANDLE t[4];
    for (auto& h : t) h = CreateThread(nullptr, 0, addMany, &c, 0, nullptr);
    ZCHECK_EQ((DWORD)WAIT_OBJECT_0, WaitForMultipleObjects(4, t, TRUE, 30000), "the four threads finish");
    for (auto& h : t) CloseHandle(h);
    ZCHECK_EQ(80000L, c.value, "no increment is lost under nested scoped locks");
    // Once every thread has ended, a successful try from the main thread shows that no hold was
    // left behind.
    ZCHECK(c.cs.Lock(0), "every scoped lock released its hold");
    c.cs.Unlock();
}

DWORD WINAPI holdSemaphore(LPVOID p) {
    // Waits with no timeout, then ends without calling Unlock.
    static_cast<CSemaphore*>(p)->Lock();
    return 0;  // ends while holding it
}

void semaphoreReleasedByAnotherThread() {
    CSemaphore sem;  // one holder at a time
    HANDLE t = CreateThread(nullptr, 0, holdSemaphore, &sem, 0, nullptr);
    WaitForSingleObject(t, 5000);
    CloseHandle(t);
    // The hold outlives the thread that took it, and a different thread may release it.
    ZCHECK(!sem.Lock(0), "a semaphore held by an ended thread stays taken");
    ZCHECK(sem.Unlock(), "another thread may release it");
    ZCHECK(sem.Lock(0), "and then take it");
    ZCHECK(sem.Unlock(), "and release it again");
    // The default semaphore allows one holder, so a release while it is already free fails.
    ZCHECK(!sem.Unlock(), "releasing beyond its count fails");
}

struct TryArgs {
    CCriticalSection* cs;
    BOOL got;
};

DWORD WINAPI tryOnce(LPVOID p) {
    TryArgs* a = static_cast<TryArgs*>(p);
    a->got = a->cs->Lock(0);
    if (a->got) a->cs->Unlock();
    return 0;
}

void singleLockScopes() {
    CCriticalSection cs;
    {
        CSingleLock lock(&cs);
        ZCHECK(!lock.IsLocked(), "a scoped lock made without locking holds nothing");
        ZCHECK(lock.Lock(), "Lock takes it");
        ZCHECK(lock.IsLocked(), "and IsLocked says so");
        // The scoped lock keeps track of its own state: a second Lock succeeds but adds no hold,
        // so one Unlock frees it and IsLocked turns false.
        ZCHECK(lock.Lock(), "a second Lock of the same scoped lock does not take it twice");
        ZCHECK(lock.Unlock(), "Unlock releases");
        ZCHECK(!lock.IsLocked(), "and IsLocked follows");
        // Taken again so that the destructor at the closing brace has a hold to release.
        lock.Lock();
    }
    // The destructor released the hold: another thread can take it now.
    TryArgs args = {&cs, FALSE};
    // The probe must run on another thread: the section is recursive, so a try on this thread
    // would succeed even if a hold remained.
    HANDLE t = CreateThread(nullptr, 0, tryOnce, &args, 0, nullptr);
    WaitForSingleObject(t, 5000);
    CloseHandle(t);
    ZCHECK(args.got, "a scoped lock releases its hold when it goes out of scope");
}

}  // namespace

int main() {
    zcheck::Scenario("recursive across threads", recursiveAcrossThreads);
    zcheck::Scenario("timed lock", timedLock);
    zcheck::Scenario("exclusion under contention", exclusionUnderContention);
    zcheck::Scenario("semaphore released by another thread", semaphoreReleasedByAnotherThread);
    zcheck::Scenario("single lock scopes", singleLockScopes);
    return zcheck_summary();
}
