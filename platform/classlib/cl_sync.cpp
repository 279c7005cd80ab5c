// Synchronisation objects over Win32 kernel objects.
#include "cl_sync.h"

// INFINITE blocks in EnterCriticalSection; any other timeout polls TryEnterCriticalSection about
// once a millisecond.
BOOL CCriticalSection::Lock(DWORD dwTimeout) {
    if (dwTimeout == INFINITE) {
        ::EnterCriticalSection(&m_sect);
        return TRUE;
    }
    // A critical section has no timed wait: poll until the time is up.
    DWORD start = ::GetTickCount();
    for (;;) {
        if (::TryEnterCriticalSection(&m_sect)) return TRUE;
        // The unsigned subtraction stays correct when GetTickCount wraps; with dwTimeout 0 the
        // first failed try returns FALSE, since 0 >= 0.
        if (::GetTickCount() - start >= dwTimeout) return FALSE;
        ::Sleep(1);
    }
}

CSemaphore::CSemaphore(LONG lInitialCount, LONG lMaxCount, LPCSTR pstrName, LPSECURITY_ATTRIBUTES lpsaAttributes)
    : CSyncObject(::CreateSemaphoreA(lpsaAttributes, lInitialCount, lMaxCount, pstrName)) {}

BOOL CSemaphore::Lock(DWORD dwTimeout) { return ::WaitForSingleObject(m_hObject, dwTimeout) == WAIT_OBJECT_0; }

BOOL CSemaphore::Unlock(LONG lCount, LONG* lprevCount) { return ::ReleaseSemaphore(m_hObject, lCount, lprevCount); }

CMutex::CMutex(BOOL bInitiallyOwn, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(::CreateMutexA(lpsaAttribute, bInitiallyOwn, lpszName)) {}

BOOL CMutex::Lock(DWORD dwTimeout) {
    DWORD r = ::WaitForSingleObject(m_hObject, dwTimeout);
    // An abandoned mutex is still owned by the waiter after the wait, so it counts as acquired.
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

BOOL CMutex::Unlock() { return ::ReleaseMutex(m_hObject); }

CEvent::CEvent(BOOL bInitiallyOwn, BOOL bManualReset, LPCSTR lpszName, LPSECURITY_ATTRIBUTES lpsaAttribute)
    : CSyncObject(::CreateEventA(lpsaAttribute, bManualReset, bInitiallyOwn, lpszName)) {}

BOOL CEvent::Lock(DWORD dwTimeout) { return ::WaitForSingleObject(m_hObject, dwTimeout) == WAIT_OBJECT_0; }

CSingleLock::CSingleLock(CSyncObject* pObject, BOOL bInitialLock) : m_pObject(pObject), m_bAcquired(FALSE) {
    if (bInitialLock) Lock();
}

// A second Lock while held returns TRUE without locking again, so one CSingleLock holds its object
// at most once; a null object gives FALSE.
BOOL CSingleLock::Lock(DWORD dwTimeOut) {
    if (!m_pObject || m_bAcquired) return m_bAcquired;
    m_bAcquired = m_pObject->Lock(dwTimeOut);
    return m_bAcquired;
}

BOOL CSingleLock::Unlock() {
    // When the release fails m_bAcquired stays TRUE, so the destructor tries again; the result is
    // TRUE once the object is no longer held.
    if (m_pObject && m_bAcquired) m_bAcquired = !m_pObject->Unlock();
    return !m_bAcquired;
}

BOOL CSingleLock::Unlock(LONG lCount, LONG* lPrevCount) {
    if (m_pObject && m_bAcquired) m_bAcquired = !m_pObject->Unlock(lCount, lPrevCount);
    return !m_bAcquired;
}
