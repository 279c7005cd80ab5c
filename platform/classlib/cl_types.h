// Value types of the class library: CString (a narrow, growable string that
// converts to const char*), CPoint, CSize and CRect (the Win32 POINT, SIZE
// and RECT with arithmetic).
#pragma once

#include <windows.h>
#include <cstdarg>
#include <string>
#include <type_traits>
#include <utility>

class CString {
public:
    CString() {}
    CString(const CString& s) : m_str(s.m_str) {}
    CString(CString&& s) noexcept : m_str(std::move(s.m_str)) {}
    CString(const char* psz) : m_str(psz ? psz : "") {}
    // Takes exactly nLength bytes from pch, embedded zeros included. A negative nLength or a null
    // pch gives an empty string, so ("abcdef", 3) gives "abc".
    CString(const char* pch, int nLength) : m_str(pch ? std::string(pch, nLength > 0 ? nLength : 0) : std::string()) {}
    CString(const unsigned char* psz) : CString(reinterpret_cast<const char*>(psz)) {}
    // Repeats ch. A count of zero or less gives an empty string, so ('x', 3) is "xxx" and ('x',
    // -2) is "".
    CString(char ch, int nRepeat = 1) : m_str(nRepeat > 0 ? nRepeat : 0, ch) {}
    CString(const std::string& s) : m_str(s) {}

    CString& operator=(const CString& s) {
        m_str = s.m_str;
        return *this;
    }
    CString& operator=(CString&& s) noexcept {
        m_str = std::move(s.m_str);
        return *this;
    }
    CString& operator=(const char* psz) {
        // A null psz empties the string instead of being handed to std::string.
        m_str = psz ? psz : "";
        return *this;
    }
    CString& operator=(char ch) {
        // Replaces the whole text with the single character.
        m_str.assign(1, ch);
        return *this;
    }
    CString& operator=(const std::string& s) {
        m_str = s;
        return *this;
    }

    CString& operator+=(const CString& s) {
        m_str += s.m_str;
        return *this;
    }
    CString& operator+=(const char* psz) {
        // Appending a null pointer leaves the text unchanged.
        if (psz) m_str += psz;
        return *this;
    }
    CString& operator+=(char ch) {
        m_str += ch;
        return *this;
    }

    // Length and access.
    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty(); }
    void Empty() { m_str.clear(); }
    // std::string::at throws std::out_of_range for any index at or past the length. A negative
    // index becomes a huge size_t and throws as well. SetAt is checked the same way, and
    // operator[] goes through GetAt.
    char GetAt(int nIndex) const { return m_str.at(static_cast<size_t>(nIndex)); }
    void SetAt(int nIndex, char ch) { m_str.at(static_cast<size_t>(nIndex)) = ch; }
    char operator[](int nIndex) const { return GetAt(nIndex); }
    // The pointer comes from std::string::c_str, so it stays valid only until the string is next
    // modified or destroyed. The conversion lets a CString go wherever a const char* is expected.
    operator const char*() const { return m_str.c_str(); }
    const char* GetString() const { return m_str.c_str(); }
    // Read-only view of the stored std::string, for code that wants its size or iterators.
    const std::string& str() const { return m_str; }

    // Comparison: Compare is case-sensitive, CompareNoCase is not; both
    // return <0, 0 or >0.
    int Compare(const char* psz) const;
    int CompareNoCase(const char* psz) const;

    // Extraction. Out-of-range counts and positions are clamped.
    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* pszCharSet) const;
    CString SpanExcluding(const char* pszCharSet) const;

    // Searching: the index of the first match at or after nStart, or -1.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* pszSub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* pszCharSet) const;

    // Editing; Replace, Remove, Insert and Delete return the count or the
    // new length as the library's callers expect.
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(char chOld, char chNew);
    int Replace(const char* pszOld, const char* pszNew);
    int Remove(char ch);
    int Insert(int nIndex, char ch);
    int Insert(int nIndex, const char* psz);
    int Delete(int nIndex, int nCount = 1);
    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* pszTargets);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* pszTargets);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* pszTargets);
    CString Tokenize(const char* pszTokens, int& iStart) const;

    // printf-style formatting; Format replaces the contents, AppendFormat
    // appends. CString arguments are passed on as their text, so
    // Format("%s", str) works as it reads.
    template <class... Args>
    void Format(const char* pszFormat, Args&&... args) {
        // Every argument is first passed through FormatArg, so CString values reach the variadic
        // FormatArgs as const char*, and all other arguments arrive unchanged.
        FormatArgs(pszFormat, FormatArg(std::forward<Args>(args))...);
    }
    template <class... Args>
    void Format(UINT nFormatID, Args&&... args) {
        // Same mapping of arguments, with the format string taken from the string resource
        // nFormatID.
        FormatIdArgs(nFormatID, FormatArg(std::forward<Args>(args))...);
    }
    template <class... Args>
    void AppendFormat(const char* pszFormat, Args&&... args) {
        AppendFormatArgs(pszFormat, FormatArg(std::forward<Args>(args))...);
    }
    void FormatV(const char* pszFormat, va_list args);
    void AppendFormatV(const char* pszFormat, va_list args);

    // Loads a string resource of the program; FALSE (and empty) when missing.
    BOOL LoadString(UINT nID);
    BOOL LoadString(HINSTANCE hInstance, UINT nID);

    // Direct buffer access: GetBuffer gives room for at least nMinBufLength
    // characters plus the terminator; ReleaseBuffer(-1) takes the length up
    // to the first zero.
    char* GetBuffer(int nMinBufLength = 0);
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);

private:
    // What a formatting argument passes through "...": a string's text,
    // anything else unchanged.
    static const char* FormatArg(const CString& s) { return s.m_str.c_str(); }
    // The enable_if removes this template for any CString, whether const or not, lvalue or rvalue.
    // Without it, a non-const CString would match the template better than the const CString&
    // overload, and the object itself would be pushed through "...".
    template <class T,
              class = typename std::enable_if<!std::is_same<typename std::decay<T>::type, CString>::value>::type>
    static T&& FormatArg(T&& v) {
        return std::forward<T>(v);
    }
    void FormatArgs(const char* pszFormat, ...);
    void FormatIdArgs(UINT nFormatID, ...);
    void AppendFormatArgs(const char* pszFormat, ...);

    // The only data member: all length, access and editing work on this std::string.
    std::string m_str;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const char* b);
CString operator+(const char* a, const CString& b);
CString operator+(const CString& a, char b);
CString operator+(char a, const CString& b);

// All comparison operators go through Compare, so they are case-sensitive. The forms with a const
// char* on the left swap the operands, which only equality and inequality do.
inline bool operator==(const CString& a, const CString& b) { return a.Compare(b) == 0; }
inline bool operator==(const CString& a, const char* b) { return a.Compare(b) == 0; }
inline bool operator==(const char* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return a.Compare(b) != 0; }
inline bool operator!=(const CString& a, const char* b) { return a.Compare(b) != 0; }
inline bool operator!=(const char* a, const CString& b) { return b.Compare(a) != 0; }
inline bool operator<(const CString& a, const CString& b) { return a.Compare(b) < 0; }
inline bool operator>(const CString& a, const CString& b) { return a.Compare(b) > 0; }
inline bool operator<=(const CString& a, const CString& b) { return a.Compare(b) <= 0; }
inline bool operator>=(const CString& a, const CString& b) { return a.Compare(b) >= 0; }

class CSize;
class CRect;

// CPoint derives from the Win32 POINT and adds no data. A CPoint can therefore be passed wherever
// a POINT is expected, and CRect can view its corners as CPoints.
class CPoint : public tagPOINT {
public:
    CPoint() {
        x = 0;
        y = 0;
    }
    CPoint(int initX, int initY) {
        x = initX;
        y = initY;
    }
    CPoint(POINT pt) {
        x = pt.x;
        y = pt.y;
    }
    // A SIZE converts implicitly too, cx to x and cy to y.
    CPoint(SIZE sz) {
        x = sz.cx;
        y = sz.cy;
    }
    // Splits a packed DWORD: the low word is x and the high word is y, each sign-extended through
    // short, so 0xFFFF0005 gives (5, -1). It is explicit so that a plain integer never turns into
    // a point by accident.
    explicit CPoint(DWORD dwPoint) {
        x = (short)LOWORD(dwPoint);
        y = (short)HIWORD(dwPoint);
    }

    void Offset(int xOffset, int yOffset) {
        x += xOffset;
        y += yOffset;
    }
    void Offset(POINT pt) {
        x += pt.x;
        y += pt.y;
    }
    void Offset(SIZE sz) {
        x += sz.cx;
        y += sz.cy;
    }
    void SetPoint(int X, int Y) {
        x = X;
        y = Y;
    }

    // Compares with any POINT, including another CPoint through its base.
    BOOL operator==(POINT pt) const { return x == pt.x && y == pt.y; }
    BOOL operator!=(POINT pt) const { return !(*this == pt); }
    void operator+=(SIZE sz) {
        x += sz.cx;
        y += sz.cy;
    }
    void operator-=(SIZE sz) {
        x -= sz.cx;
        y -= sz.cy;
    }
    void operator+=(POINT pt) {
        x += pt.x;
        y += pt.y;
    }
    void operator-=(POINT pt) {
        x -= pt.x;
        y -= pt.y;
    }

    CPoint operator+(SIZE sz) const { return CPoint(x + sz.cx, y + sz.cy); }
    CPoint operator-(SIZE sz) const { return CPoint(x - sz.cx, y - sz.cy); }
    CPoint operator-() const { return CPoint(-x, -y); }
    CPoint operator+(POINT pt) const { return CPoint(x + pt.x, y + pt.y); }
    // Point minus point is the offset between them, a CSize. It is defined after CSize is
    // complete.
    inline CSize operator-(POINT pt) const;
    // Adding a rectangle pointer offsets a copy of that rectangle by this point. These are defined
    // after CRect.
    inline CRect operator+(const RECT* lpRect) const;
    inline CRect operator-(const RECT* lpRect) const;
};

// CSize derives from SIZE with no extra data. Its DWORD constructor splits a packed value like
// CPoint's, low word to cx and high word to cy.
class CSize : public tagSIZE {
public:
    CSize() {
        cx = 0;
        cy = 0;
    }
    CSize(int initCX, int initCY) {
        cx = initCX;
        cy = initCY;
    }
    CSize(SIZE sz) {
        cx = sz.cx;
        cy = sz.cy;
    }
    CSize(POINT pt) {
        cx = pt.x;
        cy = pt.y;
    }
    explicit CSize(DWORD dwSize) {
        cx = (short)LOWORD(dwSize);
        cy = (short)HIWORD(dwSize);
    }

    void SetSize(int CX, int CY) {
        cx = CX;
        cy = CY;
    }
    BOOL operator==(SIZE sz) const { return cx == sz.cx && cy == sz.cy; }
    BOOL operator!=(SIZE sz) const { return !(*this == sz); }
    void operator+=(SIZE sz) {
        cx += sz.cx;
        cy += sz.cy;
    }
    void operator-=(SIZE sz) {
        cx -= sz.cx;
        cy -= sz.cy;
    }
    CSize operator+(SIZE sz) const { return CSize(cx + sz.cx, cy + sz.cy); }
    CSize operator-(SIZE sz) const { return CSize(cx - sz.cx, cy - sz.cy); }
    CSize operator-() const { return CSize(-cx, -cy); }
    // Size plus point gives a point, moved by this size.
    CPoint operator+(POINT pt) const { return CPoint(cx + pt.x, cy + pt.y); }
    CPoint operator-(POINT pt) const { return CPoint(cx - pt.x, cy - pt.y); }
};

inline CSize CPoint::operator-(POINT pt) const { return CSize(x - pt.x, y - pt.y); }

// CRect derives from RECT with no extra data. The right and bottom edges are exclusive, as
// PtInRect shows, so Width and Height are plain differences.
class CRect : public tagRECT {
public:
    CRect() { left = top = right = bottom = 0; }
    CRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    CRect(const RECT& src) { ::CopyRect(this, &src); }
    // A null pointer gives the all-zero rectangle.
    CRect(const RECT* lpSrc) {
        left = top = right = bottom = 0;
        if (lpSrc) ::CopyRect(this, lpSrc);
    }
    // Origin plus extent: point (10, 20) and size (30, 40) give (10, 20, 40, 60).
    CRect(POINT point, SIZE size) {
        left = point.x;
        top = point.y;
        right = left + size.cx;
        bottom = top + size.cy;
    }
    CRect(POINT topLeft, POINT bottomRight) {
        left = topLeft.x;
        top = topLeft.y;
        right = bottomRight.x;
        bottom = bottomRight.y;
    }

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    CSize Size() const { return CSize(right - left, bottom - top); }
    // RECT stores left, top, right and bottom in that order, so the first two fields form the
    // top-left POINT and the next two the bottom-right. The returned references alias the
    // rectangle's own fields, and writing through them moves the corner.
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(this); }
    CPoint& BottomRight() { return *(reinterpret_cast<CPoint*>(this) + 1); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(this); }
    const CPoint& BottomRight() const { return *(reinterpret_cast<const CPoint*>(this) + 1); }
    // Centre with halves truncated toward zero.
    CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    // Lets a CRect be passed straight to Win32 calls taking LPRECT or LPCRECT.
    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // True for zero or negative width or height, so (5, 5, 5, 9) is empty.
    BOOL IsRectEmpty() const { return right <= left || bottom <= top; }
    // True only for the all-zero rectangle: (5, 5, 5, 5) is empty but not null.
    BOOL IsRectNull() const { return left == 0 && right == 0 && top == 0 && bottom == 0; }
    // Left and top are inside, right and bottom are not. For (0, 0, 10, 10), (9, 9) is inside and
    // (10, 0) is not.
    BOOL PtInRect(POINT pt) const { return pt.x >= left && pt.x < right && pt.y >= top && pt.y < bottom; }
    BOOL EqualRect(LPCRECT lpRect) const {
        return left == lpRect->left && top == lpRect->top && right == lpRect->right && bottom == lpRect->bottom;
    }

    void SetRect(int x1, int y1, int x2, int y2) {
        left = x1;
        top = y1;
        right = x2;
        bottom = y2;
    }
    void SetRect(POINT topLeft, POINT bottomRight) { SetRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y); }
    void SetRectEmpty() { left = top = right = bottom = 0; }
    void CopyRect(LPCRECT lpSrc) { ::CopyRect(this, lpSrc); }

    // Grows by x on the left and right and by y on the top and bottom, so (10, 10, 20, 20)
    // inflated by (2, 3) becomes (8, 7, 22, 23). Negative values shrink it.
    void InflateRect(int x, int y) {
        left -= x;
        top -= y;
        right += x;
        bottom += y;
    }
    void InflateRect(SIZE sz) { InflateRect(sz.cx, sz.cy); }
    // Here r is not a rectangle but four margins, one per side, each moving its own edge outward.
    void InflateRect(LPCRECT r) {
        left -= r->left;
        top -= r->top;
        right += r->right;
        bottom += r->bottom;
    }
    void InflateRect(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    void DeflateRect(int x, int y) { InflateRect(-x, -y); }
    void DeflateRect(SIZE sz) { InflateRect(-sz.cx, -sz.cy); }
    // As with InflateRect(LPCRECT), the fields of r are margins, and here each one moves its edge
    // inward.
    void DeflateRect(LPCRECT r) {
        left += r->left;
        top += r->top;
        right -= r->right;
        bottom -= r->bottom;
    }
    void DeflateRect(int l, int t, int r, int b) {
        left += l;
        top += t;
        right -= r;
        bottom -= b;
    }

    void OffsetRect(int x, int y) {
        left += x;
        right += x;
        top += y;
        bottom += y;
    }
    void OffsetRect(POINT pt) { OffsetRect(pt.x, pt.y); }
    void OffsetRect(SIZE sz) { OffsetRect(sz.cx, sz.cy); }
    // Height is read before top changes, so this order of the two lines keeps the height: (0, 10,
    // 5, 30) moved to y 50 gives top 50 and bottom 70.
    void MoveToY(int y) {
        bottom = Height() + y;
        top = y;
    }
    // Width is read before left changes, for the same reason as in MoveToY.
    void MoveToX(int x) {
        right = Width() + x;
        left = x;
    }
    void MoveToXY(int x, int y) {
        MoveToX(x);
        MoveToY(y);
    }
    void MoveToXY(POINT pt) { MoveToXY(pt.x, pt.y); }
    void NormalizeRect();

    // Set operations; both store an empty rectangle (all zero) and return
    // FALSE when the result is empty.
    BOOL IntersectRect(LPCRECT r1, LPCRECT r2) { return ::IntersectRect(this, r1, r2); }
    BOOL UnionRect(LPCRECT r1, LPCRECT r2) { return ::UnionRect(this, r1, r2); }
    BOOL SubtractRect(LPCRECT r1, LPCRECT r2) { return ::SubtractRect(this, r1, r2); }

    // Returns nothing, so assignments to a CRect cannot be chained.
    void operator=(const RECT& src) { ::CopyRect(this, &src); }
    BOOL operator==(const RECT& r) const { return EqualRect(&r); }
    BOOL operator!=(const RECT& r) const { return !EqualRect(&r); }
    // Adding a point or size moves the rectangle, while adding an LPCRECT widens it by one margin
    // per side.
    void operator+=(POINT pt) { OffsetRect(pt); }
    void operator+=(SIZE sz) { OffsetRect(sz); }
    void operator+=(LPCRECT r) { InflateRect(r); }
    void operator-=(POINT pt) { OffsetRect(-pt.x, -pt.y); }
    void operator-=(SIZE sz) { OffsetRect(-sz.cx, -sz.cy); }
    void operator-=(LPCRECT r) { DeflateRect(r); }
    // Combines in place: this rectangle is both the destination and the first source.
    void operator&=(const RECT& r) { ::IntersectRect(this, this, &r); }
    void operator|=(const RECT& r) { ::UnionRect(this, this, &r); }

    // The binary operators work on a copy and leave this rectangle as it is.
    CRect operator+(POINT pt) const {
        CRect r(*this);
        r.OffsetRect(pt);
        return r;
    }
    CRect operator-(POINT pt) const {
        CRect r(*this);
        r.OffsetRect(-pt.x, -pt.y);
        return r;
    }
    CRect operator+(SIZE sz) const {
        CRect r(*this);
        r.OffsetRect(sz);
        return r;
    }
    CRect operator-(SIZE sz) const {
        CRect r(*this);
        r.OffsetRect(-sz.cx, -sz.cy);
        return r;
    }
    CRect operator+(LPCRECT lpRect) const {
        CRect r(*this);
        r.InflateRect(lpRect);
        return r;
    }
    CRect operator-(LPCRECT lpRect) const {
        CRect r(*this);
        r.DeflateRect(lpRect);
        return r;
    }
    CRect operator&(const RECT& r2) const {
        // The result starts as all zero and then takes whatever ::IntersectRect stores.
        CRect r;
        ::IntersectRect(&r, this, &r2);
        return r;
    }
    CRect operator|(const RECT& r2) const {
        CRect r;
        ::UnionRect(&r, this, &r2);
        return r;
    }
};

inline CRect CPoint::operator+(const RECT* lpRect) const {
    // A null lpRect gives the all-zero rectangle, which is then moved to this point.
    CRect r(lpRect);
    r.OffsetRect(x, y);
    return r;
}
inline CRect CPoint::operator-(const RECT* lpRect) const {
    CRect r(lpRect);
    r.OffsetRect(-x, -y);
    return r;
}
