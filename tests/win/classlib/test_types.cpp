// CString, CPoint, CSize and CRect: the string operations and rectangle
// arithmetic the program and the library rely on.
#include "platform/classlib/cl_types.h"

#include <cstring>
#include <string>

#include "tests/support/wincheck.h"

// The text of a (possibly temporary) string, copied.
static std::string S(const CString& s) { return std::string((const char*)s); }

static void stringBasics() {
    CString empty;
    ZCHECK(empty.IsEmpty(), "a default string is empty");
    ZCHECK_EQ(std::string(""), std::string((const char*)empty), "and converts to an empty C string");

    // Constructing from a null C string gives an empty string.
    CString nullText((const char*)nullptr);
    ZCHECK(nullText.IsEmpty(), "a null C string gives an empty string");

    CString s("C:\\clips\\a.avi");
    // The literal has 14 characters because each "\\" is a single backslash.
    ZCHECK_EQ(14, s.GetLength(), "length counts characters");
    CString t = s;
    // Only the copy changes; the source keeping its text shows that the two do not share one
    // buffer.
    t.SetAt(0, 'D');
    ZCHECK_EQ(std::string("C:\\clips\\a.avi"), std::string((const char*)s), "a copy is independent of its source");

    // Evaluated left to right: CString("a") + "b" gives a CString, which then takes 'c' and then
    // CString("d").
    CString joined = CString("a") + "b" + 'c' + CString("d");
    ZCHECK_EQ(std::string("abcd"), joined.str(), "concatenation of strings, C strings and characters");
    joined += "e";
    joined += 'f';
    ZCHECK_EQ(std::string("abcdef"), joined.str(), "appending in place");

    ZCHECK(CString("abc") == "abc", "equality with a C string");
    ZCHECK(CString("abc") != CString("abd"), "inequality");
    ZCHECK(CString("abc") < CString("abd"), "ordering");
    ZCHECK_EQ(0, CString("Movie.AVI").CompareNoCase("movie.avi"), "CompareNoCase ignores case");
    ZCHECK(CString("Movie.AVI").Compare("movie.avi") != 0, "Compare does not");
}

static void stringSearchAndExtract() {
    // Indexes: C0 :1 \2 c3 ... s7 \8 a9 .10 b11 .12 a13 v14 i15, 16 characters in all.
    CString path("C:\\clips\\a.b.avi");
    ZCHECK_EQ(12, path.ReverseFind('.'), "ReverseFind finds the last dot");
    ZCHECK_EQ(8, path.ReverseFind('\\'), "and the last separator");
    ZCHECK_EQ(-1, path.ReverseFind('/'), "and -1 when there is none");
    // The last dot is at 12, so Mid(13) gives "avi".
    ZCHECK_EQ(std::string("avi"), path.Mid(path.ReverseFind('.') + 1).str(), "Mid to the end gives the extension");
    ZCHECK_EQ(std::string("a.b"), path.Mid(9, 3).str(), "Mid with a count");
    ZCHECK_EQ(10, path.Find('.', 0), "Find of a character from the start");
    ZCHECK_EQ(12, path.Find('.', 11), "Find from a later start skips earlier matches");
    ZCHECK_EQ(-1, path.Find('.', 100), "Find beyond the end finds nothing");
    ZCHECK_EQ(3, path.Find("clips"), "Find of a substring");
    ZCHECK_EQ(2, path.FindOneOf("\\/"), "FindOneOf finds the first of a set");

    // Each case is built once into the table and then compared against its expected text;
    // arguments out of range are clamped and do not fail.
    struct Clamp {
        const char* what;
        CString got;
        const char* want;
    };
    Clamp cases[] = {
        {"Left with more than the length", CString("abc").Left(10), "abc"},
        {"Left with a negative count", CString("abc").Left(-2), ""},
        {"Right with more than the length", CString("abc").Right(10), "abc"},
        {"Right of two", CString("abc").Right(2), "bc"},
        {"Mid past the end", CString("abc").Mid(5), ""},
        {"Mid from a negative start", CString("abc").Mid(-1, 2), "ab"},
        {"Mid with a count past the end", CString("abc").Mid(1, 10), "bc"},
        {"SpanIncluding", CString("123abc").SpanIncluding("0123456789"), "123"},
        {"SpanExcluding", CString("name.avi").SpanExcluding("."), "name"},
    };
    for (auto& c : cases) ZCHECK_EQ(std::string(c.want), c.got.str(), c.what);
}

static void stringEditing() {
    CString s("  a-b-c \t\n");
    // Each trim works on a fresh copy, so every check starts from the original text.
    ZCHECK_EQ(std::string("a-b-c"), S(CString(s).Trim()), "Trim removes white space at both ends");
    ZCHECK_EQ(std::string("a-b-c \t\n"), S(CString(s).TrimLeft()), "TrimLeft only at the start");
    ZCHECK_EQ(std::string("  a-b-c"), S(CString(s).TrimRight()), "TrimRight only at the end");
    // Only the x's at the ends go: "xxb-cx" becomes "b-c".
    ZCHECK_EQ(std::string("b-c"), S(CString("xxb-cx").Trim('x')), "Trim of one character");
    ZCHECK_EQ(std::string(""), S(CString("   ").Trim()), "trimming only blanks leaves nothing");

    CString r("a-b-c");
    ZCHECK_EQ(2, r.Replace('-', '+'), "Replace of characters counts them");
    ZCHECK_EQ(std::string("a+b+c"), r.str(), "and replaces every one");
    CString w("aaa");
    // Each of the 3 matches is replaced once and scanning goes on after the inserted text, giving
    // 6 a's and no endless loop.
    ZCHECK_EQ(3, w.Replace("a", "aa"), "Replace of a substring by a longer one does not loop");
    ZCHECK_EQ(std::string("aaaaaa"), w.str(), "and replaces every occurrence once");
    // An empty pattern returns 0 and leaves the text unchanged.
    ZCHECK_EQ(0, w.Replace("", "x"), "an empty pattern replaces nothing");
    ZCHECK_EQ(6, w.Remove('a'), "Remove counts what it removed");
    ZCHECK(w.IsEmpty(), "and removes it");

    CString ins("ac");
    ins.Insert(1, 'b');
    // Inserting at an index past the end appends: "ac" becomes "abc", then "abcd".
    ins.Insert(100, "d");
    ZCHECK_EQ(std::string("abcd"), ins.str(), "Insert in the middle and past the end (appends)");
    // Removes "bc", leaving "ad"; the next Delete asks for 50 characters but removes only the one
    // left after index 1.
    ins.Delete(1, 2);
    ZCHECK_EQ(std::string("ad"), ins.str(), "Delete removes a run");
    ins.Delete(1, 50);
    ZCHECK_EQ(std::string("a"), ins.str(), "Delete past the end stops at the end");

    ZCHECK_EQ(std::string("ABC.AVI"), S(CString("abc.avi").MakeUpper()), "MakeUpper");
    ZCHECK_EQ(std::string("abc.avi"), S(CString("ABC.Avi").MakeLower()), "MakeLower");
    ZCHECK_EQ(std::string("cba"), S(CString("abc").MakeReverse()), "MakeReverse");

    // The empty field between ";;" is skipped, and the leading blank in " mp4" is kept.
    CString list("avi;;bmp; mp4");
    int pos = 0;
    std::string tokens;
    // The loop tests pos after each call, so every token is used only while pos is not -1; the
    // call after " mp4" sets pos to -1 and its result is dropped.
    for (CString tok = list.Tokenize(";", pos); pos != -1; tok = list.Tokenize(";", pos))
        tokens += "[" + tok.str() + "]";
    ZCHECK_EQ(std::string("[avi][bmp][ mp4]"), tokens, "Tokenize skips empty fields and ends with -1");
}

static void stringFormatAndBuffer() {
    CString s;
    s.Format("fps = %.2f", 12.345);
    ZCHECK_EQ(std::string("fps = 12.35"), s.str(), "Format of the status-bar rate text");
    // %05d pads 7 to "00007".
    s.Format("%s%s%s%s%05d%s", "C:", "\\clips\\", "a", "_output", 7, ".bmp");
    ZCHECK_EQ(std::string("C:\\clips\\a_output00007.bmp"), s.str(), "Format of a numbered image name");
    // The width is only a minimum: a six-digit number is kept whole.
    s.Format("%05d", 123456);
    ZCHECK_EQ(std::string("123456"), s.str(), "more digits than the width are kept");

    std::string longText(5000, 'x');
    // 5000 x's plus the two angle brackets give 5002.
    s.Format("<%s>", longText.c_str());
    ZCHECK_EQ(5002, s.GetLength(), "Format is not limited to a fixed buffer");

    CString self("abc");
    // Both arguments point into self's own text, so Format must finish reading them before it
    // replaces that text; the result "abc-abc" shows it does.
    self.Format("%s-%s", (const char*)self, (const char*)self);
    ZCHECK_EQ(std::string("abc-abc"), self.str(), "Format may take the string's own text as an argument");

    CString name("clip"), ext("avi");
    // CString objects are passed directly as variadic arguments, and the checks require them to
    // print as their text.
    s.Format("%s.%s (%d)", name, ext, 3);
    ZCHECK_EQ(std::string("clip.avi (3)"), s.str(), "a CString argument is formatted as its text");
    const CString constName("c");
    s.Format("%s%s", constName, CString("x"));
    ZCHECK_EQ(std::string("cx"), s.str(), "also when const or temporary");

    s = "n=";
    s.AppendFormat("%d", 42);
    ZCHECK_EQ(std::string("n=42"), s.str(), "AppendFormat appends");

    CString b("old");
    // The buffer has room for the requested length and still holds "old"; the 15-character path
    // plus its terminator fits well within it.
    char* p = b.GetBuffer(260);
    ZCHECK_EQ(std::string("old"), std::string(p), "GetBuffer keeps the old text");
    std::strcpy(p, "C:\\new\\path.avi");
    // With no length given, ReleaseBuffer counts up to the first terminator: 15.
    b.ReleaseBuffer();
    ZCHECK_EQ(std::string("C:\\new\\path.avi"), b.str(), "ReleaseBuffer takes the length to the terminator");
    ZCHECK_EQ(15, b.GetLength(), "and sets the length");
    p = b.GetBuffer(0);
    // GetBuffer(0) keeps the current text, and ReleaseBuffer(2) cuts it to "C:".
    b.ReleaseBuffer(2);
    ZCHECK_EQ(std::string("C:"), b.str(), "ReleaseBuffer with a length cuts there");

    CString missing("keep");
    // Here the id has no string resource, so LoadString returns FALSE and also clears the earlier
    // text "keep".
    ZCHECK(!missing.LoadString(65000), "LoadString of a missing id fails");
    ZCHECK(missing.IsEmpty(), "and leaves the string empty");
}

static void pointsAndSizes() {
    CPoint p(3, 4);
    p.Offset(1, -1);
    ZCHECK(p == CPoint(4, 3), "Offset moves a point");
    // (10 - 4, 10 - 3) = (6, 7).
    CSize d = CPoint(10, 10) - CPoint(4, 3);
    ZCHECK(d == CSize(6, 7), "the difference of two points is a size");
    ZCHECK(CPoint(1, 1) + CSize(2, 3) == CPoint(3, 4), "a point plus a size");
    // MAKELONG packs -5 into the low 16 bits and 7 into the high 16 bits; the check requires each
    // half to be read back as a signed value, so x is -5 and not 65531.
    CPoint packed((DWORD)MAKELONG(-5, 7));
    ZCHECK(packed == CPoint(-5, 7), "a packed message point keeps its sign");
    CSize s(2, 3);
    s += CSize(1, 1);
    ZCHECK(s == CSize(3, 4), "sizes add");
}

static void rectangles() {
    // Width 110 - 10 = 100, height 70 - 20 = 50, centre ((10 + 110) / 2, (20 + 70) / 2) = (60,
    // 45).
    CRect r(10, 20, 110, 70);
    ZCHECK_EQ(100, r.Width(), "Width");
    ZCHECK_EQ(50, r.Height(), "Height");
    ZCHECK(r.Size() == CSize(100, 50), "Size");
    ZCHECK(r.CenterPoint() == CPoint(60, 45), "CenterPoint");
    // (-3 + 0) / 2 = -1.5, and integer division truncates it to -1.
    ZCHECK(CRect(-3, -3, 0, 0).CenterPoint() == CPoint(-1, -1), "CenterPoint halves toward zero");

    struct Hit {
        CPoint pt;
        bool inside;
        const char* what;
    };
    // PtInRect includes the left and top edges and excludes the right and bottom ones, so (109,
    // 69) is inside while x = 110 or y = 70 is outside.
    Hit hits[] = {
        {CPoint(10, 20), true, "the top-left corner is inside"},
        {CPoint(109, 69), true, "the last pixel is inside"},
        {CPoint(110, 30), false, "the right edge is outside"},
        {CPoint(30, 70), false, "the bottom edge is outside"},
        {CPoint(9, 30), false, "left of the rectangle is outside"},
    };
    for (auto& h : hits) ZCHECK_EQ(h.inside, (bool)r.PtInRect(h.pt), h.what);

    CRect a = r;
    // Left and right move out by 1, top and bottom by 2: (9, 18, 111, 72).
    a.InflateRect(1, 2);
    ZCHECK(a == CRect(9, 18, 111, 72), "InflateRect grows every side");
    a.DeflateRect(1, 2);
    ZCHECK(a == r, "DeflateRect undoes it");
    // Only the bottom moves in: 70 - 4 = 66.
    a.DeflateRect(0, 0, 0, 4);
    ZCHECK(a == CRect(10, 20, 110, 66), "DeflateRect by sides moves only the named side");
    // Both corners shift by (-10, 5): (0, 25, 100, 71).
    a.OffsetRect(-10, 5);
    ZCHECK(a == CRect(0, 25, 100, 71), "OffsetRect moves both corners");
    // TopLeft returns a reference, so assigning a point to it sets left and top.
    a.TopLeft() = CPoint(1, 2);
    ZCHECK(a == CRect(1, 2, 100, 71), "TopLeft is a reference into the rectangle");
    a.BottomRight().x = 5;
    ZCHECK_EQ(5, (int)a.right, "and so is BottomRight");

    CRect i;
    ZCHECK(i.IntersectRect(CRect(0, 0, 10, 10), CRect(5, 5, 20, 20)), "overlapping rectangles intersect");
    ZCHECK(i == CRect(5, 5, 10, 10), "in their common part");
    // The rectangles only share the line x = 10, which the right edge excludes, so they have no
    // common part; IntersectRect returns FALSE and zeroes i.
    ZCHECK(!i.IntersectRect(CRect(0, 0, 10, 10), CRect(10, 0, 20, 10)), "rectangles that only touch do not");
    ZCHECK(i.IsRectNull(), "and the result is all zero");
    CRect u;
    // The union takes the smaller left and top and the larger right and bottom: (0, 0, 30, 30).
    u.UnionRect(CRect(0, 0, 10, 10), CRect(20, 5, 30, 30));
    ZCHECK(u == CRect(0, 0, 30, 30), "UnionRect bounds both");
    ZCHECK((CRect(0, 0, 10, 10) & CRect(5, 5, 20, 20)) == CRect(5, 5, 10, 10), "operator& intersects");

    // With left greater than right the rectangle counts as empty; NormalizeRect swaps the sides
    // into order.
    CRect n(10, 10, 0, 0);
    ZCHECK(n.IsRectEmpty(), "an inverted rectangle is empty");
    n.NormalizeRect();
    ZCHECK(n == CRect(0, 0, 10, 10), "NormalizeRect orders the sides");
    ZCHECK(CRect(0, 0, 0, 5).IsRectEmpty(), "a rectangle of no width is empty");
    // The point (2, 3) plus the size (4, 5) gives right 6 and bottom 8.
    ZCHECK(CRect(CPoint(2, 3), CSize(4, 5)) == CRect(2, 3, 6, 8), "a rectangle from a point and a size");

    RECT raw = {1, 2, 3, 4};
    CRect fromRaw(raw);
    // The conversion yields a pointer to the rectangle's own fields, so it reads back the values
    // copied from raw.
    LPRECT lp = fromRaw;
    ZCHECK(lp->left == 1 && lp->bottom == 4, "a CRect passes where a RECT pointer is expected");
}

int main() {
    zcheck::Scenario("string basics", stringBasics);
    zcheck::Scenario("string search and extract", stringSearchAndExtract);
    zcheck::Scenario("string editing", stringEditing);
    zcheck::Scenario("string format and buffer", stringFormatAndBuffer);
    zcheck::Scenario("points and sizes", pointsAndSizes);
    zcheck::Scenario("rectangles", rectangles);
    return zcheck_summary();
}
