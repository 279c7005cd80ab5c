// GDI wrappers on a memory device context: solid fills, 3-D frames, the
// half-tone drag pattern, object selection and handle maps.
#include "platform/classlib/cl_gdi.h"

#include "tests/support/wincheck.h"

namespace {

// A 40 x 30 bitmap selected into a memory context.
struct Canvas {
    // The memory context all drawing goes to; it only has pixels to read back once the bitmap is
    // selected into it.
    CDC dc;
    CBitmap bmp;
    CBitmap* old = nullptr;
    // The screen context is borrowed only to make the memory context and the bitmap compatible
    // with it, and is given back before any drawing; the canvas then starts all white, so every
    // check that expects white is a pixel the test left alone.
    Canvas() {
        CDC screen;
        screen.Attach(GetDC(nullptr));
        dc.CreateCompatibleDC(&screen);
        bmp.CreateCompatibleBitmap(&screen, 40, 30);
        ReleaseDC(nullptr, screen.Detach());
        // The previous bitmap is kept so the destructor can put it back; members are destroyed in
        // reverse order (bmp before dc), so bmp is no longer selected when its wrapper goes.
        old = dc.SelectObject(&bmp);
        dc.FillSolidRect(0, 0, 40, 30, RGB(255, 255, 255));
    }
    ~Canvas() { dc.SelectObject(old); }
};

void solidFills() {
    Canvas c;
    // This colour is set first so the check on GetBkColor below can show that FillSolidRect
    // replaced it.
    c.dc.SetBkColor(RGB(1, 2, 3));
    // Right and bottom are exclusive: the fill covers columns 16 to 25 and rows 16 to 19, which is
    // why (25,19) is black and (26,19) and (25,20) stay white.
    c.dc.FillSolidRect(CRect(16, 16, 26, 20), RGB(0, 0, 0));
    ZCHECK_EQ((COLORREF)RGB(0, 0, 0), c.dc.GetPixel(16, 16), "FillSolidRect fills its top-left pixel");
    ZCHECK_EQ((COLORREF)RGB(0, 0, 0), c.dc.GetPixel(25, 19), "and its last pixel");
    ZCHECK_EQ((COLORREF)RGB(255, 255, 255), c.dc.GetPixel(26, 19), "and not the pixel right of it");
    ZCHECK_EQ((COLORREF)RGB(255, 255, 255), c.dc.GetPixel(25, 20), "nor the one below it");
    ZCHECK_EQ((COLORREF)RGB(0, 0, 0), c.dc.GetBkColor(), "and leaves its colour as the background colour");
}

void frames3d() {
    Canvas c;
    const COLORREF hi = RGB(255, 0, 0), lo = RGB(0, 0, 255), white = RGB(255, 255, 255);
    // The frame covers columns 5 to 14 and rows 5 to 11; the two corners at (14,5) and (5,11) go
    // to the bottom-right colour, as the table shows.
    c.dc.Draw3dRect(CRect(5, 5, 15, 12), hi, lo);
    struct Px {
        int x, y;
        COLORREF want;
        const char* what;
    };
    Px px[] = {
        {5, 5, hi, "top-left corner takes the top-left colour"},
        {13, 5, hi, "top edge before the last column"},
        {14, 5, lo, "top-right corner takes the bottom-right colour"},
        {5, 10, hi, "left edge before the last row"},
        {5, 11, lo, "bottom-left corner takes the bottom-right colour"},
        {14, 11, lo, "bottom-right corner"},
        {10, 8, white, "the inside is untouched"},
        {15, 8, white, "nothing right of the rectangle"},
        {10, 12, white, "nothing below the rectangle"},
    };
    for (auto& p : px) ZCHECK_EQ(p.want, c.dc.GetPixel(p.x, p.y), p.what);
}

void halftoneDragPattern() {
    Canvas c;
    // A black ground makes every pixel the pattern touches show up as not black.
    c.dc.FillSolidRect(0, 0, 40, 30, RGB(0, 0, 0));
    CBrush* halftone = CDC::GetHalftoneBrush();
    ZCHECK(halftone != nullptr && halftone->GetSafeHandle() != nullptr, "the half-tone brush exists");
    ZCHECK(CDC::GetHalftoneBrush() == halftone, "and is one shared brush");
    c.dc.SetTextColor(RGB(0, 0, 0));
    c.dc.SetBkColor(RGB(255, 255, 255));
    CBrush* old = c.dc.SelectObject(halftone);
    // PATINVERT XORs the brush into the pixels, so a second identical blit restores them; the
    // check after the second blit relies on that.
    c.dc.PatBlt(0, 0, 8, 8, PATINVERT);
    int changed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) changed += c.dc.GetPixel(x, y) != RGB(0, 0, 0);
    // Half of the 8 x 8 = 64 pixels.
    ZCHECK_EQ(32, changed, "the pattern inverts every other pixel");
    ZCHECK(c.dc.GetPixel(0, 0) != c.dc.GetPixel(1, 0) && c.dc.GetPixel(0, 0) != c.dc.GetPixel(0, 1),
           "in a checkerboard");
    c.dc.PatBlt(0, 0, 8, 8, PATINVERT);
    changed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) changed += c.dc.GetPixel(x, y) != RGB(0, 0, 0);
    ZCHECK_EQ(0, changed, "drawing it twice leaves the pixels as they were");
    c.dc.SelectObject(old);
}

void selectionAndMaps() {
    Canvas c;
    CBrush red(RGB(255, 0, 0));
    CBrush* before = c.dc.SelectObject(&red);
    ZCHECK(before != nullptr, "selecting returns the previous brush");
    CBrush* again = c.dc.SelectObject(before);
    ZCHECK(again == &red, "selecting back returns our own wrapper, not a copy");
    ZCHECK(CGdiObject::FromHandle(red.GetSafeHandle()) == &red, "FromHandle of an attached handle is the owner");

    // This handle belongs to no wrapper, so FromHandle has to make a temporary one.
    HBRUSH foreign = CreateSolidBrush(RGB(1, 1, 1));
    CGdiObject* w1 = CGdiObject::FromHandle(foreign);
    ZCHECK(w1 == CGdiObject::FromHandle(foreign), "a foreign handle maps to one wrapper per thread");
    ZCHECK(dynamic_cast<CBrush*>(w1) != nullptr, "of the kind of the object");
    // The check after this call shows that freeing the temporary wrappers does not delete the
    // brush, so it is deleted by hand afterwards.
    CGdiObject::DeleteTempMap();
    ZCHECK_EQ((DWORD)OBJ_BRUSH, (DWORD)GetObjectType(foreign), "dropping temporary wrappers keeps the handle");
    DeleteObject(foreign);

    HGDIOBJ h;
    {
        CPen pen(PS_SOLID, 1, RGB(0, 0, 0));
        h = pen.GetSafeHandle();
        ZCHECK_EQ((DWORD)OBJ_PEN, (DWORD)GetObjectType(h), "a pen is created");
    }
    ZCHECK_EQ((DWORD)0, (DWORD)GetObjectType(h), "and deleted with its wrapper");
    ZCHECK(CGdiObject::FromHandle(nullptr) == nullptr, "no wrapper for a null handle");
    CBrush* none = nullptr;
    ZCHECK(none->GetSafeHandle() == nullptr, "GetSafeHandle through a null pointer is null");
    CDC* noDC = nullptr;
    ZCHECK(noDC->GetSafeHdc() == nullptr, "and so is GetSafeHdc");

    ZCHECK(CDC::FromHandle(c.dc.GetSafeHdc()) == &c.dc, "FromHandle of an attached context is its owner");
    // Measured with whatever font the memory context has selected, since none is chosen here.
    CSize ext = c.dc.GetTextExtent(CString("Ready"));
    ZCHECK(ext.cx > 0 && ext.cy > 0, "text extent of a word is positive");
}

}  // namespace

int main() {
    // Each scenario builds its own Canvas, so no pixels carry over from one to the next.
    zcheck::Scenario("solid fills", solidFills);
    zcheck::Scenario("3-D frames", frames3d);
    zcheck::Scenario("halftone drag pattern", halftoneDragPattern);
    zcheck::Scenario("selection and maps", selectionAndMaps);
    return zcheck_summary();
}
