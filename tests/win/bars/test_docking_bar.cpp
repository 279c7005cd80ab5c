// The "Config Panel" docking bar in the program's main frame: its sizes
// from the panel, its place at the bottom, its fixed and dynamic layouts,
// hit-testing of the caption regions and the edge, the edge drag with its
// bounds and its cancellation, the caption actions and the refitting of the
// panel.
#include <algorithm>
#include <string>

#include "tests/win/bars/bars_app.h"
#include "tests/support/wincheck.h"
#include "tests/support/winui.h"

// The single application object. Its InitInstance builds the frame that every scenario reaches
// through Frame(), and m_pFrame stays null if LoadFrame fails.
static CBarsApp theApp;

namespace {

CMainFrame* Frame() { return theApp.m_pFrame; }
// A reference to the frame's own bar, so every change a scenario makes here affects the scenarios
// after it.
CDockingDialogBar& Bar() { return Frame()->m_wndConfigBar; }

// The panel template's size in pixels (dialog units through the panel's font).
SIZE TemplateSize(HWND panel) {
    // 293 x 20 dialog units, converted to pixels with the panel's font. The Create scenario
    // expects the panel window to have exactly this size.
    RECT rc = {0, 0, 293, 20};
    MapDialogRect(panel, &rc);
    SIZE s = {rc.right, rc.bottom};
    return s;
}

// x and y are offsets from the bar's top-left corner. They are turned into the screen coordinates
// that WM_NCHITTEST takes.
LRESULT HitAt(HWND bar, int x, int y) {
    RECT r = winui::WindowRect(bar);
    return SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(r.left + x, r.top + y));
}

// The reference length at the bottom: a docked horizontal bar is expected to be this width plus 4.
int TopDockWidth() { return Width(winui::WindowRect(Frame()->GetControlBar(AFX_IDW_DOCKBAR_TOP)->m_hWnd)); }

// The frame's windows, and the thickness the bar has at the bottom.
struct Bars {
    HWND frame = nullptr, bar = nullptr, panel = nullptr;
    // The horizontal thickness read once before any scenario runs. Later scenarios check that the
    // bar returns to it.
    int thick = 0;
};

// The edge's width, with the bar's frame calculated again.
void SetEdge(int width) {
    winui::OnUi([&] {
        Bar().m_nEdgeWidth = width;
        // SWP_FRAMECHANGED makes the bar calculate its frame again, so m_rectEdge picks up the new
        // width at once instead of at the next layout.
        Bar().SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
    });
}

// Create: sizes from the panel, child id 0, failure.
void Create(const Bars& bars) {
    const HWND frame = bars.frame;
    winui::OnUi([&] {
        // dlg is declared before second, so second is destroyed first. It is also destroyed
        // explicitly below, while the panel still exists.
        CConfigDialog dlg(nullptr);
        CDockingDialogBar second;
        BOOL ok =
            second.Create(Frame(), &dlg, CString("Second"), IDD_CONFIG_PANEL, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM);
        ZCHECK(ok, "Create makes the bar and its panel");
        RECT rp = winui::WindowRect(dlg.m_hWnd);
        int w = Width(rp), h = Height(rp);
        // With a panel of w x h pixels, the floating size is w x (h - 10), the top or bottom
        // thickness is h - 10, and the side thickness is w.
        ZCHECK_EQ(w, (int)second.m_sizeFloating.cx, "the floating width is the panel's width");
        ZCHECK_EQ(h - 10, (int)second.m_sizeFloating.cy, "the floating height is the panel's height less 10");
        ZCHECK_EQ(h - 10, second.m_nHorzThickness, "so is the thickness at the top or bottom");
        ZCHECK_EQ(w, second.m_nVertThickness, "the thickness at a side is the panel's width");
        SIZE t = TemplateSize(dlg.m_hWnd);
        ZCHECK(w == t.cx && h == t.cy, "the panel is template 134, 293 x 20 dialog units");
        ZCHECK_EQ(0, GetDlgCtrlID(second.m_hWnd), "the bar's child id is 0, not the template id");
        ZCHECK(GetParent(dlg.m_hWnd) == second.m_hWnd, "the panel is a child of the bar");
        ZCHECK_EQ(std::string("Second"), winui::Text(second.m_hWnd), "the title is the bar's window text");
        ZCHECK(second.m_pPanel == &dlg, "the bar keeps the panel");
        // A click in a bar that is in no dock bar does nothing.
        SendMessageA(second.m_hWnd, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5));
        ZCHECK(!second.IsFloating() && GetParent(second.m_hWnd) == frame,
               "a double-click toggles nothing while the bar has no dock bar");
        second.DestroyWindow();

        CConfigDialog dlg2(nullptr);
        CDockingDialogBar orphan;
        // A null parent makes Create fail. The check below shows the style is stored before that
        // failure.
        ok = orphan.Create(nullptr, &dlg2, CString("Orphan"), IDD_CONFIG_PANEL, WS_CHILD | WS_VISIBLE | CBRS_BOTTOM);
        ZCHECK(!ok, "Create fails without a parent window");
        ZCHECK(orphan.m_pPanel == nullptr && dlg2.m_hWnd == nullptr, "and then makes no panel");
        ZCHECK_EQ((DWORD)CBRS_BOTTOM, orphan.m_dwStyle, "the bar style is set all the same");
    });
}

// Docked at the bottom.
void DockedAtBottom(const Bars& bars) {
    const HWND frame = bars.frame, bar = bars.bar, panel = bars.panel;
    SIZE t = TemplateSize(panel);
    RECT rBar = winui::WindowRect(bar);
    int thick = 0;
    UINT side = 0;
    DWORD style = 0;
    winui::OnUi([&] {
        thick = Bar().m_nHorzThickness;
        side = Bar().m_nDockSide;
        style = Bar().m_dwStyle;
    });
    // The thickness is derived from the panel: 20 dialog units in pixels, less 10.
    ZCHECK_EQ((int)t.cy - 10, thick, "the frame's bar has the panel's height less 10 as its thickness");
    ZCHECK_EQ(thick, Height(rBar), "docked at the bottom the bar is that high");
    ZCHECK_EQ(TopDockWidth() + 4, Width(rBar), "and as wide as the top dock bar plus 4");
    ZCHECK_EQ((UINT)AFX_IDW_DOCKBAR_BOTTOM, side, "it knows its side");
    ZCHECK_EQ((DWORD)0x8D00, style, "bottom alignment with the left, right and bottom borders");
    ZCHECK(winui::SameRect(winui::ClientScreenRect(bar), rBar), "its client area is the whole window");
    ZCHECK(winui::SameRect(winui::WindowRect(panel), rBar), "the panel covers the bar");
    ZCHECK_EQ(winui::WindowRect(Frame()->m_wndStatusBar.m_hWnd).top, winui::WindowRect(bar).bottom,
              "the bar stands right above the status bar");

    // The widths go narrower, then wider, then narrower again, so both directions of the resize
    // are covered. The frame's height is kept at 500.
    for (int width : {700, 950, 640}) {
        winui::OnUi([&] { Frame()->SetWindowPos(nullptr, 0, 0, width, 500, SWP_NOMOVE | SWP_NOZORDER); });
        // Waits for the layout to settle before the rectangles are measured.
        winui::Sync();
        rBar = winui::WindowRect(bar);
        ZCHECK_EQ(TopDockWidth() + 4, Width(rBar), "the bar follows the frame's width, narrower or wider");
        ZCHECK_EQ(Width(winui::ClientScreenRect(frame)), TopDockWidth(), "the top dock bar spans the client area");
        ZCHECK_EQ(thick, Height(rBar), "and keeps its thickness");
        ZCHECK(winui::SameRect(winui::WindowRect(panel), winui::ClientScreenRect(bar)),
               "the panel still fills the bar");
    }
}

// Fixed and dynamic layouts.
void Layouts(const Bars&) {
    winui::OnUi([&] {
        CDockingDialogBar& b = Bar();
        int topW = TopDockWidth();
        int leftH = Height(winui::WindowRect(Frame()->GetControlBar(AFX_IDW_DOCKBAR_LEFT)->m_hWnd));
        struct {
            BOOL bStretch, bHorz;
            int cx, cy;
        } fixed[] = {{TRUE, TRUE, 32767, b.m_nHorzThickness},
                     {TRUE, FALSE, b.m_nVertThickness, 32767},
                     {FALSE, TRUE, topW + 4, b.m_nHorzThickness},
                     {FALSE, FALSE, b.m_nVertThickness, leftH + 4}};
        for (const auto& f : fixed) {
            CSize s = b.CalcFixedLayout(f.bStretch, f.bHorz);
            ZCHECK(s.cx == f.cx && s.cy == f.cy, "CalcFixedLayout: stretched 32767, else the dock bar's length + 4");
        }
        CSize saved = b.m_sizeFloating;
        // LM_COMMIT stores the requested 150 as the floating width and keeps the saved height.
        CSize s = b.CalcDynamicLayout(150, LM_HORZ | LM_COMMIT);
        ZCHECK(s.cx == 150 && s.cy == saved.cy && b.m_sizeFloating.cx == 150,
               "LM_COMMIT stores the length as the floating width");
        // LM_LENGTHY makes 10 a height. It is raised to the minimum of 32 and stored, so the saved
        // size is put back on the next line.
        s = b.CalcDynamicLayout(10, LM_HORZ | LM_LENGTHY);
        ZCHECK(s.cy == 32 && b.m_sizeFloating.cy == 32, "LM_LENGTHY below 32 stores and returns a height of 32");
        b.m_sizeFloating = saved;
        // Without LM_COMMIT or LM_LENGTHY, the length 10 becomes a width of 32 and nothing is
        // stored.
        s = b.CalcDynamicLayout(10, LM_HORZ);
        ZCHECK(s.cx == 32 && s.cy == saved.cy, "a plain length below 32 gives the width 32");
        ZCHECK(b.m_sizeFloating == saved, "and stores nothing");
        s = b.CalcDynamicLayout(300, LM_HORZ);
        ZCHECK(s.cx == 300 && s.cy == saved.cy, "a plain length above 32 is taken as it is");
        s = b.CalcDynamicLayout(-1, LM_HORZ | LM_MRUWIDTH);
        ZCHECK(s == saved, "LM_MRUWIDTH gives the floating size");
        // LM_HORZDOCK ignores the length of -1 and answers with the docked size.
        s = b.CalcDynamicLayout(-1, LM_HORZ | LM_HORZDOCK);
        ZCHECK(s.cx == topW + 4 && s.cy == b.m_nHorzThickness, "a horizontal dock gives the docked size");
    });
}

// Hit-testing.
void HitTesting(const Bars& bars) {
    const HWND bar = bars.bar;
    RECT rBar = winui::WindowRect(bar);
    // All the regions start empty and the edge width is 0, so the default answer applies
    // everywhere.
    ZCHECK_EQ((LRESULT)HTCLIENT, HitAt(bar, Width(rBar) / 2, Height(rBar) / 2),
              "with empty regions and no edge the bar answers as any window");
    ZCHECK_EQ((LRESULT)HTCLIENT, HitAt(bar, 0, 0), "even at its corner");
    winui::OnUi([&] {
        CDockingDialogBar& b = Bar();
        b.m_rectHide.SetRect(0, 0, 20, 20);
        b.m_rectToggle.SetRect(10, 0, 40, 20);
        b.m_rectCaption.SetRect(0, 0, 100, 20);
        // The regions overlap, so the order of the checks decides. At (15,5), which is in both
        // hide and toggle, hide wins. At (20,5), hide's right side is excluded, so toggle answers.
        // At (100,5), caption's right side is excluded, so the edge answers. At (150,25), the
        // edge's bottom is excluded, so the client area answers.
        b.m_rectEdge.SetRect(0, 0, 200, 25);
        struct {
            int x, y;
            LRESULT hit;
        } cases[] = {{5, 5, HTSYSMENU},   {15, 5, HTSYSMENU},  {20, 5, HTMINBUTTON}, {39, 19, HTMINBUTTON},
                     {40, 5, HTCAPTION},  {99, 19, HTCAPTION}, {100, 5, HTSIZE},     {150, 24, HTSIZE},
                     {150, 25, HTCLIENT}, {200, 5, HTCLIENT}};
        for (const auto& c : cases)
            ZCHECK_EQ(c.hit, HitAt(bar, c.x, c.y),
                      "hide, toggle, caption, edge in this order; right and bottom edges outside");
        // A zero-width rectangle holds no point, so (15,10) falls through to the toggle region.
        b.m_rectHide.SetRect(5, 5, 5, 30);
        ZCHECK_EQ((LRESULT)HTMINBUTTON, HitAt(bar, 15, 10), "an empty region holds no point");
        b.m_rectHide.SetRectEmpty();
        b.m_rectToggle.SetRectEmpty();
        b.m_rectCaption.SetRectEmpty();
        // The edge width is still 0 here, so calculating the frame again leaves m_rectEdge empty.
        b.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_FRAMECHANGED);
        ZCHECK(b.m_rectEdge.IsRectEmpty(), "the next frame calculation empties the edge again");
    });
}

// Non-client painting lays the frame out again.
void NonClientPaint(const Bars& bars) {
    const HWND bar = bars.bar;
    winui::OnUi([&] {
        CDockingDialogBar& b = Bar();
        int old = b.m_nHorzThickness;
        // The stored thickness is raised by 7 without a layout. Only the WM_NCPAINT below can make
        // the window follow it.
        b.m_nHorzThickness = old + 7;
        // Clears the update region, so the GetUpdateRect check can prove that the paint itself
        // invalidated the bar.
        ValidateRect(bar, nullptr);
        SendMessageA(bar, WM_NCPAINT, 1, 0);
        ZCHECK_EQ(old + 7, Height(winui::WindowRect(bar)), "a non-client paint lays the bars out again");
        RECT upd;
        ZCHECK(GetUpdateRect(bar, &upd, FALSE), "and invalidates the bar's client area");
        b.m_dwStyle |= CBRS_FLOATING;
        b.m_nHorzThickness = old + 14;
        SendMessageA(bar, WM_NCPAINT, 1, 0);
        // With CBRS_FLOATING set, the raise to +14 has no effect and the height stays at +7.
        ZCHECK_EQ(old + 7, Height(winui::WindowRect(bar)), "with CBRS_FLOATING in its style it does not");
        b.m_dwStyle &= ~CBRS_FLOATING;
        b.m_nHorzThickness = old;
        // Restores the real layout, so the next scenarios start from the original thickness.
        Frame()->RecalcLayout();
        ZCHECK_EQ(old, Height(winui::WindowRect(bar)), "the old thickness comes back with the next layout");
    });
}

// Refitting the panel on position changes.
void Refitting(const Bars& bars) {
    const HWND bar = bars.bar, panel = bars.panel;
    winui::OnUi([&] {
        CDockingDialogBar& b = Bar();
        RECT before = winui::WindowRect(bar);
        ::MoveWindow(panel, 0, 0, 10, 10, FALSE);
        // A move by (-1,-1) with no size change keeps the bar in its dock bar.
        b.SetWindowPos(nullptr, -1, -1, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ZCHECK_EQ(10, Width(winui::WindowRect(panel)), "a move in the same dock bar leaves the panel alone");
        DWORD saved = b.m_dwStyle;
        // With all four border flags set, even a pure move refits the panel.
        b.m_dwStyle |= CBRS_BORDER_ANY;
        b.SetWindowPos(nullptr, -2, -2, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        ZCHECK(winui::SameRect(winui::WindowRect(panel), winui::ClientScreenRect(bar)),
               "unless all four borders are set");
        b.m_dwStyle = saved;
        // Puts the style back. SWP_FRAMECHANGED recomputes the frame for those borders.
        b.SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        ::MoveWindow(panel, 0, 0, 10, 10, FALSE);
        // A size 20 pixels narrower refits the panel. RecalcLayout below then restores the bar's
        // real size.
        b.SetWindowPos(nullptr, 0, 0, Width(before) - 20, Height(before), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ZCHECK(winui::SameRect(winui::WindowRect(panel), winui::ClientScreenRect(bar)),
               "any size change refits the panel");
        Frame()->RecalcLayout();
    });
    winui::Sync();
}

// Edge drag, docked at the bottom.
void EdgeDragAtBottom(const Bars& bars) {
    const HWND frame = bars.frame, bar = bars.bar;
    // A 6-pixel edge. At the bottom it is the top strip, rows 0 to 5, so its centre y is 3.
    SetEdge(6);
    struct {
        int dy;  // how far the pointer moves the edge up
        const char* rule;
    } drags[] = {{40, "dragging the edge up by 40 makes the bar 40 higher"},
                 {-1000, "a drag below the lower bound ends at 32"},
                 {5000, "a drag past the frame's height plus the thickness ends there"}};
    for (const auto& d : drags) {
        winui::OnUi([&] {
            CDockingDialogBar& b = Bar();
            int old = b.m_nHorzThickness;
            RECT rf = winui::WindowRect(frame);
            ZCHECK(b.m_rectEdge.Height() == 6 && b.m_rectEdge.top == 0, "at the bottom the edge is the top strip");
            RECT rb = winui::WindowRect(bar);
            // The press is 2 pixels below the bar's top, inside the 6-pixel strip.
            SendMessageA(bar, WM_NCLBUTTONDOWN, HTSIZE, MAKELPARAM(rb.left + 50, rb.top + 2));
            ZCHECK(b.m_bDragging && ::GetCapture() == bar, "a press on the edge starts a drag with the mouse captured");
            ZCHECK(b.m_rectDrag == b.m_rectEdge, "the drag rectangle starts as the edge strip");
            CPoint start = b.m_ptDragStart;
            ZCHECK(start == b.m_rectEdge.CenterPoint(), "the drag starts at the edge's centre");
            // Client point y + edge width is the window y of the pointer.
            int y = start.y - d.dy - 6;
            // The casts keep a negative y intact in the low 16 bits of the lParam.
            SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, (WORD)(short)y));
            ZCHECK_EQ(start.y - d.dy, (int)b.m_rectDrag.CenterPoint().y, "the drag rectangle follows the pointer");
            SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(50, (WORD)(short)y));
            ZCHECK(!b.m_bDragging && ::GetCapture() != bar, "releasing the button ends the drag");
            int expected = old + d.dy;
            // The upper bound, the frame's height plus the old thickness, is applied first, then
            // the lower bound of 32. For dy = -1000 the result is 32. For dy = 5000 the result is
            // the frame's height plus the old thickness.
            if (expected > Height(rf) + old) expected = Height(rf) + old;
            if (expected < 32) expected = 32;
            ZCHECK_EQ(expected, b.m_nHorzThickness, d.rule);
            ZCHECK_EQ(expected, Height(winui::WindowRect(bar)), "the frame lays the bar out with it");
            // Each drag starts again from the original thickness.
            b.m_nHorzThickness = old;
            Frame()->RecalcLayout();
        });
    }

    winui::OnUi([&] {
        CDockingDialogBar& b = Bar();
        int old = b.m_nHorzThickness;
        RECT rb = winui::WindowRect(bar);
        SendMessageA(bar, WM_NCLBUTTONDOWN, HTSIZE, MAKELPARAM(rb.left + 50, rb.top + 2));
        // The lParam names the bar itself as the new capture owner, so the drag goes on.
        SendMessageA(bar, WM_CAPTURECHANGED, 0, (LPARAM)bar);
        ZCHECK(b.m_bDragging, "a capture change that names the bar leaves the drag running");
        SendMessageA(bar, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(rb.left + 5, rb.top + 5));
        ZCHECK(b.m_bDragging && IsWindowVisible(bar), "a non-client press during the drag is ignored");
        // The pointer moves before the capture is taken. The unchanged thickness checked below
        // shows the cancelled drag does not commit this move.
        SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(50, (WORD)(short)-80));
        ::SetCapture(frame);
        ZCHECK(!b.m_bDragging, "another window taking the capture cancels the drag");
        ZCHECK_EQ(old, b.m_nHorzThickness, "and keeps the thickness");
        ZCHECK(::GetCapture() == frame, "the window that took the capture keeps it");
        ::ReleaseCapture();
    });
}

// Docked at the left: a shorter drag rectangle, the width changes.
void DockedAtLeft(const Bars& bars) {
    const HWND bar = bars.bar;
    const int thick = bars.thick;
    // The 6-pixel edge from the previous scenario stays set, so at the left it becomes the right
    // strip.
    winui::OnUi([&] { Frame()->DockControlBar(&Bar(), AFX_IDW_DOCKBAR_LEFT); });
    winui::Sync();
    winui::OnUi([&] {
        CDockingDialogBar& b = Bar();
        ZCHECK_EQ((UINT)AFX_IDW_DOCKBAR_LEFT, b.m_nDockSide, "docked at the left the bar knows its side");
        ZCHECK_EQ(b.m_nVertThickness, Width(winui::WindowRect(bar)), "and is as wide as its side thickness");
        ZCHECK(b.m_rectEdge.Width() == 6 && b.m_rectEdge.right == Width(winui::WindowRect(bar)),
               "its edge is the right strip");
        int old = b.m_nVertThickness;
        RECT rb = winui::WindowRect(bar);
        // The press is 2 pixels in from the right side, inside the edge strip.
        SendMessageA(bar, WM_NCLBUTTONDOWN, HTSIZE, MAKELPARAM(rb.right - 2, rb.top + 50));
        ZCHECK_EQ(b.m_rectEdge.bottom - 4, (int)b.m_rectDrag.bottom, "the drag rectangle is 4 pixels shorter");
        CPoint start = b.m_ptDragStart;
        SendMessageA(bar, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(start.x + 30, 50));
        SendMessageA(bar, WM_LBUTTONUP, 0, MAKELPARAM(start.x + 30, 50));
        // A move of 30 to the right, measured from the drag start, adds 30 to the side thickness.
        ZCHECK_EQ(old + 30, b.m_nVertThickness, "dragging the right edge 30 to the right widens the bar by 30");
        b.m_nVertThickness = old;
    });
    // The edge width goes back to 0 before docking at the bottom again, so later scenarios find
    // the bar as it started.
    SetEdge(0);
    winui::OnUi([&] { Frame()->DockControlBar(&Bar(), AFX_IDW_DOCKBAR_BOTTOM); });
    winui::Sync();
    ZCHECK_EQ(AFX_IDW_DOCKBAR_BOTTOM, ParentId(bar), "the bar docks at the bottom again");
    ZCHECK_EQ(thick, Height(winui::WindowRect(bar)), "with its old thickness");
}

// Caption actions: hide, toggle docking, double-clicks.
void CaptionActions(const Bars& bars) {
    const HWND bar = bars.bar;
    winui::OnUi([&] {
        RECT rb = winui::WindowRect(bar);
        // The hit code is passed directly in wParam, so the press hides the bar even though the
        // caption regions are empty.
        SendMessageA(bar, WM_NCLBUTTONDOWN, HTSYSMENU, MAKELPARAM(rb.left + 5, rb.top + 5));
    });
    ZCHECK(!IsWindowVisible(bar), "the hide region hides the bar");
    // Passes TRUE to show the bar and FALSE so the frame does not delay the layout.
    winui::OnUi([&] { Frame()->ShowControlBar(&Bar(), TRUE, FALSE); });
    ZCHECK(IsWindowVisible(bar), "ShowControlBar brings it back");

    winui::OnUi([&] {
        RECT rb = winui::WindowRect(bar);
        SendMessageA(bar, WM_NCLBUTTONDOWN, HTMINBUTTON, MAKELPARAM(rb.left + 5, rb.top + 5));
    });
    // Floating creates a mini frame. Sync lets that finish before the state is read.
    winui::Sync();
    BOOL bFloating = FALSE;
    winui::OnUi([&] { bFloating = Bar().IsFloating(); });
    ZCHECK(bFloating, "the toggle region floats a docked bar");
}

// Floating: default hit-testing, the floating layout.
void Floating(const Bars& bars) {
    const HWND bar = bars.bar, panel = bars.panel;
    const int thick = bars.thick;
    BOOL bFloating = FALSE;
    winui::OnUi([&] { bFloating = Bar().IsFloating(); });
    ZCHECK(bFloating, "the bar floats");
    // Everything below needs the floating frame, so the scenario stops here if the toggle did not
    // float the bar.
    if (!bFloating) return;
    winui::OnUi([&] {
        CDockingDialogBar& b = Bar();
        HWND mini = b.GetDockingFrame()->m_hWnd;
        ZCHECK(!(GetWindowLongA(mini, GWL_STYLE) & MFS_4THICKFRAME),
               "the floating frame may be sized by its corners once the bar is laid out");
        RECT rb = winui::WindowRect(bar);
        ZCHECK(winui::SameRect(winui::WindowRect(panel), winui::ClientScreenRect(bar)),
               "the panel fills the floating bar");
        ZCHECK(Width(rb) == b.m_sizeFloating.cx && Height(rb) == b.m_sizeFloating.cy,
               "a floating bar has its floating size");
        b.m_rectHide.SetRect(0, 0, 50, 50);
        // The hide region covers (5,5), but a floating bar ignores its regions and gives the
        // default answer.
        ZCHECK_EQ((LRESULT)HTCLIENT, HitAt(bar, 5, 5), "a floating bar always gets the default answer");
        b.m_rectHide.SetRectEmpty();

        CSize saved = b.m_sizeFloating;
        RECT rf = winui::WindowRect(mini);
        // With a bottom-edge-only hit, the layout ignores the pointer and uses the plain height
        // rule: 10 is raised to 32.
        b.m_pDockContext->m_nHitTest = HTBOTTOM;
        CSize s = b.CalcDynamicLayout(10, LM_HORZ | LM_LENGTHY);
        ZCHECK(s.cy == 32, "a resize by the bottom edge alone takes the plain height rule");
        b.m_sizeFloating = saved;

        POINT p = {rf.right + 40, rf.bottom + 30};
        SetCursorPos(p.x, p.y);
        // Reads the position back, because the system may have clamped it to the screen. The
        // expected values below use the position actually set.
        GetCursorPos(&p);
        b.m_pDockContext->m_nHitTest = HTBOTTOMRIGHT;
        s = b.CalcDynamicLayout(10, LM_HORZ | LM_LENGTHY);
        // The width is measured from the frame's left side to the pointer, and it is never less
        // than m_cxMinTrack.
        ZCHECK_EQ((int)std::max<LONG>(p.x - rf.left, b.m_cxMinTrack), (int)s.cx,
                  "a bottom-right resize takes the width from the pointer");
        ZCHECK_EQ((int)std::max<LONG>(p.y - b.m_cySmallCaption - rf.top, b.m_cyMinTrack), (int)s.cy,
                  "and the height below the small caption");
        ZCHECK(b.m_sizeFloating == s, "and stores the size");

        p.x = rf.left - 30;
        p.y = rf.top - 20;
        SetCursorPos(p.x, p.y);
        GetCursorPos(&p);
        // Clears the drag rectangle, so the checks below only see the values that the top-left
        // resize writes into it.
        b.m_pDockContext->m_rectFrameDragHorz.SetRect(0, 0, 0, 0);
        b.m_pDockContext->m_nHitTest = HTTOPLEFT;
        s = b.CalcDynamicLayout(10, LM_HORZ | LM_LENGTHY);
        ZCHECK_EQ((int)std::max<LONG>(rf.right - p.x, b.m_cxMinTrack), (int)s.cx,
                  "a top-left resize measures the width from the right edge");
        // Measured from the opposite sides: the width from the right side and the height from the
        // bottom less the small caption, both kept at or above the minimums. The height is then
        // less 1.
        ZCHECK_EQ((int)std::max<LONG>(rf.bottom - b.m_cySmallCaption - p.y, b.m_cyMinTrack) - 1, (int)s.cy,
                  "and the height from the bottom edge, less 1");
        CRect& drag = b.m_pDockContext->m_rectFrameDragHorz;
        ZCHECK_EQ((int)std::min<LONG>(p.y, rf.bottom - b.m_cySmallCaption - b.m_cyMinTrack), (int)drag.top,
                  "it moves the frame's top to the pointer");
        ZCHECK_EQ((int)std::min<LONG>(p.x, rf.right - b.m_cxMinTrack) - 1, (int)drag.left,
                  "and its left one pixel before it");
        // Resets the hit code and the size, so the layouts that follow do not take the pointer
        // path.
        b.m_pDockContext->m_nHitTest = HTNOWHERE;
        b.m_sizeFloating = saved;
    });

    // A real corner resize of the floating frame: the docking context's
    // loop asks the bar, which measures from the pointer.
    winui::OnUi([&] {
        CDockingDialogBar& b = Bar();
        HWND mini = b.GetDockingFrame()->m_hWnd;
        RECT rf = winui::WindowRect(mini);
        POINT p = {rf.right + 60, rf.bottom + 40};
        SetCursorPos(p.x, p.y);
        GetCursorPos(&p);
        // The move and the release are queued before the press. The press handler runs the resize
        // loop inside SendMessageA, and that loop reads these two messages. The release ends the
        // loop, as the HTNOWHERE check below shows.
        PostMessageA(mini, WM_MOUSEMOVE, MK_LBUTTON, 0);
        PostMessageA(mini, WM_LBUTTONUP, 0, 0);
        SendMessageA(mini, WM_NCLBUTTONDOWN, HTBOTTOMRIGHT, MAKELPARAM(rf.right - 1, rf.bottom - 1));
        // The posted move carries no coordinates, so the expected size comes from the cursor
        // position set above.
        int cx = std::max<int>(p.x - rf.left, b.m_cxMinTrack);
        int cy = std::max<int>(p.y - b.m_cySmallCaption - rf.top, b.m_cyMinTrack);
        ZCHECK(b.m_sizeFloating.cx == cx && b.m_sizeFloating.cy == cy,
               "dragging the floating frame's corner gives the bar the size the pointer asks");
        RECT rb = winui::WindowRect(bar);
        ZCHECK(Width(rb) == cx && Height(rb) == cy, "the bar takes that size");
        RECT rf2 = winui::WindowRect(mini);
        ZCHECK(rf2.left == rf.left && rf2.top == rf.top && Width(rf2) > Width(rf) && Height(rf2) > Height(rf),
               "the frame grows from its top-left corner");
        ZCHECK(winui::SameRect(winui::WindowRect(panel), winui::ClientScreenRect(bar)),
               "the panel fills the resized bar");
        ZCHECK_EQ(HTNOWHERE, b.m_pDockContext->m_nHitTest, "the resize is over");
    });

    // The double-click is sent to the bar inside the floating frame, which docks it back on the
    // bottom side it came from.
    winui::OnUi([&] { SendMessageA(bar, WM_LBUTTONDBLCLK, 0, MAKELPARAM(5, 5)); });
    winui::Sync();
    winui::OnUi([&] { bFloating = Bar().IsFloating(); });
    ZCHECK(!bFloating && ParentId(bar) == AFX_IDW_DOCKBAR_BOTTOM,
           "a double-click on the floating bar docks it where it was");
    // Docking again restores the thickness that was read before any scenario ran.
    ZCHECK_EQ(thick, Height(winui::WindowRect(bar)), "at its docked thickness");
    ZCHECK(winui::SameRect(winui::WindowRect(panel), winui::ClientScreenRect(bar)), "with the panel filling it");
}

}  // namespace

int main() {
    // The callback receives the main frame's window once it exists. Every scenario runs inside it.
    return winui::RunProgram(winui::AtMainWindow([](HWND frame) {
        Bars b;
        b.frame = frame;
        b.bar = Bar().m_hWnd;
        b.panel = Frame()->m_dlgConfig.m_hWnd;
        // The starting thickness is read once and shared, so DockedAtLeft and Floating can check
        // the return to it.
        winui::OnUi([&] { b.thick = Bar().m_nHorzThickness; });
        // The order matters. Each scenario starts from the state the one before it left. Floating
        // needs the bar floated by CaptionActions, and DockedAtLeft must dock the bar back at the
        // bottom for the scenarios after it.
        const struct {
            const char* name;
            void (*run)(const Bars&);
        } scenarios[] = {
            {"created from its panel", Create},
            {"docked at the bottom", DockedAtBottom},
            {"fixed and dynamic layouts", Layouts},
            {"hit-testing", HitTesting},
            {"non-client painting", NonClientPaint},
            {"refitting the panel", Refitting},
            {"the edge drag at the bottom", EdgeDragAtBottom},
            {"docked at the left", DockedAtLeft},
            {"caption actions", CaptionActions},
            {"floating", Floating},
        };
        // Each entry runs under its name, with the same shared Bars.
        for (const auto& sc : scenarios) winui::Scenario(sc.name, [&] { sc.run(b); });
    }));
}
