// The program as it first comes up: the maximised frame and its title, the
// menus with their states, the toolbar, the status bar and the "Config Panel"
// bar at the bottom, each part a scenario of its own.
#include "tests/win/shell/shell_helpers.h"

using namespace shelltest;

// Passes only when the frame is maximised, titled for the untitled document, has an icon and shows
// the view as a visible pane.
static void CheckFrame(HWND frame) {
    ZCHECK(IsZoomed(frame), "the frame is shown maximised");
    ZCHECK_EQ(std::string("Untitled - Zarn"), winui::Text(frame),
              "the title names the untitled document and the program");
    // The class icon is read first; when the class has none, WM_GETICON asks for the big icon set
    // on the window itself, so either place counts.
    HICON icon = reinterpret_cast<HICON>(GetClassLongPtrA(frame, GCLP_HICON));
    if (!icon) icon = reinterpret_cast<HICON>(SendMessageA(frame, WM_GETICON, ICON_BIG, 0));
    ZCHECK(icon != nullptr, "the frame carries the application icon");
    ZCHECK(ViewWindow() != nullptr && IsWindowVisible(ViewWindow()), "the view is the frame's visible pane");
}

// One expected row of a popup menu, listed in menu order; a null text marks a separator, whose
// other fields are then ignored.
struct ExpectedItem {
    UINT id;
    const char* text;  // nullptr for a separator
    bool enabled;
    bool checked;
};

// Compares the popup at bar position index with the expected rows. A wrong count is reported once,
// and the loop stops at the shorter list so that neither vector is read past its end.
static void CheckPopup(int index, const std::vector<ExpectedItem>& expected, const char* name) {
    std::vector<winui::MenuItem> items = winui::MenuItems(index);
    ZCHECK_EQ(expected.size(), items.size(), std::string(name) + ": item count");
    for (size_t i = 0; i < expected.size() && i < items.size(); ++i) {
        const ExpectedItem& e = expected[i];
        const winui::MenuItem& m = items[i];
        std::string where = std::string(name) + " item " + std::to_string(i);
        // Only the separator flag is checked for a separator row; text, command, enabled and check
        // state are checked for every other row.
        if (!e.text) {
            ZCHECK(m.separator, where + " is a separator");
            continue;
        }
        ZCHECK_EQ(std::string(e.text), m.text, where + ": text");
        ZCHECK_EQ(e.id, m.id, where + ": command");
        ZCHECK_EQ(e.enabled, m.enabled, where + ": enabled state");
        ZCHECK_EQ(e.checked, m.checked, where + ": check mark");
    }
}

static void CheckMenus() {
    std::vector<std::string> bar = winui::MenuBarTexts();
    ZCHECK(bar == std::vector<std::string>({"&File", "&View", "&Help"}), "the menu bar holds File, View and Help");

    // The File popup has separators at positions 1, 2 and 4, and the "Recent File" placeholder at
    // position 3 is disabled because no file has been opened yet.
    CheckPopup(0,
               {
                   {ID_FILE_OPEN, "&Open...\tCtrl+O", true, false},
                   {0, nullptr, false, false},
                   {0, nullptr, false, false},
                   {ID_FILE_MRU_FILE1, "Recent File", false, false},
                   {0, nullptr, false, false},
                   {ID_APP_EXIT, "E&xit", true, false},
               },
               "File");
    // Toolbar and Status Bar start checked because both bars are shown; Progress starts unchecked.
    CheckPopup(1,
               {
                   {ID_VIEW_TOOLBAR, "&Toolbar", true, true},
                   {ID_VIEW_STATUS_BAR, "&Status Bar", true, true},
                   {ID_VIEW_PROGRESS, "Progress", true, false},
               },
               "View");
    CheckPopup(2, {{ID_APP_ABOUT, "&About Zarn...", true, false}}, "Help");
}

static void CheckToolbar(HWND frame) {
    HWND tb = winui::Toolbar();
    ZCHECK(tb != nullptr && IsWindowVisible(tb), "the toolbar is shown");
    if (!tb) return;
    ZCHECK((GetWindowLongA(tb, GWL_STYLE) & TBSTYLE_FLAT) != 0, "the toolbar is flat");
    ZCHECK_EQ(AFX_IDW_DOCKBAR_TOP, GetDlgCtrlID(GetParent(tb)), "the toolbar is docked at the top");

    // A zero marks a position that must be a separator, so the six entries are four buttons and
    // two separators.
    const int expected[] = {ID_FILE_OPEN, 0, ID_APP_ABOUT, 0, ID_PAUSE_RESUME, IDC_STOP};
    int count = static_cast<int>(SendMessageA(tb, TB_BUTTONCOUNT, 0, 0));
    ZCHECK_EQ(6, count, "the toolbar has four buttons and two separators");
    // The loop is bounded by 6 as well as by count so that a toolbar with extra buttons does not
    // read past the expected array.
    for (int i = 0; i < count && i < 6; ++i) {
        TBBUTTON b = {};
        SendMessageA(tb, TB_GETBUTTON, i, reinterpret_cast<LPARAM>(&b));
        bool sep = (b.fsStyle & TBSTYLE_SEP) != 0;
        ZCHECK_EQ(expected[i] == 0, sep, "button " + std::to_string(i) + " is a separator where the bar has one");
        if (!sep) ZCHECK_EQ(expected[i], b.idCommand, "button " + std::to_string(i) + ": command");
    }

    // Command states come from the idle update.
    bool settled = winui::WaitFor([] {
        // Each poll syncs with the window thread first, so the idle update can run before the
        // button states are read.
        winui::Sync();
        return !winui::ToolbarButton(ID_PAUSE_RESUME).enabled && !winui::ToolbarButton(IDC_STOP).enabled &&
               winui::ToolbarButton(ID_FILE_OPEN).enabled;
    });
    ZCHECK(settled, "the command states of the buttons settle");
    ZCHECK(winui::ToolbarButton(ID_FILE_OPEN).enabled, "Open is enabled");
    ZCHECK(winui::ToolbarButton(ID_APP_ABOUT).enabled, "About is enabled");
    ZCHECK(!winui::ToolbarButton(ID_PAUSE_RESUME).enabled, "pause/resume is disabled before any run");
    ZCHECK(!winui::ToolbarButton(IDC_STOP).enabled, "stop is disabled before any run");

    // Each value starts at -1, so a read that never runs fails the checks below instead of passing
    // by chance.
    int pauseImage = -1, playImage = -1, runState = -1;
    // The frame's members are read on the window thread.
    winui::OnUi([&] {
        pauseImage = Frame()->m_nPauseImage;
        playImage = Frame()->m_nPlayImage;
        runState = Frame()->m_nRunState;
    });
    ZCHECK_EQ(1, runState, "the run state starts as not paused");
    // Images 0 to 3 belong to the four buttons, so the play picture is added at index 4 and the
    // pause picture at 5, which gives six images in all.
    ZCHECK_EQ(4, playImage, "the play picture follows the toolbar's four images");
    ZCHECK_EQ(5, pauseImage, "the pause picture follows the play picture");
    ZCHECK_EQ(pauseImage, winui::ToolbarButton(ID_PAUSE_RESUME).image,
              "after the first focus gain the pause/resume button shows the pause picture");
    ZCHECK_EQ(6, winui::ToolbarImageCount(), "the toolbar holds its four images and the two pictures");

    RECT client = {};
    GetClientRect(frame, &client);
    // The client rectangle is mapped as two points into screen coordinates, so it can be compared
    // with the toolbar's window rectangle.
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    RECT tr = winui::WindowRect(tb);
    // A margin of 4 pixels either way allows for the border of the dock bar.
    ZCHECK(tr.top >= client.top - 4 && tr.top <= client.top + 4,
           "the toolbar sits at the top of the client area (client top " + std::to_string(client.top) +
               ", toolbar top " + std::to_string(tr.top) + ")");
}

// Dark pixels (text) inside a status-bar pane, away from its border.
static int PaneInk(HWND sb, int pane) {
    // SB_GETRECT gives the pane's rectangle in the status bar's client coordinates, and the
    // capture is read in the same coordinates.
    RECT r = {};
    SendMessageA(sb, SB_GETRECT, pane, reinterpret_cast<LPARAM>(&r));
    winui::Pixels p = winui::Capture(sb);
    int n = 0;
    // An inset of 2 pixels on each side keeps the pane's border out of the count.
    for (int y = r.top + 2; y < r.bottom - 2; ++y)
        for (int x = r.left + 2; x < r.right - 2; ++x) {
            COLORREF c = p.at(x, y);
            // Weighted brightness out of 255: black (0,0,0) gives 0 and counts, while mid grey
            // (128,128,128) gives 128 and does not.
            if ((GetRValue(c) * 30 + GetGValue(c) * 59 + GetBValue(c) * 11) / 100 < 100) ++n;
        }
    return n;
}

static void CheckStatusBar(HWND frame) {
    HWND sb = winui::StatusBar();
    ZCHECK(sb != nullptr && IsWindowVisible(sb), "the status bar is shown");
    if (!sb) return;
    // Pane 0 holds messages; panes 1 to 3 are the CAP, NUM and SCRL indicators, in the order the
    // loop below reads them.
    ZCHECK_EQ(4, winui::StatusPaneCount(), "the status bar has the message pane and three indicators");

    // The view writes its frame rate into the message pane whenever it
    // paints, so at rest the pane holds either text.
    bool idle = winui::WaitFor([] {
        winui::Sync();
        std::string t = winui::StatusPaneText(0);
        // Both texts are accepted, since the view can overwrite "Ready" with its rate whenever it
        // paints.
        return t == "Ready" || t == "fps = 0.00";
    });
    ZCHECK(idle, "the message pane says \"Ready\" or the rate when the program is idle (it says \"" +
                     winui::StatusPaneText(0) + "\")");
    ZCHECK(PaneInk(sb, 0) > 0, "the message pane's text is drawn");

    RECT client = {};
    GetClientRect(frame, &client);
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    // The status bar must end exactly at the client area's bottom edge, with no margin.
    ZCHECK_EQ(client.bottom, winui::WindowRect(sb).bottom, "the status bar ends at the bottom of the client area");

    // The indicators follow the keyboard's lock keys.
    struct Case {
        bool caps, num, scroll;
    } cases[] = {{true, true, true}, {false, false, false}, {true, false, true}, {false, true, false}};
    for (const Case& c : cases) {
        // SetKeyboardState changes only the calling thread's key state, so it is called on the
        // window thread; the low bit set to 1 marks the key as toggled on.
        winui::PostToUi([c] {
            BYTE ks[256];
            GetKeyboardState(ks);
            ks[VK_CAPITAL] = c.caps ? 1 : 0;
            ks[VK_NUMLOCK] = c.num ? 1 : 0;
            ks[VK_SCROLL] = c.scroll ? 1 : 0;
            SetKeyboardState(ks);
        });
        // A lock key that is off must leave its pane's text empty.
        std::string want[3] = {c.caps ? "CAP" : "", c.num ? "NUM" : "", c.scroll ? "SCRL" : ""};
        bool follows = winui::WaitFor([&] {
            winui::Sync();
            return winui::StatusPaneText(1) == want[0] && winui::StatusPaneText(2) == want[1] &&
                   winui::StatusPaneText(3) == want[2];
        });
        ZCHECK(follows, std::string("the indicators read \"") + want[0] + "\", \"" + want[1] + "\", \"" + want[2] +
                            "\" for that keyboard state (got \"" + winui::StatusPaneText(1) + "\", \"" +
                            winui::StatusPaneText(2) + "\", \"" + winui::StatusPaneText(3) + "\")");
        // ... and the user sees them.
        bool on[3] = {c.caps, c.num, c.scroll};
        // The text alone is not enough: a pane is on when it has dark pixels and blank when it has
        // none.
        for (int pane = 1; pane <= 3; ++pane) {
            int ink = PaneInk(sb, pane);
            ZCHECK(on[pane - 1] ? ink > 0 : ink == 0, "indicator pane " + std::to_string(pane) +
                                                          (on[pane - 1] ? " shows its text" : " is blank") + " (" +
                                                          std::to_string(ink) + " dark pixels)");
        }
    }
}

static void CheckConfigBar(HWND frame) {
    HWND bar = nullptr;
    // The bar's handle is read from the frame on the window thread.
    winui::OnUi([&] { bar = Frame()->m_wndConfigBar.m_hWnd; });
    ZCHECK(bar != nullptr && IsWindowVisible(bar), "the \"Config Panel\" bar is shown");
    if (!bar) return;
    ZCHECK_EQ(std::string("Config Panel"), winui::Text(bar), "the bar's title");
    ZCHECK_EQ(0, GetDlgCtrlID(bar), "the bar's child id is 0");
    ZCHECK_EQ(AFX_IDW_DOCKBAR_BOTTOM, GetDlgCtrlID(GetParent(bar)), "the bar is docked at the bottom");

    HWND panel = GetWindow(bar, GW_CHILD);
    // #32770 is the system's dialog class, so the bar's first child must be a dialog.
    ZCHECK(panel != nullptr && winui::ClassName(panel) == "#32770", "the bar hosts its panel dialog");
    if (!panel) return;
    // 293 x 20 dialog units are turned into pixels by MapDialogRect using the panel's font.
    RECT templ = {0, 0, 293, 20};
    MapDialogRect(panel, &templ);
    RECT br = winui::WindowRect(bar);
    // The bar's height in pixels must equal the converted template height minus 10.
    ZCHECK_EQ(templ.bottom - 10, br.bottom - br.top, "the bar is as high as its panel's template less 10 pixels");

    RECT pr = winui::WindowRect(panel);
    RECT bc = winui::ClientRect(bar);
    // The bar's client rectangle is moved into screen coordinates, to match the panel's window
    // rectangle.
    MapWindowPoints(bar, nullptr, reinterpret_cast<POINT*>(&bc), 2);
    ZCHECK(winui::SameRect(pr, bc), "the panel covers the bar's client area");

    RECT client = {};
    GetClientRect(frame, &client);
    MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
    ZCHECK(br.left <= client.left && br.right >= client.right, "the bar spans the width of the frame");
    RECT sr = winui::WindowRect(winui::StatusBar());
    // A margin of 2 pixels allows for the borders where the bar and the status bar meet.
    ZCHECK(br.bottom <= sr.top + 2, "the bar lies above the status bar (bar bottom " + std::to_string(br.bottom) +
                                        ", status bar top " + std::to_string(sr.top) + ")");
    RECT vr = winui::WindowRect(ViewWindow());
    ZCHECK(vr.bottom <= br.top, "the view ends above the bar");
}

// Prompts of menu items in the message pane while the item is selected.
static void CheckPrompts(HWND frame) {
    // Positions 0 and 1 of the menu bar are File and View, as CheckMenus confirms.
    HMENU file = GetSubMenu(GetMenu(frame), 0);
    HMENU view = GetSubMenu(GetMenu(frame), 1);
    struct Case {
        HMENU menu;
        UINT id;
        const char* prompt;
    } cases[] = {
        {file, ID_FILE_OPEN, "Open an existing document"},
        {file, ID_APP_EXIT, "Quit the application; prompts to save documents"},
        {view, ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
        {view, ID_VIEW_PROGRESS, ""},
    };
    for (const Case& c : cases) {
        // SendMessage returns only after the frame has handled the selection, so the pane is read
        // without waiting.
        SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(c.id, MF_STRING), reinterpret_cast<LPARAM>(c.menu));
        ZCHECK_EQ(std::string(c.prompt), winui::StatusPaneText(0),
                  "the prompt of command " + std::to_string(c.id) + " while it is selected");
    }
    // A flags word of 0xFFFF with a null menu tells the frame that the menu has closed.
    SendMessageA(frame, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    // The pane may go back to "Ready" only later, so it is polled instead of read once.
    bool ready = winui::WaitFor([] {
        winui::Sync();
        return winui::StatusPaneText(0) == "Ready";
    });
    ZCHECK(ready, "closing the menu brings \"Ready\" back");
}

int main() {
    return RunWithMainWindow([](HWND frame) {
        // The snapshot is taken before any scenario changes menus, lock keys or the message pane.
        winui::Snapshot("startup");

        winui::Scenario("the frame", [&] { CheckFrame(frame); });
        winui::Scenario("the menus", [&] { CheckMenus(); });
        winui::Scenario("the toolbar", [&] { CheckToolbar(frame); });
        // This scenario leaves the lock keys as its last case set them: caps off, num on, scroll
        // off.
        winui::Scenario("the status bar", [&] { CheckStatusBar(frame); });
        winui::Scenario("the Config Panel bar", [&] { CheckConfigBar(frame); });
        winui::Scenario("the menu prompts", [&] { CheckPrompts(frame); });
    });
}
