// Synchronisation objects: a recursive critical section, a counting
// semaphore, a mutex and an event, and the scoped CSingleLock over them.
#pragma once

#include <windows.h>

// The kernel objects among them own their handle here and close it when
// they go; a critical section has none.
class CSyncObject {
public:
    explicit CSyncObject(HANDLE hObject = nullptr) : m_hObject(hObject) {}
    virtual ~CSyncObject() {
        if (m_hObject) ::CloseHandle(m_hObject);
    }
    CSyncObject(const CSyncObject&) = delete;
    CSyncObject& operator=(const CSyncObject&) = delete;

    operator HANDLE() const { return m_hObject; }
    virtual BOOL Lock(DWORD dwTimeout = INFINITE) = 0;
    virtual BOOL Unlock() = 0;
    virtual BOOL Unlock(LONG /*lCount*/, LONG* /*lpPrevCount*/ = nullptr) { return Unlock(); }

    HANDLE m_hObject;
};

// A recursive lock over a Win32 critical section: the owning thread may
// take it again, and each Lock needs its Unlock.
class CCriticalSection : public CSyncObject {
public:
    CCriticalSection() { ::InitializeCriticalSection(&m_sect); }
    ~CCriticalSection() override { ::DeleteCriticalSection(&m_sect); }

    operator CRITICAL_SECTION*() { return &m_sect; }
    BOOL Lock() {
        ::EnterCriticalSection(&m_sect);
        return TRUE;
    }
    // With a finite timeout: FALSE when the lock did not come free in
    // that many milliseconds (0 tries once).
    BOOL Lock(DWORD dwTimeout) override;
    BOOL Unlock() override {
        ::LeaveCriticalSection(&m_sect);
        return TRUE;
    }

    CRITICAL_SECTION m_sect;
};

// A semaphore; unlike a critical section any thread may release it.
class CSemaphore : public CSyncObject {
public:
    explicit CSemaphore(LONG lInitialCount = 1, LONG lMaxCount = 1, LPCSTR pstrName = nullptr,
                        LPSECURITY_ATTRIBUTES lpsaAttributes = nullptr);

    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override { return Unlock(1, nullptr); }
    BOOL Unlock(LONG lCount, LONG* lprevCount = nullptr) override;
};

class CMutex : public CSyncObject {
public:
    explicit CMutex(BOOL bInitiallyOwn = FALSE, LPCSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);

    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override;
};

class CEvent : public CSyncObject {
public:
    explicit CEvent(BOOL bInitiallyOwn = FALSE, BOOL bManualReset = FALSE, LPCSTR lpszName = nullptr,
                    LPSECURITY_ATTRIBUTES lpsaAttribute = nullptr);

    BOOL SetEvent() { return ::SetEvent(m_hObject); }
    BOOL ResetEvent() { return ::ResetEvent(m_hObject); }
    BOOL PulseEvent() { return ::PulseEvent(m_hObject); }
    BOOL Lock(DWORD dwTimeout = INFINITE) override;
    BOOL Unlock() override { return TRUE; }
};

// Holds one sync object for a scope: the destructor releases it when this
// lock took it.
class CSingleLock {
public:
    explicit CSingleLock(CSyncObject* pObject, BOOL bInitialLock = FALSE);
    ~CSingleLock() { Unlock(); }
    CSingleLock(const CSingleLock&) = delete;
    CSingleLock& operator=(const CSingleLock&) = delete;

    BOOL Lock(DWORD dwTimeOut = INFINITE);
    BOOL Unlock();
    BOOL Unlock(LONG lCount, LONG* lPrevCount = nullptr);
    BOOL IsLocked() const { return m_bAcquired; }

protected:
    CSyncObject* m_pObject;
    BOOL m_bAcquired;
};
