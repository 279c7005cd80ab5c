// CString operations and CRect normalisation.
#include "cl_types.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// Clamps into 0..len, e.g. clampIndex(-3, 5) is 0 and clampIndex(9, 5) is 5.
int clampIndex(int i, int len) { return i < 0 ? 0 : (i > len ? len : i); }
}  // namespace

// A null argument compares as the empty string.
int CString::Compare(const char* psz) const { return std::strcmp(m_str.c_str(), psz ? psz : ""); }

// Bytes are compared lowercased as unsigned values, and the result is only -1, 0 or 1; e.g. "abc"
// against "ABD" differs at c/d and gives -1.
int CString::CompareNoCase(const char* psz) const {
    const unsigned char* a = reinterpret_cast<const unsigned char*>(m_str.c_str());
    const unsigned char* b = reinterpret_cast<const unsigned char*>(psz ? psz : "");
    for (;; ++a, ++b) {
        int ca = std::tolower(*a), cb = std::tolower(*b);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (!ca) return 0;
    }
}

CString CString::Mid(int nFirst) const { return Mid(nFirst, GetLength()); }

// Both ends are clipped, never thrown: "hello".Mid(3, 10) clips the count to 2 and gives "lo", and
// Mid(-2, 2) starts at 0 and gives "he".
CString CString::Mid(int nFirst, int nCount) const {
    int len = GetLength();
    nFirst = clampIndex(nFirst, len);
    if (nCount < 0) nCount = 0;
    if (nCount > len - nFirst) nCount = len - nFirst;
    return CString(m_str.substr(static_cast<size_t>(nFirst), static_cast<size_t>(nCount)));
}

CString CString::Left(int nCount) const {
    nCount = clampIndex(nCount, GetLength());
    return CString(m_str.substr(0, static_cast<size_t>(nCount)));
}

// "hello".Right(3) takes substr(2), giving "llo"; a count past the length gives the whole string.
CString CString::Right(int nCount) const {
    int len = GetLength();
    nCount = clampIndex(nCount, len);
    return CString(m_str.substr(static_cast<size_t>(len - nCount)));
}

// When every character is in the set, find gives npos and substr takes the whole string; a null or
// empty set gives an empty result.
CString CString::SpanIncluding(const char* pszCharSet) const {
    size_t n = m_str.find_first_not_of(pszCharSet ? pszCharSet : "");
    return CString(m_str.substr(0, n));
}

// Without any character from the set the whole string is returned.
CString CString::SpanExcluding(const char* pszCharSet) const {
    size_t n = m_str.find_first_of(pszCharSet ? pszCharSet : "");
    return CString(m_str.substr(0, n));
}

// A start at or past the end gives -1 here, while the string overload below accepts a start equal
// to the length, where an empty pattern is found.
int CString::Find(char ch, int nStart) const {
    if (nStart < 0 || nStart >= GetLength()) return -1;
    size_t p = m_str.find(ch, static_cast<size_t>(nStart));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::Find(const char* pszSub, int nStart) const {
    if (!pszSub || nStart < 0 || nStart > GetLength()) return -1;
    size_t p = m_str.find(pszSub, static_cast<size_t>(nStart));
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::ReverseFind(char ch) const {
    size_t p = m_str.rfind(ch);
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

int CString::FindOneOf(const char* pszCharSet) const {
    size_t p = m_str.find_first_of(pszCharSet ? pszCharSet : "");
    return p == std::string::npos ? -1 : static_cast<int>(p);
}

CString& CString::MakeUpper() {
    for (char& c : m_str) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeLower() {
    for (char& c : m_str) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

int CString::Replace(char chOld, char chNew) {
    int n = 0;
    for (char& c : m_str)
        if (c == chOld) {
            c = chNew;
            ++n;
        }
    return n;
}

// The search resumes after the inserted text, so a replacement containing the old text is not
// rescanned: "aa" with "a" to "aa" gives "aaaa" and returns 2. An empty pattern returns 0, as it
// would match endlessly at one place.
int CString::Replace(const char* pszOld, const char* pszNew) {
    if (!pszOld || !*pszOld) return 0;
    std::string from(pszOld), to(pszNew ? pszNew : "");
    int n = 0;
    size_t pos = 0;
    while ((pos = m_str.find(from, pos)) != std::string::npos) {
        m_str.replace(pos, from.size(), to);
        pos += to.size();
        ++n;
    }
    return n;
}

int CString::Remove(char ch) {
    size_t before = m_str.size();
    m_str.erase(std::remove(m_str.begin(), m_str.end(), ch), m_str.end());
    return static_cast<int>(before - m_str.size());
}

int CString::Insert(int nIndex, char ch) {
    nIndex = clampIndex(nIndex, GetLength());
    m_str.insert(static_cast<size_t>(nIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int nIndex, const char* psz) {
    nIndex = clampIndex(nIndex, GetLength());
    if (psz) m_str.insert(static_cast<size_t>(nIndex), psz);
    return GetLength();
}

// The count is cut to what remains: "hello".Delete(3, 10) erases 2 characters, leaving "hel", and
// returns 3.
int CString::Delete(int nIndex, int nCount) {
    int len = GetLength();
    nIndex = clampIndex(nIndex, len);
    if (nCount > 0) m_str.erase(static_cast<size_t>(nIndex), static_cast<size_t>(std::min(nCount, len - nIndex)));
    return GetLength();
}

static const char kSpaces[] = " \t\r\n\v\f";

// npos means every character is a target, so all of it is erased.
CString& CString::TrimLeft(const char* pszTargets) {
    size_t p = m_str.find_first_not_of(pszTargets ? pszTargets : "");
    m_str.erase(0, p == std::string::npos ? m_str.size() : p);
    return *this;
}

// npos means every character is a target and erase(0) empties the string; otherwise everything
// after position p goes.
CString& CString::TrimRight(const char* pszTargets) {
    size_t p = m_str.find_last_not_of(pszTargets ? pszTargets : "");
    m_str.erase(p == std::string::npos ? 0 : p + 1);
    return *this;
}

CString& CString::TrimLeft() { return TrimLeft(kSpaces); }
CString& CString::TrimRight() { return TrimRight(kSpaces); }
CString& CString::TrimLeft(char ch) {
    char s[2] = {ch, 0};
    return TrimLeft(s);
}
CString& CString::TrimRight(char ch) {
    char s[2] = {ch, 0};
    return TrimRight(s);
}
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(char ch) { return TrimRight(ch).TrimLeft(ch); }
CString& CString::Trim(const char* pszTargets) { return TrimRight(pszTargets).TrimLeft(pszTargets); }

// Runs of delimiters are skipped, so no empty tokens come back: "a,,b" with "," from 0 gives "a"
// and iStart 2, then "b" and iStart 4, then an empty string with iStart -1.
CString CString::Tokenize(const char* pszTokens, int& iStart) const {
    if (iStart < 0 || iStart >= GetLength()) {
        iStart = -1;
        return CString();
    }
    std::string tokens(pszTokens ? pszTokens : "");
    size_t b = m_str.find_first_not_of(tokens, static_cast<size_t>(iStart));
    if (b == std::string::npos) {
        iStart = -1;
        return CString();
    }
    size_t e = m_str.find_first_of(tokens, b);
    if (e == std::string::npos) e = m_str.size();
    // iStart moves past the delimiter found; at the end of the string it stays at the length, so
    // the next call ends the walk.
    iStart = static_cast<int>(e < m_str.size() ? e + 1 : e);
    return CString(m_str.substr(b, e - b));
}

namespace {
// Formats into a new string; the arguments may point into any CString,
// the target included, so nothing is changed before they have been read.
std::string formatText(const char* pszFormat, va_list args) {
    if (!pszFormat) return std::string();
    va_list copy;
    va_copy(copy, args);
    // A first pass measures the output on a copy, because vsnprintf consumes the va_list it reads.
    int n = std::vsnprintf(nullptr, 0, pszFormat, copy);
    va_end(copy);
    // An empty result and a formatting error both give an empty string.
    if (n <= 0) return std::string();
    // One extra byte for the terminator vsnprintf writes; it is not copied into the result.
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::vsnprintf(buf.data(), buf.size(), pszFormat, args);
    return std::string(buf.data(), static_cast<size_t>(n));
}
}  // namespace

void CString::AppendFormatV(const char* pszFormat, va_list args) { m_str += formatText(pszFormat, args); }

void CString::FormatV(const char* pszFormat, va_list args) { m_str = formatText(pszFormat, args); }

void CString::FormatArgs(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

// The format comes from the module's string resources; if loading fails fmt is empty and the
// result is empty.
void CString::FormatIdArgs(UINT nFormatID, ...) {
    CString fmt;
    fmt.LoadString(nFormatID);
    va_list args;
    va_start(args, nFormatID);
    FormatV(fmt, args);
    va_end(args);
}

void CString::AppendFormatArgs(const char* pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

BOOL CString::LoadString(UINT nID) { return LoadString(::GetModuleHandleA(nullptr), nID); }

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID) {
    // A string resource is at most 65535 characters; grow until it fits.
    std::vector<char> buf(256);
    for (;;) {
        int n = ::LoadStringA(hInstance, nID, buf.data(), static_cast<int>(buf.size()));
        // A missing resource clears the string.
        if (n <= 0) {
            m_str.clear();
            return FALSE;
        }
        // LoadStringA truncates to size-1 characters, so a full buffer may hold cut text and is
        // doubled: 256, 512, ... up to 131072, where the size check accepts whatever was loaded.
        if (static_cast<size_t>(n) < buf.size() - 1 || buf.size() > 65536) {
            m_str.assign(buf.data(), static_cast<size_t>(n));
            return TRUE;
        }
        buf.resize(buf.size() * 2);
    }
}

// The buffer only grows here; the pointer stays valid until the string is changed again, and
// ReleaseBuffer sets the length afterwards.
char* CString::GetBuffer(int nMinBufLength) {
    if (nMinBufLength > GetLength()) {
        size_t old = m_str.size();
        m_str.resize(static_cast<size_t>(nMinBufLength));
        // Keep the old text terminated, as callers may read it back.
        if (old < m_str.size()) m_str[old] = '\0';
    }
    return &m_str[0];
}

char* CString::GetBufferSetLength(int nNewLength) {
    m_str.resize(static_cast<size_t>(nNewLength < 0 ? 0 : nNewLength));
    return &m_str[0];
}

void CString::ReleaseBuffer(int nNewLength) {
    // -1 measures up to the first NUL: after GetBuffer(100) and writing "abc" with its terminator,
    // ReleaseBuffer() leaves length 3. The length never grows past the buffer.
    if (nNewLength < 0) nNewLength = static_cast<int>(std::strlen(m_str.c_str()));
    if (nNewLength > GetLength()) nNewLength = GetLength();
    m_str.resize(static_cast<size_t>(nNewLength));
}

// Each operator copies its left operand and appends, so neither argument changes.
CString operator+(const CString& a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, const char* b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const char* a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(const CString& a, char b) {
    CString r(a);
    r += b;
    return r;
}
CString operator+(char a, const CString& b) {
    CString r(a);
    r += b;
    return r;
}

// Swaps so that left <= right and top <= bottom: (10, 5, 2, 8) becomes left 2, top 5, right 10,
// bottom 8.
void CRect::NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
}
