// The root of the class library: CObject with run-time class information
// (CRuntimeClass, RUNTIME_CLASS, IsKindOf), dynamic creation by class
// (DECLARE_DYNCREATE / IMPLEMENT_DYNCREATE, CRuntimeClass::CreateObject,
// CRuntimeClass::FromName) and the serialisation archive the documents use.
//
//   class CMyDoc : public CDocument { DECLARE_DYNCREATE(CMyDoc) ... };
//   IMPLEMENT_DYNCREATE(CMyDoc, CDocument)
//   CObject* p = RUNTIME_CLASS(CMyDoc)->CreateObject();
#pragma once

#include <windows.h>
#include <cstddef>

#include "cl_types.h"

class CObject;
class CArchive;
class CDumpContext;

#ifndef PASCAL
#define PASCAL __stdcall
#endif
#ifndef AFXAPI
#define AFXAPI
#endif
#ifndef afx_msg
#define afx_msg
#endif

// Diagnostics: checks are kept in every build; a failed ASSERT reports the
// place on standard error and goes on.
void AFXAPI AfxAssertFailedLine(const char* lpszFileName, int nLine);
#ifndef ASSERT
#define ASSERT(f) ((void)((f) || (AfxAssertFailedLine(__FILE__, __LINE__), 0)))
#endif
#ifndef VERIFY
#define VERIFY(f) ASSERT(f)
#endif
#ifndef ASSERT_VALID
#define ASSERT_VALID(p) ((void)0)
#endif
#ifndef ASSERT_KINDOF
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#endif
#ifndef TRACE
#define TRACE(...) ((void)0)
#endif
#ifndef UNUSED_ALWAYS
#define UNUSED_ALWAYS(x) ((void)(x))
#endif
#ifndef UNUSED
#define UNUSED(x) ((void)(x))
#endif

// The class record of a run-time class. Records are constant-initialised
// static objects, so they exist before any constructor of a global runs.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                         // 0xFFFF: not serialisable
    CObject*(PASCAL* m_pfnCreateObject)();  // nullptr: not dynamically creatable
    CRuntimeClass* m_pBaseClass;
    CRuntimeClass* m_pNextClass;  // chain of registered classes

    // A new object of this class, or nullptr when the class is not creatable
    // or memory is short.
    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    // The registered class of that name (classes of IMPLEMENT_DYNCREATE and
    // IMPLEMENT_SERIAL register themselves at start-up), or nullptr.
    static CRuntimeClass* PASCAL FromName(LPCSTR lpszClassName);
    static CObject* PASCAL CreateObject(LPCSTR lpszClassName);
};

// Registers a class record for FromName; one static instance per
// dynamically creatable class.
struct AFX_CLASSINIT {
    explicit AFX_CLASSINIT(CRuntimeClass* pNewClass);
};

class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() {}

    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;

    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const {}
    virtual void Dump(CDumpContext& dc) const;

    static CRuntimeClass classCObject;

protected:
    CObject() {}

private:
    CObject(const CObject&) = delete;
    CObject& operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

#define DECLARE_DYNAMIC(class_name)         \
public:                                     \
    static CRuntimeClass class##class_name; \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* PASCAL CreateObject();

#define DECLARE_SERIAL(class_name) DECLARE_DYNCREATE(class_name)

#define IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                              \
    CRuntimeClass class_name::class##class_name = {#class_name, sizeof(class class_name),       wSchema,  \
                                                   pfnNew,      RUNTIME_CLASS(base_class_name), nullptr}; \
    CRuntimeClass* class_name::GetRuntimeClass() const { return RUNTIME_CLASS(class_name); }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

#define IMPLEMENT_DYNCREATE(class_name, base_class_name)                                  \
    CObject* PASCAL class_name::CreateObject() { return new (std::nothrow) class_name; }  \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject) \
    static AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                             \
    CObject* PASCAL class_name::CreateObject() { return new (std::nothrow) class_name; }   \
    IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    static AFX_CLASSINIT _init_##class_name(RUNTIME_CLASS(class_name));

// Checked casts along run-time classes: nullptr (DYNAMIC_DOWNCAST) when the
// object is not of that class.
CObject* AFXAPI AfxDynamicDownCast(CRuntimeClass* pClass, CObject* pObject);
#define DYNAMIC_DOWNCAST(class_name, object) \
    (static_cast<class_name*>(AfxDynamicDownCast(RUNTIME_CLASS(class_name), (object))))
#define STATIC_DOWNCAST(class_name, object) (static_cast<class_name*>(object))

// A serialisation archive over an open file handle. The documents of this
// library read and write through it; it does not own the handle.
class CArchive {
public:
    enum Mode { store = 0, load = 1 };
    CArchive(HANDLE hFile, UINT nMode) : m_hFile(hFile), m_nMode(nMode) {}
    BOOL IsLoading() const { return (m_nMode & load) != 0; }
    BOOL IsStoring() const { return (m_nMode & load) == 0; }
    HANDLE GetFile() const { return m_hFile; }
    // Raw transfers; Read returns the byte count actually read.
    UINT Read(void* lpBuf, UINT nMax);
    void Write(const void* lpBuf, UINT nMax);
    void Flush() {}
    void Close() {}

    CObject* m_pDocument = nullptr;

private:
    HANDLE m_hFile;
    UINT m_nMode;
};

// A sink for object dumps (debug output).
class CDumpContext {
public:
    CDumpContext& operator<<(const char* psz);
    CDumpContext& operator<<(int n);
    CDumpContext& operator<<(const void* p);
};
extern CDumpContext afxDump;
