// The status bar's size grip: the main frame can be sized, so its status bar
// has a grip at the right end while the frame is not maximised (drawn, hit
// as the frame's bottom-right corner, left free by the panes); a maximised
// frame shows none, and a frame of fixed size never gets one.
#include "tests/win/shell/shell_helpers.h"

#include <map>
#include <set>

using namespace shelltest;

namespace {

struct GripState {
    bool styled = false;    // SBARS_SIZEGRIP
    LRESULT hit = 0;        // hit test 3 pixels inside the bar's bottom-right corner
    int lastPaneRight = 0;  // the right edge of the last pane
    int clientRight = 0;
    bool gripDrawn = false;
};

// The grip's ridges: in the lower-right half of the bar's 14 x 14 corner,
// pixels of another colour than the ground over at least three rows and
// three columns (a pane's edge there is one column).
bool GripDrawn(const winui::Pixels& p) {
    const int n = 14, x0 = p.width - n, y0 = p.height - n;
    if (x0 < 0 || y0 < 0) return false;
    std::map<COLORREF, int> seen;
    for (int y = y0; y < p.height; ++y)
        for (int x = x0; x < p.width; ++x) ++seen[p.at(x, y)];
    COLORREF ground = 0;
    int most = 0;
    for (const auto& c : seen)
        if (c.second > most) most = c.second, ground = c.first;
    std::set<int> rows, cols;
    for (int y = y0; y < p.height; ++y)
        for (int x = x0; x < p.width; ++x)
            if ((x - x0) + (y - y0) >= n && p.at(x, y) != ground) rows.insert(y), cols.insert(x);
    return rows.size() >= 3 && cols.size() >= 3;
}

// Turns the lock keys off and lets the bar show it: a lit indicator's text
// can reach into the corner where a grip would be drawn.
void LockKeysOff(HWND bar) {
    winui::OnUi([bar] {
        BYTE state[256];
        GetKeyboardState(state);
        state[VK_CAPITAL] = state[VK_NUMLOCK] = state[VK_SCROLL] = 0;
        SetKeyboardState(state);
        SendMessageA(bar, WM_IDLEUPDATECMDUI, TRUE, 0);
    });
}

GripState ReadGrip(HWND bar) {
    GripState g;
    LockKeysOff(bar);
    g.styled = (GetWindowLongA(bar, GWL_STYLE) & SBARS_SIZEGRIP) != 0;
    RECT r = winui::WindowRect(bar);
    g.hit = SendMessageA(bar, WM_NCHITTEST, 0, MAKELPARAM(r.right - 3, r.bottom - 3));
    int parts = static_cast<int>(SendMessageA(bar, SB_GETPARTS, 0, 0));
    RECT pane = {};
    SendMessageA(bar, SB_GETRECT, parts - 1, reinterpret_cast<LPARAM>(&pane));
    g.lastPaneRight = pane.right;
    g.clientRight = winui::ClientRect(bar).right;
    g.gripDrawn = GripDrawn(winui::Capture(bar));
    return g;
}

void CheckShown(const GripState& g, const std::string& when) {
    ZCHECK(g.styled, "the status bar of a sizable frame has a size grip " + when);
    ZCHECK_EQ((LRESULT)HTBOTTOMRIGHT, g.hit, "its right end is the frame's bottom-right corner " + when);
    ZCHECK(g.gripDrawn, "the grip is drawn " + when);
    ZCHECK(g.lastPaneRight <= g.clientRight - GetSystemMetrics(SM_CXVSCROLL),
           "the last pane leaves the grip room " + when + " (ends at " + std::to_string(g.lastPaneRight) + " of " +
               std::to_string(g.clientRight) + ")");
}

void CheckHidden(const GripState& g, const std::string& when) {
    ZCHECK(g.hit != HTBOTTOMRIGHT, "no grip is hit " + when);
    ZCHECK(!g.gripDrawn, "no grip is drawn " + when);
    ZCHECK(g.lastPaneRight > g.clientRight - GetSystemMetrics(SM_CXVSCROLL),
           "the panes reach the bar's end " + when + " (last ends at " + std::to_string(g.lastPaneRight) + " of " +
               std::to_string(g.clientRight) + ")");
}

// A frame that cannot be sized, with a status bar of the same indicators.
class CFixedFrame : public CFrameWnd {
public:
    CStatusBar m_wndStatusBar;
};

}  // namespace

int main() {
    return RunWithMainWindow([](HWND frame) {
        HWND bar = winui::StatusBar();
        ZCHECK(bar != nullptr, "the frame has its status bar");
        if (!bar) return;

        ZCHECK(IsZoomed(frame), "the frame starts maximised");
        GripState maximised = ReadGrip(bar);
        ZCHECK(maximised.styled, "the status bar has the grip style while the frame is maximised");
        CheckHidden(maximised, "while the frame is maximised");

        winui::OnUi([frame] { ShowWindow(frame, SW_RESTORE); });
        winui::Sync();
        ZCHECK(!IsZoomed(frame), "the frame is restored");
        CheckShown(ReadGrip(bar), "once the frame is restored");

        winui::OnUi([frame] { ShowWindow(frame, SW_MAXIMIZE); });
        winui::Sync();
        CheckHidden(ReadGrip(bar), "when the frame is maximised again");

        // A frame of fixed size.
        CFixedFrame* fixed = nullptr;
        HWND fixedBar = nullptr;
        winui::OnUi([&] {
            fixed = new CFixedFrame;
            if (!fixed->Create(nullptr, "Fixed", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CRect(100, 100, 500, 300))) {
                delete fixed;
                fixed = nullptr;
                return;
            }
            static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
            if (fixed->m_wndStatusBar.Create(fixed) && fixed->m_wndStatusBar.SetIndicators(indicators, 4))
                fixedBar = fixed->m_wndStatusBar.m_hWnd;
            fixed->RecalcLayout();
            fixed->ShowWindow(SW_SHOWNOACTIVATE);
        });
        ZCHECK(fixedBar != nullptr, "a frame of fixed size gets a status bar");
        if (fixedBar) {
            GripState g = ReadGrip(fixedBar);
            ZCHECK(!g.styled, "the status bar of a frame of fixed size has no size grip");
            CheckHidden(g, "in a frame of fixed size");
        }
        if (fixed) winui::OnUi([&] { fixed->DestroyWindow(); });
    });
}
