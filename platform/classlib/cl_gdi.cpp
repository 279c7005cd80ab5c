// GDI wrappers: handle maps, selection, fills and the window contexts.
#include "cl_gdi.h"

#include <cstdlib>
#include <unordered_map>

#include "classlib.h"

namespace {

// Process-wide lock for the permanent maps (wrappers this library created
// and attached); the temporary maps are per thread and need none.
CRITICAL_SECTION& mapLock() {
    // The function-local static is initialised once, on first use, which C++ makes thread-safe;
    // the critical section is then shared by all threads.
    static struct Holder {
        CRITICAL_SECTION cs;
        Holder() { ::InitializeCriticalSection(&cs); }
    } holder;
    return holder.cs;
}

struct MapGuard {
    MapGuard() { ::EnterCriticalSection(&mapLock()); }
    ~MapGuard() { ::LeaveCriticalSection(&mapLock()); }
};

std::unordered_map<HGDIOBJ, CGdiObject*>& permanentObjects() {
    static std::unordered_map<HGDIOBJ, CGdiObject*> m;
    return m;
}

std::unordered_map<HDC, CDC*>& permanentDCs() {
    static std::unordered_map<HDC, CDC*> m;
    return m;
}

// What a wrapper's handle members are cleared with before a temporary
// wrapper is deleted, so that its destructor leaves the handle alone.
void forgetHandle(CGdiObject* p) { p->m_hObject = nullptr; }
void forgetHandle(CDC* p) { p->m_hDC = p->m_hAttribDC = nullptr; }

template <class H, class T>
void clearTemps(std::unordered_map<H, T*>& m) {
    // Each temporary wrapper has its handle cleared before it is deleted, so only the wrapper
    // object is freed.
    for (auto& kv : m) {
        forgetHandle(kv.second);
        delete kv.second;
    }
    m.clear();
}

// Temporary wrappers of one thread; deleted (without touching the handles)
// by DeleteTempMap or when the thread ends.
struct TempObjects {
    std::unordered_map<HGDIOBJ, CGdiObject*> objects;
    std::unordered_map<HDC, CDC*> dcs;
    ~TempObjects() {
        clearTemps(objects);
        clearTemps(dcs);
    }
};

// Each thread gets its own maps; they are destroyed when the thread exits, which deletes any
// wrappers still in them.
TempObjects& temps() {
    static thread_local TempObjects t;
    return t;
}

CGdiObject* newWrapperFor(HGDIOBJ h) {
    // Pens and extended pens both get CPen; an object of any other type gets a plain CGdiObject.
    switch (::GetObjectType(h)) {
        case OBJ_PEN:
        case OBJ_EXTPEN:
            return new CPen;
        case OBJ_BRUSH:
            return new CBrush;
        case OBJ_FONT:
            return new CFont;
        case OBJ_BITMAP:
            return new CBitmap;
        case OBJ_REGION:
            return new CRgn;
        default:
            return new CGdiObject;
    }
}

// A null window gives a null HWND.
HWND hwndOf(CWnd* pWnd) { return pWnd ? pWnd->GetSafeHwnd() : nullptr; }

template <class H, class T>
void addPermanent(std::unordered_map<H, T*>& m, H h, T* p) {
    MapGuard g;
    // A second Attach of the same handle replaces the earlier wrapper in the map.
    m[h] = p;
}

// Drops the entry of h only while it is still p's (another wrapper may
// have attached the same handle since).
template <class H, class T>
void removePermanent(std::unordered_map<H, T*>& m, H h, T* p) {
    if (!h) return;
    MapGuard g;
    auto it = m.find(h);
    if (it != m.end() && it->second == p) m.erase(it);
}

// The wrapper of h: the permanent one if there is one, else this thread's
// temporary one, made by makeWrapper(h) on first use.
template <class H, class T, class Make>
T* wrapperOf(std::unordered_map<H, T*>& permanent, std::unordered_map<H, T*>& temporary, H h, Make makeWrapper) {
    // A null handle never gets a wrapper.
    if (!h) return nullptr;
    {
        MapGuard g;
        auto it = permanent.find(h);
        if (it != permanent.end()) return it->second;
    }
    auto it = temporary.find(h);
    if (it != temporary.end()) return it->second;
    // The wrapper is made outside the lock, since the temporary map belongs to this thread only.
    T* p = makeWrapper(h);
    temporary[h] = p;
    return p;
}

// Selects an object into a DC and returns the wrapper of the one it
// replaced, of the same kind.
template <class T>
T* selectInto(HDC hDC, T* pObject) {
    // The result may be a temporary wrapper, valid only until DeleteTempMap runs on this thread.
    return static_cast<T*>(CGdiObject::FromHandle(::SelectObject(hDC, pObject->GetSafeHandle())));
}

template <class T>
T* currentOf(HDC hDC, UINT uObjectType) {
    return static_cast<T*>(CGdiObject::FromHandle(::GetCurrentObject(hDC, uObjectType)));
}

}  // namespace

// ---------------------------------------------------------------- objects

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
    // A null handle, such as a failed create call passed straight in, returns FALSE and keeps the
    // current handle.
    if (!hObject) return FALSE;
    // Any handle this object already owns is deleted before the new one is attached.
    DeleteObject();
    m_hObject = hObject;
    addPermanent(permanentObjects(), hObject, this);
    return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
    HGDIOBJ h = m_hObject;
    // The map entry is dropped, and the handle is returned without being deleted.
    removePermanent(permanentObjects(), h, this);
    m_hObject = nullptr;
    return h;
}

BOOL CGdiObject::DeleteObject() {
    if (!m_hObject) return FALSE;
    HGDIOBJ h = Detach();
    // Stock objects are never deleted (GDI ignores it, but be explicit).
    return ::DeleteObject(h);
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
    HGDIOBJ h = ::GetStockObject(nIndex);
    if (!h) return FALSE;
    DeleteObject();
    m_hObject = h;  // not registered: stock objects are shared by everyone
    return TRUE;
}

CGdiObject* CGdiObject::FromHandle(HGDIOBJ hObject) {
    // A handle of a stock object is never registered, so it always gets a temporary wrapper here.
    return wrapperOf(permanentObjects(), temps().objects, hObject, [](HGDIOBJ h) {
        CGdiObject* p = newWrapperFor(h);
        p->m_hObject = h;
        return p;
    });
}

// Pointers that FromHandle returned for unregistered handles on this thread dangle after this
// call.
void CGdiObject::DeleteTempMap() { clearTemps(temps().objects); }

BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap) {
    return Attach(::CreatePatternBrush(static_cast<HBITMAP>(pBitmap->GetSafeHandle())));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCSTR lpszFaceName, CDC* pDC) {
    LOGFONTA lf = {};
    lf.lfCharSet = DEFAULT_CHARSET;
    // The face name is cut to LF_FACESIZE-1 characters plus the terminator; a null name gives an
    // empty one.
    lstrcpynA(lf.lfFaceName, lpszFaceName ? lpszFaceName : "", LF_FACESIZE);
    // Without a DC the screen's DC is used and released again below.
    HDC hDC = pDC ? pDC->m_hAttribDC : ::GetDC(nullptr);
    // nPointSize is in tenths of a point.
    POINT pt = {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), nPointSize, 720)};
    ::DPtoLP(hDC, &pt, 1);
    POINT org = {0, 0};
    ::DPtoLP(hDC, &org, 1);
    // Both points are converted and subtracted so the mapping's origin offset cancels; the
    // negative height asks GDI for that character height, giving -16 in the example.
    lf.lfHeight = -std::abs(pt.y - org.y);
    if (!pDC) ::ReleaseDC(nullptr, hDC);
    return CreateFontIndirect(&lf);
}

BOOL CBitmap::LoadBitmap(UINT nIDResource) {
    return Attach(::LoadBitmapA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nIDResource)));
}

BOOL CBitmap::LoadBitmap(LPCSTR lpszResourceName) {
    return Attach(::LoadBitmapA(::GetModuleHandleA(nullptr), lpszResourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
    return Attach(::CreateCompatibleBitmap(pDC->m_hDC, nWidth, nHeight));
}

CSize CBitmap::GetBitmapDimension() const {
    SIZE s = {0, 0};
    ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &s);
    return s;
}

// ---------------------------------------------------------------- CDC

CDC::~CDC() {
    if (m_hDC) DeleteDC();
}

BOOL CDC::Attach(HDC hDC) {
    if (!hDC) return FALSE;
    // Both the output and attribute handles point to the same DC; unlike CGdiObject::Attach, a
    // handle already held is not released.
    m_hDC = m_hAttribDC = hDC;
    addPermanent(permanentDCs(), hDC, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC h = m_hDC;
    removePermanent(permanentDCs(), h, this);
    m_hDC = m_hAttribDC = nullptr;
    return h;
}

BOOL CDC::DeleteDC() {
    if (!m_hDC) return FALSE;
    // Detach first, so the map never holds a handle that has been deleted.
    return ::DeleteDC(Detach());
}

// With no pDC the new DC is compatible with the screen.
BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }

BOOL CDC::CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData) {
    return Attach(::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData)));
}

CWnd* CDC::GetWindow() const {
    HWND h = ::WindowFromDC(m_hDC);
    return h ? CWnd::FromHandle(h) : nullptr;
}

CDC* CDC::FromHandle(HDC hDC) {
    return wrapperOf(permanentDCs(), temps().dcs, hDC, [](HDC h) {
        CDC* p = new CDC;
        p->m_hDC = p->m_hAttribDC = h;
        return p;
    });
}

void CDC::DeleteTempMap() { clearTemps(temps().dcs); }

CBrush* CDC::GetHalftoneBrush() {
    static CBrush* brush = [] {
        WORD pattern[8];
        // Even rows get 0x5555 and odd rows 0xAAAA, so each row's set bits are one pixel off from
        // the next row's.
        for (int i = 0; i < 8; ++i) pattern[i] = static_cast<WORD>(0x5555 << (i & 1));
        HBITMAP bmp = ::CreateBitmap(8, 8, 1, 1, pattern);
        CBrush* b = new CBrush;
        if (bmp) {
            // The pattern brush does not need the bitmap afterwards, so the bitmap is deleted at
            // once.
            b->Attach(::CreatePatternBrush(bmp));
            ::DeleteObject(bmp);
        }
        return b;
    }();
    // If creating the bitmap or the brush failed, callers get nullptr on every call.
    return brush->m_hObject ? brush : nullptr;
}

CPen* CDC::SelectObject(CPen* pPen) { return selectInto(m_hDC, pPen); }

CBrush* CDC::SelectObject(CBrush* pBrush) { return selectInto(m_hDC, pBrush); }

CFont* CDC::SelectObject(CFont* pFont) { return selectInto(m_hDC, pFont); }

CBitmap* CDC::SelectObject(CBitmap* pBitmap) { return selectInto(m_hDC, pBitmap); }

CGdiObject* CDC::SelectObject(CGdiObject* pObject) { return selectInto(m_hDC, pObject); }

CGdiObject* CDC::SelectStockObject(int nIndex) {
    HGDIOBJ h = ::GetStockObject(nIndex);
    // The returned wrapper is of the object the stock one replaced.
    return h ? CGdiObject::FromHandle(::SelectObject(m_hDC, h)) : nullptr;
}

CPen* CDC::GetCurrentPen() const { return currentOf<CPen>(m_hDC, OBJ_PEN); }

CBrush* CDC::GetCurrentBrush() const { return currentOf<CBrush>(m_hDC, OBJ_BRUSH); }

CFont* CDC::GetCurrentFont() const { return currentOf<CFont>(m_hDC, OBJ_FONT); }

CBitmap* CDC::GetCurrentBitmap() const { return currentOf<CBitmap>(m_hDC, OBJ_BITMAP); }

void CDC::DPtoLP(LPSIZE lpSize) const {
    // Converting the vector as two points and subtracting makes the origin offset cancel, so only
    // the scale applies.
    POINT p[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::DPtoLP(m_hAttribDC, p, 2);
    lpSize->cx = p[1].x - p[0].x;
    lpSize->cy = p[1].y - p[0].y;
}

void CDC::LPtoDP(LPSIZE lpSize) const {
    POINT p[2] = {{0, 0}, {lpSize->cx, lpSize->cy}};
    ::LPtoDP(m_hAttribDC, p, 2);
    lpSize->cx = p[1].x - p[0].x;
    lpSize->cy = p[1].y - p[0].y;
}

// ExtTextOut with ETO_OPAQUE and no text fills the rect with the background colour; the DC keeps
// clr as its background colour afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
    RECT r = {x, y, x + cx, y + cy};
    FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
    // For x=0, y=0, cx=10, cy=5 the top edge covers columns 0..8 and the left edge rows 0..3,
    // while the right and bottom edges run the full length, so the bottom-right colour owns both
    // far corners.
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    FillSolidRect(x + cx - 1, y, 1, cy, clrBottomRight);
    FillSolidRect(x, y + cy - 1, cx, 1, clrBottomRight);
}

CSize CDC::GetTextExtent(LPCSTR lpszString, int nCount) const {
    SIZE s = {0, 0};
    ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &s);
    return s;
}

int CDC::StartDoc(LPCSTR lpszDocName) {
    DOCINFOA di = {};
    // The rest of the structure stays zero, so no output file or data type is given.
    di.cbSize = sizeof(di);
    di.lpszDocName = lpszDocName;
    return StartDoc(&di);
}

// ---------------------------------------------------------------- window contexts

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(hwndOf(pWnd)), m_ps() { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
    // Detach clears m_hDC, so the base destructor's DeleteDC does nothing and EndPaint alone
    // releases the DC.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(hwndOf(pWnd)) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
    // Detach removes the map entry before the DC is released; a failed GetDC leaves h null and
    // nothing is released.
    HDC h = Detach();
    if (h) ::ReleaseDC(m_hWnd, h);
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(hwndOf(pWnd)) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() {
    HDC h = Detach();
    if (h) ::ReleaseDC(m_hWnd, h);
}
