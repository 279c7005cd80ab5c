// The about box's text with Wine's own fonts: Tahoma (the interface font)
// and Marlett (the caption buttons) are there, the dialog font ("MS Shell
// Dlg") comes out as Tahoma, and each label, the group box and the OK button
// show their whole text: measured with the control's own font and drawing
// rules, it fits the control's client area.
#include "tests/win/shell/shell_helpers.h"

namespace {

struct Fit {
    std::string text;
    RECT client = {};
    RECT needed = {};    // what the text takes, wrapped at the client width
    std::string family;  // the family the control's font came out as
};

// Measures the text of a control as the control draws it: labels wrap at
// their width (unless they forbid it) and turn '&' into an underline unless
// SS_NOPREFIX; buttons and the group box draw one line.
Fit Measure(HWND control) {
    Fit f;
    char text[1024] = "";
    GetWindowTextA(control, text, sizeof text);
    f.text = text;
    GetClientRect(control, &f.client);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
    HDC dc = GetDC(control);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    char buf[1024];
    OUTLINETEXTMETRICA* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buf);
    if (GetOutlineTextMetricsA(dc, sizeof buf, otm))
        f.family = reinterpret_cast<const char*>(otm) + reinterpret_cast<size_t>(otm->otmpFamilyName);
    LONG style = GetWindowLongA(control, GWL_STYLE);
    UINT flags = DT_CALCRECT | DT_LEFT | DT_EXPANDTABS;
    bool label = winui::ClassName(control) == "Static";
    if (label) {
        if ((style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP) flags |= DT_WORDBREAK;
        if (style & SS_NOPREFIX) flags |= DT_NOPREFIX;
    } else {
        flags |= DT_SINGLELINE;
    }
    f.needed = f.client;
    if (!label) f.needed.right = 0;
    DrawTextA(dc, text, -1, &f.needed, flags);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return f;
}

BOOL CALLBACK CountFace(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lp) {
    ++*reinterpret_cast<int*>(lp);
    return TRUE;
}

bool FontInstalled(const char* face) {
    int n = 0;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesA(dc, face, CountFace, reinterpret_cast<LPARAM>(&n));
    ReleaseDC(nullptr, dc);
    return n > 0;
}

// The controls with text, in template order, by the start of their text.
// Step 3 is laid out for a dialog font in which its runs of blanks push
// "factor," and "output video." to the next line. In Tahoma "through which
// you set the magnification" is already wider than the label, and Wine's
// line breaking carries the blanks that do not fit on a line over to the
// start of the next one, so the text takes four lines in room for three and
// its last line is cut. It is listed so that a change that mends it (or
// breaks another label) shows here.
struct Expected {
    const char* start;
    bool fits;
};
const Expected kExpected[] = {
    {"Quilmor Version 0.1", true},
    {"OK", true},
    {"1.  Execute", true},
    {"2. Open", true},
    {"5. During", true},
    {"3. There will be", false},
    {"4. The program", true},
    {"How to use", true},
    {"proceed", true},
    {"finished or", true},
};

}  // namespace

int main() {
    return winui::RunProgram(winui::AtMainWindow([](HWND) {
        ZCHECK(FontInstalled("Tahoma"), "Wine's interface font Tahoma is installed");
        ZCHECK(FontInstalled("Marlett"), "Wine's caption-button font Marlett is installed");

        winui::Command(ID_APP_ABOUT);
        HWND about = winui::WaitDialog("About Zarn");
        ZCHECK(about != nullptr, "the about box opens");
        if (!about) return;
        std::vector<Fit> fits;
        winui::OnUi([&] {
            for (HWND c = GetWindow(about, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (winui::ClassName(c) != "Static" || (GetWindowLongA(c, GWL_STYLE) & SS_TYPEMASK) != SS_ICON)
                    fits.push_back(Measure(c));
        });
        const size_t count = sizeof(kExpected) / sizeof(kExpected[0]);
        ZCHECK_EQ(count, fits.size(), "the about box has ten controls with text");
        for (size_t i = 0; i < fits.size() && i < count; ++i) {
            const Fit& f = fits[i];
            const Expected& e = kExpected[i];
            std::string name = "\"" + f.text.substr(0, 40) + (f.text.size() > 40 ? "...\"" : "\"");
            ZCHECK(f.text.rfind(e.start, 0) == 0, name + " is control " + std::to_string(i));
            ZCHECK_EQ(std::string("Tahoma"), f.family, name + " is drawn in Tahoma");
            long width = f.needed.right - f.needed.left, height = f.needed.bottom - f.needed.top;
            bool fits = width <= f.client.right && height <= f.client.bottom;
            std::string measured = " (needs " + std::to_string(width) + " x " + std::to_string(height) + " of " +
                                   std::to_string(f.client.right) + " x " + std::to_string(f.client.bottom) +
                                   " pixels)";
            if (e.fits)
                ZCHECK(fits, name + " fits its control" + measured);
            else
                ZCHECK(!fits, name + " is still known not to fit" + measured);
        }
        winui::PressButton(about, IDOK);
        winui::WaitGone(about);
    }));
}
