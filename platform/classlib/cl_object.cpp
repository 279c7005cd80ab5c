// Run-time classes, dynamic creation and the archive.
#include "cl_object.h"

#include <cstdio>
#include <cstring>
#include <new>

// CObject's own record: schema 0xFFFF makes IsSerializable return FALSE, the null creation
// function makes CreateObject return nullptr, and the null base pointer is where every
// IsDerivedFrom walk ends.
CRuntimeClass CObject::classCObject = {"CObject", sizeof(CObject), 0xFFFF, nullptr, nullptr, nullptr};

CDumpContext afxDump;

namespace {
// Head of the chain of classes registered for FromName. Constant-initialised,
// so registrations made by other units' static initialisers always find it.
CRuntimeClass* g_pFirstClass = nullptr;
}  // namespace

// The report is all it does; it returns, so execution goes on past the failed check, and the flush
// gets the line out before a crash that may follow.
void AFXAPI AfxAssertFailedLine(const char* lpszFileName, int nLine) {
    std::fprintf(stderr, "classlib: assertion failed at %s:%d\n", lpszFileName, nLine);
    std::fflush(stderr);
}

CObject* CRuntimeClass::CreateObject() {
    if (m_pfnCreateObject == nullptr) return nullptr;
    return (*m_pfnCreateObject)();
}

// The walk starts at this record, so a class counts as derived from itself; records are matched by
// address, not by name.
BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    for (const CRuntimeClass* p = this; p != nullptr; p = p->m_pBaseClass) {
        if (p == pBaseClass) return TRUE;
    }
    return FALSE;
}

// A linear, case-sensitive search of the chain; as registration pushes onto the head, the class
// registered last is found first.
CRuntimeClass* PASCAL CRuntimeClass::FromName(LPCSTR lpszClassName) {
    if (lpszClassName == nullptr) return nullptr;
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass) {
        if (std::strcmp(p->m_lpszClassName, lpszClassName) == 0) return p;
    }
    return nullptr;
}

CObject* PASCAL CRuntimeClass::CreateObject(LPCSTR lpszClassName) {
    CRuntimeClass* p = FromName(lpszClassName);
    return p ? p->CreateObject() : nullptr;
}

// A record already in the chain is skipped: pushing it again would point its m_pNextClass back
// into the chain and make it loop.
AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* pNewClass) {
    for (CRuntimeClass* p = g_pFirstClass; p != nullptr; p = p->m_pNextClass) {
        if (p == pNewClass) return;
    }
    pNewClass->m_pNextClass = g_pFirstClass;
    g_pFirstClass = pNewClass;
}

// Classes using IMPLEMENT_RUNTIMECLASS override this, so IsKindOf, IsSerializable and Dump see the
// object's dynamic class.
CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const { return GetRuntimeClass()->IsDerivedFrom(pClass); }

BOOL CObject::IsSerializable() const { return GetRuntimeClass()->m_wSchema != 0xFFFF; }

void CObject::Serialize(CArchive&) {}

void CObject::Dump(CDumpContext& dc) const {
    dc << "a " << GetRuntimeClass()->m_lpszClassName << " at " << (const void*)this << "\n";
}

// A null object and an object of another class both give nullptr.
CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject) {
    if (pObject != nullptr && pObject->IsKindOf(pClass)) return pObject;
    return nullptr;
}

// A failed read and end of file both return 0; a short read returns fewer than nMax bytes.
UINT CArchive::Read(void* lpBuf, UINT nMax) {
    DWORD nRead = 0;
    if (m_hFile == nullptr || m_hFile == INVALID_HANDLE_VALUE || !::ReadFile(m_hFile, lpBuf, nMax, &nRead, nullptr))
        return 0;
    return nRead;
}

// Failures and short writes are not reported to the caller.
void CArchive::Write(const void* lpBuf, UINT nMax) {
    DWORD nWritten = 0;
    if (m_hFile != nullptr && m_hFile != INVALID_HANDLE_VALUE) ::WriteFile(m_hFile, lpBuf, nMax, &nWritten, nullptr);
}

CDumpContext& CDumpContext::operator<<(const char* psz) {
    std::fputs(psz ? psz : "(null)", stderr);
    return *this;
}

CDumpContext& CDumpContext::operator<<(int n) {
    std::fprintf(stderr, "%d", n);
    return *this;
}

CDumpContext& CDumpContext::operator<<(const void* p) {
    std::fprintf(stderr, "%p", p);
    return *this;
}
