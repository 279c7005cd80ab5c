// GDI wrappers: device contexts (CDC and the paint, client and window kinds)
// and drawing objects (CGdiObject, CPen, CBrush, CFont, CBitmap, CRgn).
//
// FromHandle returns a wrapper for a handle that this library did not
// create; such wrappers belong to the calling thread and stay valid until
// that thread calls DeleteTempMap (the application does so at idle time)
// or ends.
#pragma once

#include <windows.h>
#include "cl_types.h"

// Only pointers to CWnd appear in this header (GetWindow and the window-context constructors), so
// a declaration is enough here.
class CWnd;

// Member functions that, by the library's convention, may be called
// through a null pointer (GetSafeHandle, GetSafeHdc) test `this` through
// this barrier, which keeps the compiler from assuming it is non-null.
template <class T>
inline const T* cl_opaque_this(const T* p) {
    // The asm template is empty, so no instruction is emitted. The "+r" constraint marks p as read
    // and rewritten in a register, so afterwards the compiler must treat p's value as unknown and
    // keep the caller's null test.
    asm("" : "+r"(p));
    return p;
}

// Holds at most one GDI handle, in m_hObject. The Create functions below pass the API's result
// straight to Attach, and the destructor hands whatever is held to DeleteObject. A handle the
// wrapper must not free therefore has to be taken out with Detach before destruction. Copying is
// disabled, so no copy can come to hold, and later also delete, the same handle.
class CGdiObject {
public:
    CGdiObject() : m_hObject(nullptr) {}
    virtual ~CGdiObject() { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    // Tests the object's own address, so p->GetSafeHandle() with p null yields a null handle.
    // CRgn::CombineRgn, FillRect and FrameRect rely on this to pass an absent object as a null
    // handle.
    HGDIOBJ GetSafeHandle() const { return cl_opaque_this(this) ? m_hObject : nullptr; }
    // Unlike GetSafeHandle, this reads m_hObject with no null test, so it needs a real object.
    operator HGDIOBJ() const { return m_hObject; }
    BOOL Attach(HGDIOBJ hObject);
    HGDIOBJ Detach();
    // Deletes the GDI object this wrapper holds; FALSE when it held none.
    BOOL DeleteObject();
    BOOL CreateStockObject(int nIndex);
    // nCount is the size in bytes of the buffer at lpObject; the result is the number of bytes
    // stored, or 0 on failure.
    int GetObject(int nCount, LPVOID lpObject) const { return ::GetObjectA(m_hObject, nCount, lpObject); }
    UINT GetObjectType() const { return ::GetObjectType(m_hObject); }

    static CGdiObject* FromHandle(HGDIOBJ hObject);
    static void DeleteTempMap();

    // Null in a freshly constructed wrapper. The field is public, so code may read or set it
    // directly without going through Attach and Detach.
    HGDIOBJ m_hObject;
};

class CPen : public CGdiObject {
public:
    CPen() {}
    // The BOOL from CreatePen is dropped, so a caller of this constructor learns of a failed
    // creation only by testing the handle afterwards.
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) {
        // A failed ::CreatePen yields a null handle, and the BOOL returned is whatever Attach
        // reports for that handle.
        return Attach(::CreatePen(nPenStyle, nWidth, crColor));
    }
    BOOL CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    static CPen* FromHandle(HPEN hPen) { return static_cast<CPen*>(CGdiObject::FromHandle(hPen)); }
};

class CBrush : public CGdiObject {
public:
    CBrush() {}
    // explicit keeps a bare COLORREF from turning silently into a temporary brush.
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    // nIndex is a hatch style (an HS_ constant), not a colour index.
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
    BOOL CreatePatternBrush(class CBitmap* pBitmap);
    // The brush comes from the system's cached set rather than being created, yet it is attached
    // like the created ones, so the destructor passes it to DeleteObject as well.
    BOOL CreateSysColorBrush(int nIndex) { return Attach(::GetSysColorBrush(nIndex)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    static CBrush* FromHandle(HBRUSH hBrush) { return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush)); }
};

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTA* lpLogFont) { return Attach(::CreateFontIndirectA(lpLogFont)); }
    BOOL CreatePointFont(int nPointSize, LPCSTR lpszFaceName, class CDC* pDC = nullptr);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCSTR lpszFacename) {
        return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline,
                                    cStrikeOut, nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily,
                                    lpszFacename));
    }
    // The buffer size is fixed at sizeof(LOGFONTA); the result is the number of bytes written, or
    // 0 on failure.
    int GetLogFont(LOGFONTA* pLogFont) { return ::GetObjectA(m_hObject, sizeof(LOGFONTA), pLogFont); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT hFont) { return static_cast<CFont*>(CGdiObject::FromHandle(hFont)); }
};

class CBitmap : public CGdiObject {
public:
    BOOL LoadBitmap(UINT nIDResource);
    BOOL LoadBitmap(LPCSTR lpszResourceName);
    // A null instance handle makes LoadBitmapA load one of the system's predefined bitmaps, so
    // nIDBitmap must be an OBM_ constant.
    BOOL LoadOEMBitmap(UINT nIDBitmap) { return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(nIDBitmap))); }
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
        // lpBits may be null, which leaves the pixels undefined. Otherwise it must hold nHeight
        // rows of nWidth pixels at nBitcount bits each, with each row padded to an even byte
        // count.
        return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
    }
    BOOL CreateCompatibleBitmap(class CDC* pDC, int nWidth, int nHeight);
    int GetBitmap(BITMAP* pBitMap) { return ::GetObjectA(m_hObject, sizeof(BITMAP), pBitMap); }
    CSize GetBitmapDimension() const;
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    static CBitmap* FromHandle(HBITMAP hBitmap) { return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap)); }
};

class CRgn : public CGdiObject {
public:
    BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
    BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
    // The result is written into this region, so m_hObject must already hold a region, for example
    // one from CreateRectRgn(0, 0, 0, 0). Operands go through GetSafeHandle, so pRgn2 may be null
    // for RGN_COPY, which reads only pRgn1. Returns NULLREGION, SIMPLEREGION, COMPLEXREGION or
    // ERROR.
    int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode) {
        return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn1->GetSafeHandle()),
                            static_cast<HRGN>(pRgn2->GetSafeHandle()), nCombineMode);
    }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    static CRgn* FromHandle(HRGN hRgn) { return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn)); }
};

// A device context. m_hDC is the output context and m_hAttribDC the one
// queried for attributes; for screen contexts both are the same handle.
class CDC {
public:
    // All three fields start empty, so a CDC made this way draws nothing until a handle is
    // attached or created.
    CDC() : m_hDC(nullptr), m_hAttribDC(nullptr), m_bPrinting(FALSE) {}
    virtual ~CDC();
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Follows the same null-this convention as CGdiObject::GetSafeHandle. BitBlt and StretchBlt
    // test their source pointer themselves instead of calling this.
    HDC GetSafeHdc() const { return cl_opaque_this(this) ? m_hDC : nullptr; }
    operator HDC() const { return m_hDC; }
    BOOL Attach(HDC hDC);
    HDC Detach();
    BOOL DeleteDC();
    BOOL CreateCompatibleDC(CDC* pDC);
    BOOL CreateDC(LPCSTR lpszDriverName, LPCSTR lpszDeviceName, LPCSTR lpszOutput, const void* lpInitData);
    BOOL IsPrinting() const { return m_bPrinting; }
    // SaveDC returns a positive id, or 0 on failure. RestoreDC takes that id or a negative count
    // back from the latest save, so RestoreDC(-1) undoes the most recent SaveDC.
    int SaveDC() { return ::SaveDC(m_hDC); }
    BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
    // Reads m_hAttribDC, so for a context with separate handles the capabilities reported are
    // those of the attribute context.
    int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hAttribDC, nIndex); }
    CWnd* GetWindow() const;

    static CDC* FromHandle(HDC hDC);
    static void DeleteTempMap();
    // The library's 50% grey pattern brush used for drag rectangles.
    static CBrush* GetHalftoneBrush();

    // Drawing objects. Each returns the previously selected object.
    CPen* SelectObject(CPen* pPen);
    CBrush* SelectObject(CBrush* pBrush);
    CFont* SelectObject(CFont* pFont);
    CBitmap* SelectObject(CBitmap* pBitmap);
    CGdiObject* SelectObject(CGdiObject* pObject);
    // Returns the raw handle that was selected before. For a region, GDI selects a copy and
    // returns the region type instead of a handle.
    HGDIOBJ SelectObject(HGDIOBJ hObject) { return ::SelectObject(m_hDC, hObject); }
    CGdiObject* SelectStockObject(int nIndex);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Colours and modes.
    COLORREF GetBkColor() const { return ::GetBkColor(m_hAttribDC); }
    // The setters in this class write m_hDC, while the getters beside them read m_hAttribDC. When
    // the two handles differ, a value set here is not what GetBkColor reports.
    COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
    int GetBkMode() const { return ::GetBkMode(m_hAttribDC); }
    int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hAttribDC); }
    COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
    // Returns the previous mix mode. With R2_XORPEN or R2_NOTXORPEN, drawing the same shape twice
    // restores the pixels underneath.
    int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
    int SetStretchBltMode(int nMode) { return ::SetStretchBltMode(m_hDC, nMode); }
    UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }

    // Coordinates.
    int GetMapMode() const { return ::GetMapMode(m_hAttribDC); }
    int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
    CPoint GetViewportOrg() const {
        POINT p;
        ::GetViewportOrgEx(m_hAttribDC, &p);
        return p;
    }
    CPoint SetViewportOrg(int x, int y) {
        // Zero-initialised so that a failed call reports (0, 0) as the previous origin.
        POINT p = {0, 0};
        ::SetViewportOrgEx(m_hDC, x, y, &p);
        return p;
    }
    CPoint SetViewportOrg(POINT pt) { return SetViewportOrg(pt.x, pt.y); }
    // Adds to the current origin and returns the old one. With the origin at (10, 5),
    // OffsetViewportOrg(3, -2) moves it to (13, 3) and returns (10, 5).
    CPoint OffsetViewportOrg(int nWidth, int nHeight) {
        POINT p = {0, 0};
        ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &p);
        return p;
    }
    CPoint GetWindowOrg() const {
        POINT p;
        ::GetWindowOrgEx(m_hAttribDC, &p);
        return p;
    }
    // The window origin is the logical point that maps onto the viewport origin, so
    // SetWindowOrg(100, 0) makes logical x = 100 appear at the viewport origin's device x.
    CPoint SetWindowOrg(int x, int y) {
        POINT p = {0, 0};
        ::SetWindowOrgEx(m_hDC, x, y, &p);
        return p;
    }
    CPoint SetWindowOrg(POINT pt) { return SetWindowOrg(pt.x, pt.y); }
    CPoint OffsetWindowOrg(int nWidth, int nHeight) {
        POINT p = {0, 0};
        ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &p);
        return p;
    }
    // Extents take effect only in MM_ISOTROPIC or MM_ANISOTROPIC and are ignored in other mapping
    // modes, so SetMapMode must come first.
    CSize SetViewportExt(int cx, int cy) {
        SIZE s = {0, 0};
        ::SetViewportExtEx(m_hDC, cx, cy, &s);
        return s;
    }
    // Under MM_ANISOTROPIC, a window extent of 1000 with a viewport extent of 500 makes 1000
    // logical units span 500 device units, halving drawn sizes.
    CSize SetWindowExt(int cx, int cy) {
        SIZE s = {0, 0};
        ::SetWindowExtEx(m_hDC, cx, cy, &s);
        return s;
    }
    void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hAttribDC, lpPoints, nCount); }
    // The RECT is read as two POINTs, top-left then bottom-right, which matches its field order
    // left, top, right, bottom. If the mapping flips an axis, the converted rectangle can come out
    // with left > right or top > bottom.
    void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
    void DPtoLP(LPSIZE lpSize) const;
    void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hAttribDC, lpPoints, nCount); }
    void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
    void LPtoDP(LPSIZE lpSize) const;

    // Clipping.
    int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
    // A null pRgn removes the clip region. GDI clips with a copy of the region, so pRgn may be
    // changed or deleted after the call. Returns the new clip region's type, or ERROR.
    int SelectClipRgn(CRgn* pRgn) {
        return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr);
    }
    int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
    // r is dereferenced without a test, so it must not be null. The same holds for the other
    // LPCRECT overloads that unpack the rectangle.
    int IntersectClipRect(LPCRECT r) { return IntersectClipRect(r->left, r->top, r->right, r->bottom); }
    int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
    int ExcludeClipRect(LPCRECT r) { return ExcludeClipRect(r->left, r->top, r->right, r->bottom); }
    // Both PtVisible and RectVisible test against the clip region of m_hDC.
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

    // Lines and shapes.
    CPoint MoveTo(int x, int y) {
        // Returns the previous current position, or (0, 0) if the call fails.
        POINT p = {0, 0};
        ::MoveToEx(m_hDC, x, y, &p);
        return p;
    }
    CPoint MoveTo(POINT pt) { return MoveTo(pt.x, pt.y); }
    // Draws from the current position to (x, y) with the selected pen, leaving out (x, y) itself,
    // and makes (x, y) the new current position. MoveTo(0, 0) followed by LineTo(10, 0) colours
    // pixels 0 to 9.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT pt) { return LineTo(pt.x, pt.y); }
    // Polyline neither uses nor changes the current position. Polygon closes the figure and fills
    // it with the selected brush.
    BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
    BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
    // Outlined with the current pen and filled with the current brush; select the NULL_BRUSH stock
    // object to draw the outline only.
    BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
    BOOL Rectangle(LPCRECT r) { return Rectangle(r->left, r->top, r->right, r->bottom); }
    BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
    BOOL Ellipse(LPCRECT r) { return Ellipse(r->left, r->top, r->right, r->bottom); }
    // x3 and y3 are the width and height of the ellipse used for the corners, not a radius.
    BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
        return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
    }

    // Fills, frames and bit blocks.
    void FillRect(LPCRECT lpRect, CBrush* pBrush) {
        ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
    }
    // Both FillRect and FrameRect pass the brush through GetSafeHandle, so a null pBrush reaches
    // the API as a null brush handle. FrameRect draws a border one logical unit wide.
    void FrameRect(LPCRECT lpRect, CBrush* pBrush) {
        ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
    }
    void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
    // Fills with a solid colour; leaves that colour as the background colour.
    void FillSolidRect(LPCRECT lpRect, COLORREF clr);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
    // A raised or sunken frame: clrTopLeft on the top and left edges,
    // clrBottomRight on the bottom and right edges, one pixel wide.
    void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
    void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
    // lpRect is not const because, with BF_ADJUST in nFlags, the API shrinks it to the area inside
    // the edge.
    BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
    // Drawn with XOR, so a second call with the same rectangle removes it. Calls must pair up, or
    // a stale focus frame stays on screen.
    void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
    BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
    BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) {
        return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
    }
    // Paints with the brush selected into m_hDC. dwRop sets how it combines with the destination:
    // PATCOPY fills, PATINVERT XORs.
    BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) {
        return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
    }
    // A null pSrcDC passes a null source context, which suits only raster operations that ignore
    // the source, such as BLACKNESS or PATCOPY.
    BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
        return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
    }
    // Scales the source rectangle onto the destination; SetStretchBltMode decides how pixels are
    // dropped or merged when shrinking. If nWidth and nSrcWidth differ in sign, the image is
    // mirrored horizontally.
    BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                    int nSrcHeight, DWORD dwRop) {
        return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                            nSrcHeight, dwRop);
    }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
    COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }

    // Text.
    BOOL TextOut(int x, int y, LPCSTR lpszString, int nCount) { return ::TextOutA(m_hDC, x, y, lpszString, nCount); }
    // Passes the string's length so the text is not scanned for a terminator. This relies on
    // CString converting to LPCSTR.
    BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
    BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCSTR lpszString, UINT nCount, LPINT lpDxWidths) {
        return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
    }
    // An nCount of -1 means the string is null-terminated. Returns the height of the text drawn.
    // With DT_CALCRECT nothing is drawn, and lpRect's right or bottom edge is moved to fit the
    // text.
    int DrawText(LPCSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
        return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
    }
    int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) {
        return DrawText(str, str.GetLength(), lpRect, nFormat);
    }
    CSize GetTextExtent(LPCSTR lpszString, int nCount) const;
    CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRICA lpMetrics) const { return ::GetTextMetricsA(m_hAttribDC, lpMetrics); }

    // Printing.
    int StartDoc(LPDOCINFOA lpDocInfo) { return ::StartDocA(m_hDC, lpDocInfo); }
    int StartDoc(LPCSTR lpszDocName);
    int EndDoc() { return ::EndDoc(m_hDC); }
    int AbortDoc() { return ::AbortDoc(m_hDC); }
    // Output must go StartDoc, then StartPage, the drawing and EndPage for each page, then EndDoc.
    // AbortDoc ends the job in place of EndDoc.
    int StartPage() { return ::StartPage(m_hDC); }
    int EndPage() { return ::EndPage(m_hDC); }

    // The output context; null when nothing is attached. The HDC conversion returns it directly,
    // without GetSafeHdc's null-this test.
    HDC m_hDC;
    // GetDeviceCaps, GetTextMetrics, the coordinate conversions and the colour, mode and origin
    // getters read this handle.
    HDC m_hAttribDC;
    // Returned by IsPrinting; FALSE from construction.
    BOOL m_bPrinting;
};

// The context of a WM_PAINT: BeginPaint in the constructor, EndPaint in the
// destructor.
class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* pWnd);
    ~CPaintDC() override;
    // EndPaint takes this window handle together with m_ps.
    HWND m_hWnd;
    // The PAINTSTRUCT that BeginPaint fills and EndPaint takes. rcPaint holds the area to repaint,
    // and fErase tells whether the background still needs erasing.
    PAINTSTRUCT m_ps;
};

// The client area's context (GetDC / ReleaseDC).
class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* pWnd);
    ~CClientDC() override;
    // ReleaseDC takes the window handle along with the context, so it is stored beside m_hDC.
    HWND m_hWnd;
};

// The whole window's context, non-client area included (GetWindowDC).
class CWindowDC : public CDC {
public:
    explicit CWindowDC(CWnd* pWnd);
    ~CWindowDC() override;
    // A context from GetWindowDC is also returned with ReleaseDC, which needs this window handle.
    HWND m_hWnd;
};
