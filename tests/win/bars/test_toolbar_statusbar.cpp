// Toolbar, status bar and docking in the program's main frame: where the bars sit, how
// they move between the dock bars and a floating frame, View > Toolbar and
// View > Status Bar, the toolbar's buttons and images, the status bar's
// panes and keyboard indicators, tooltips and fly-by prompts.
#include <string>

#include "tests/win/bars/bars_app.h"
#include "tests/support/wincheck.h"
#include "tests/support/winui.h"

// Drives the program's main frame through a fixed run of scenarios and checks, against the windows
// on screen and MFC's own answers, where the toolbar, docking bar and status bar sit and how they
// behave. A few helpers read the shared theApp frame: DockBar fetches the dock bars by their
// AFX_IDW ids, PaneText reads a status pane, MenuChecked reads a View tick, and CheckLayout
// asserts the starting layout. The scenarios run in order on one frame, so each one that moves or
// replaces a bar puts it back and ends with CheckLayout, leaving the next scenario the layout it
// expects. Frame calls go through winui::OnUi, and winui::Sync comes before checks that depend on
// the frame having laid itself out or run its idle updates.
static CBarsApp theApp;

namespace {

// Every helper and scenario reaches the frame through this, so they all act on the one frame the
// application object holds.
CMainFrame* Frame() { return theApp.m_pFrame; }

// SB_GETTEXTA copies the pane's text into buf; buf starts empty, so a pane that yields nothing
// reads as "". Pane 0 is the message pane, and panes 1 to 3 are the CAP, NUM and SCRL indicators
// used below.
std::string PaneText(HWND status, int pane) {
    char buf[256] = "";
    SendMessageA(status, SB_GETTEXTA, pane, (LPARAM)buf);
    return buf;
}

// GetControlBar looks the bar up by its control id and returns null when there is none; MFC's
// GetSafeHwnd gives nullptr for a null object, so a dock bar that was never created comes back as
// nullptr, which is what the first check in CheckLayout tests.
HWND DockBar(UINT id) {
    HWND h = nullptr;
    winui::OnUi([&] { h = Frame()->GetControlBar(id)->GetSafeHwnd(); });
    return h;
}

// An id absent from the menu's items reads as unticked, so a View item that is not there fails the
// tick checks instead of passing them.
bool MenuChecked(UINT id) {
    for (const winui::MenuItem& item : winui::MenuItems(1))
        if (item.id == id) return item.checked;
    return false;
}

// The layout every position-changing scenario must restore: toolbar in the top dock bar, docking
// bar in the bottom one, and the status bar a direct child of the frame below both. All rectangles
// are in screen coordinates, so they compare directly with the client area's screen rectangle.
void CheckLayout() {
    HWND frame = Frame()->m_hWnd;
    HWND top = DockBar(AFX_IDW_DOCKBAR_TOP), bottom = DockBar(AFX_IDW_DOCKBAR_BOTTOM);
    HWND tool = Frame()->m_wndToolBar.m_hWnd, status = Frame()->m_wndStatusBar.m_hWnd;
    HWND config = Frame()->m_wndConfigBar.m_hWnd;
    RECT client = winui::ClientScreenRect(frame);

    ZCHECK(top != nullptr && bottom != nullptr && DockBar(AFX_IDW_DOCKBAR_LEFT) != nullptr &&
               DockBar(AFX_IDW_DOCKBAR_RIGHT) != nullptr,
           "EnableDocking(CBRS_ALIGN_ANY) makes the four dock bars");
    ZCHECK_EQ(AFX_IDW_DOCKBAR_TOP, ParentId(tool), "the toolbar docks in the top dock bar");
    ZCHECK_EQ(AFX_IDW_DOCKBAR_BOTTOM, ParentId(config), "the docking bar docks in the bottom dock bar");
    ZCHECK(GetParent(status) == frame, "the status bar stays a child of the frame");

    RECT rTop = winui::WindowRect(top), rBottom = winui::WindowRect(bottom), rStatus = winui::WindowRect(status);
    RECT rTool = winui::WindowRect(tool);
    ZCHECK_EQ(client.top, rTop.top, "the top dock bar starts at the top of the client area");
    ZCHECK_EQ(Width(client), Width(rTop), "the top dock bar spans the client area");
    ZCHECK(Height(rTop) > 0, "the top dock bar holds the toolbar");
    ZCHECK(rTool.top == rTop.top && rTool.bottom <= rTop.bottom, "the toolbar lies in the top dock bar, at its top");
    ZCHECK(Height(rTool) >= 22, "the toolbar is at least one button high");
    ZCHECK_EQ(client.bottom, rStatus.bottom, "the status bar is at the bottom of the client area");
    ZCHECK_EQ(Width(client), Width(rStatus), "the status bar spans the client area");
    // Equal edges mean no gap: a status bar spanning y 580 to 600 needs the bottom dock bar to end
    // exactly at 580.
    ZCHECK_EQ(rStatus.top, rBottom.bottom, "the bottom dock bar sits just above the status bar");
    ZCHECK(Height(rBottom) > 0, "the bottom dock bar holds the docking bar");
}

}  // namespace

int main() {
    // The toolbar and status bar handles are fetched once here and reused by every scenario, so
    // the checks depend on these bars keeping their windows while they move between dock bars and
    // floating frames.
    return winui::RunProgram(winui::AtMainWindow([](HWND frame) {
        CheckLayout();
        HWND tool = Frame()->m_wndToolBar.m_hWnd;
        HWND status = Frame()->m_wndStatusBar.m_hWnd;

        // Docking at the bottom, at the left and back at the top.
        winui::Scenario("docking at the bottom, at the left and back at the top", [&] {
            // Docking an already docked bar moves it out of the top dock bar into the bottom one,
            // which already holds the docking bar.
            winui::OnUi([&] { Frame()->DockControlBar(&Frame()->m_wndToolBar, AFX_IDW_DOCKBAR_BOTTOM); });
            winui::Sync();
            ZCHECK_EQ(AFX_IDW_DOCKBAR_BOTTOM, ParentId(tool),
                      "DockControlBar moves the toolbar to the bottom dock bar");
            ZCHECK_EQ(0, Height(winui::WindowRect(DockBar(AFX_IDW_DOCKBAR_TOP))),
                      "the empty top dock bar takes no room");
            // Up to 4 pixels of overlap between the rows is allowed; the toolbar, docked after the
            // docking bar, must still land in a row beneath it.
            ZCHECK(winui::WindowRect(tool).top >= winui::WindowRect(Frame()->m_wndConfigBar.m_hWnd).bottom - 4,
                   "a bar docked later gets a row below the ones there");
            ZCHECK(winui::WindowRect(tool).bottom <= winui::WindowRect(status).top,
                   "both rows stay above the status bar");
            // The flags start at the opposite of the expected answer, so a call that leaves them
            // untouched fails the check.
            BOOL bHorz = FALSE, bVert = TRUE;
            winui::OnUi([&] {
                bHorz = Frame()->m_wndToolBar.IsHorzDocked();
                bVert = Frame()->m_wndToolBar.IsVertDocked();
            });
            ZCHECK(bHorz && !bVert, "docked at the bottom the toolbar is horizontal");

            winui::OnUi([&] { Frame()->DockControlBar(&Frame()->m_wndToolBar, AFX_IDW_DOCKBAR_LEFT); });
            winui::Sync();
            RECT rTool = winui::WindowRect(tool);
            winui::OnUi([&] { bVert = Frame()->m_wndToolBar.IsVertDocked(); });
            ZCHECK(bVert && ParentId(tool) == AFX_IDW_DOCKBAR_LEFT, "the toolbar docks at the left side");
            ZCHECK(Height(rTool) > Width(rTool), "docked at a side the toolbar stands upright");

            winui::OnUi([&] { Frame()->DockControlBar(&Frame()->m_wndToolBar, AFX_IDW_DOCKBAR_TOP); });
            winui::Sync();
            rTool = winui::WindowRect(tool);
            ZCHECK(Width(rTool) > Height(rTool), "back at the top the toolbar lies flat again");
            ZCHECK_EQ(0, Width(winui::WindowRect(DockBar(AFX_IDW_DOCKBAR_LEFT))), "the left dock bar empties");
            CheckLayout();
        });

        // Floating and docking again through the docking context.
        winui::Scenario("floating and docking again", [&] {
            BOOL bFloating = FALSE, bMini = FALSE;
            HWND mini = nullptr;
            winui::OnUi([&] {
                // FloatControlBar takes a screen point and wraps the bar in a CMiniDockFrameWnd;
                // the mini frame's handle is read in the same call so the check after
                // ToggleDocking can see that window has gone.
                Frame()->FloatControlBar(&Frame()->m_wndToolBar, CPoint(300, 300));
                bFloating = Frame()->m_wndToolBar.IsFloating();
                CFrameWnd* pMini = Frame()->m_wndToolBar.GetDockingFrame();
                bMini = pMini != nullptr && pMini->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd));
                mini = pMini != nullptr ? pMini->m_hWnd : nullptr;
            });
            winui::Sync();
            ZCHECK(bFloating && bMini, "a floating toolbar lives in a floating frame");
            ZCHECK(mini != nullptr && IsWindowVisible(mini), "the floating frame shows");
            ZCHECK_EQ(AFX_IDW_DOCKBAR_FLOAT, ParentId(tool), "its dock bar is the floating one");
            ZCHECK_EQ(0, Height(winui::WindowRect(DockBar(AFX_IDW_DOCKBAR_TOP))), "the top dock bar empties");
            RECT rMini = winui::WindowRect(mini);
            // Only containment of the point is checked, so the mini frame's border and caption
            // offsets do not matter.
            ZCHECK(rMini.left <= 300 && rMini.top <= 300 && rMini.right > 300,
                   "the floating frame is where it was asked");
            // ToggleDocking on a floating bar docks it back at the position the docking context
            // saved when it floated, here the top dock bar.
            winui::OnUi([&] { Frame()->m_wndToolBar.m_pDockContext->ToggleDocking(); });
            winui::Sync();
            ZCHECK_EQ(AFX_IDW_DOCKBAR_TOP, ParentId(tool), "toggling docks it where it was docked last");
            ZCHECK(!IsWindow(mini), "the emptied floating frame goes away");
            CheckLayout();
        });

        // Dragging the toolbar by its gripper (the docking context's loop,
        // fed with posted mouse messages; each carries the cursor position).
        winui::Scenario("dragging the toolbar by its gripper", [&] {
            BOOL bVert = FALSE, bFloating = FALSE;
            // Moves the toolbar to screen point to, or cancels the drag there when escape is true.
            auto drag = [&](POINT to, bool escape) {
                winui::OnUi([&] {
                    RECT rt = winui::WindowRect(tool);
                    // The start point sits 3 pixels in from the bar's left edge and 8 down, on the
                    // gripper the scenario drags by.
                    POINT from = {rt.left + 3, rt.top + 8};
                    // The messages are posted before StartDrag because StartDrag runs its own loop
                    // until a button-up or an Esc arrives; the cursor is moved first so the queued
                    // mouse move reports the target position.
                    SetCursorPos(to.x, to.y);
                    PostMessageA(tool, WM_MOUSEMOVE, MK_LBUTTON, 0);
                    if (escape)
                        PostMessageA(tool, WM_KEYDOWN, VK_ESCAPE, 0);
                    else
                        PostMessageA(tool, WM_LBUTTONUP, 0, 0);
                    // StartDrag captures the mouse and returns only after its loop has consumed
                    // the queued move and the button-up or Esc; the capture check after the cancel
                    // needs that capture released.
                    Frame()->m_wndToolBar.m_pDockContext->StartDrag(CPoint(from));
                });
                winui::Sync();
            };
            RECT client = winui::ClientScreenRect(frame);
            RECT before = winui::WindowRect(tool);
            // A drop at (200, 200) inside the client area would move the bar, so Esc must undo it;
            // SameRect checks the bar ended at exactly its old rectangle.
            drag(POINT{client.left + 200, client.top + 200}, true);
            ZCHECK(ParentId(tool) == AFX_IDW_DOCKBAR_TOP && winui::SameRect(before, winui::WindowRect(tool)),
                   "Esc cancels a drag and leaves the bar where it was");
            ZCHECK(GetCapture() == nullptr, "and gives the mouse back");
            // The client area's left edge at mid height lies over the left dock bar, so the drop
            // docks there.
            drag(POINT{client.left, (client.top + client.bottom) / 2}, false);
            winui::OnUi([&] { bVert = Frame()->m_wndToolBar.IsVertDocked(); });
            ZCHECK(ParentId(tool) == AFX_IDW_DOCKBAR_LEFT && bVert, "dropped on the left edge the toolbar docks there");
            // Deep inside the client area, away from every dock bar, the drop floats the bar.
            drag(POINT{client.left + 300, client.top + 200}, false);
            winui::OnUi([&] { bFloating = Frame()->m_wndToolBar.IsFloating(); });
            ZCHECK(bFloating, "dropped in the middle of the frame it floats");
            // The check expects a drop one pixel below the client top to dock the floating bar
            // back in the empty top dock bar.
            drag(POINT{client.left + 300, client.top + 1}, false);
            ZCHECK_EQ(AFX_IDW_DOCKBAR_TOP, ParentId(tool), "dragged back to the top edge it docks at the top");
            CheckLayout();
        });

        // Docking at a given place: rows above, below and beside the toolbar.
        winui::Scenario("docking at a given place", [&] {
            HWND config = Frame()->m_wndConfigBar.m_hWnd;
            // Offers the docking bar a 300 by 30 rectangle in screen coordinates, 400 pixels right
            // of the toolbar's left edge and dy pixels below its top; DockControlBar picks a row
            // in the top dock bar from where that rectangle falls.
            auto dockTopAt = [&](int dy) {
                winui::OnUi([&] {
                    RECT rt = winui::WindowRect(tool);
                    CRect rect(rt.left + 400, rt.top + dy, rt.left + 700, rt.top + dy + 30);
                    Frame()->DockControlBar(&Frame()->m_wndConfigBar, AFX_IDW_DOCKBAR_TOP, &rect);
                });
                winui::Sync();
            };
            // -60 puts the rectangle wholly above the toolbar's row, 200 below it, and 0 on the
            // toolbar's own row.
            dockTopAt(-60);
            ZCHECK_EQ(AFX_IDW_DOCKBAR_TOP, ParentId(config), "a bar docks in the dock bar it is dropped on");
            ZCHECK(winui::WindowRect(config).bottom <= winui::WindowRect(tool).top,
                   "dropped above the first row it gets a row above");
            dockTopAt(200);
            ZCHECK(winui::WindowRect(config).top >= winui::WindowRect(tool).bottom,
                   "dropped below the last row it gets a row below");
            dockTopAt(0);
            RECT rc = winui::WindowRect(config), rt2 = winui::WindowRect(tool);
            // 2 pixels of slack allow the two bars to overlap at their borders on the shared row.
            ZCHECK(rc.top == rt2.top && rc.left >= rt2.right - 2,
                   "dropped beside the toolbar it shares the toolbar's row");
            // Sending the docking bar back to the bottom dock bar restores what CheckLayout
            // expects.
            winui::OnUi([&] { Frame()->DockControlBar(&Frame()->m_wndConfigBar, AFX_IDW_DOCKBAR_BOTTOM); });
            winui::Sync();
            CheckLayout();
        });

        // View > Toolbar and View > Status Bar.
        winui::Scenario("View > Toolbar and View > Status Bar", [&] {
            ZCHECK(MenuChecked(ID_VIEW_TOOLBAR) && MenuChecked(ID_VIEW_STATUS_BAR),
                   "both View items are ticked while their bars show");
            // Each View command toggles its bar, so issuing both again further down shows both
            // bars and brings back their ticks.
            winui::Command(ID_VIEW_TOOLBAR);
            winui::Sync();
            ZCHECK(!IsWindowVisible(tool), "View > Toolbar hides the toolbar");
            ZCHECK(!MenuChecked(ID_VIEW_TOOLBAR), "and its tick goes");
            ZCHECK_EQ(0, Height(winui::WindowRect(DockBar(AFX_IDW_DOCKBAR_TOP))), "the frame gets the room back");
            winui::Command(ID_VIEW_STATUS_BAR);
            winui::Sync();
            ZCHECK(!IsWindowVisible(status), "View > Status Bar hides the status bar");
            ZCHECK(!MenuChecked(ID_VIEW_STATUS_BAR), "and its tick goes");
            // With the status bar hidden, nothing sits below the bottom dock bar, so its lower
            // edge meets the client bottom.
            ZCHECK_EQ(winui::ClientScreenRect(frame).bottom, winui::WindowRect(DockBar(AFX_IDW_DOCKBAR_BOTTOM)).bottom,
                      "the bottom dock bar moves down to the frame's edge");
            winui::Command(ID_VIEW_TOOLBAR);
            winui::Command(ID_VIEW_STATUS_BAR);
            winui::Sync();
            ZCHECK(IsWindowVisible(tool) && IsWindowVisible(status), "a second toggle shows both bars again");
            ZCHECK(MenuChecked(ID_VIEW_TOOLBAR) && MenuChecked(ID_VIEW_STATUS_BAR), "with their ticks");
            CheckLayout();
            // With bDelay TRUE, ShowControlBar only records the hide: the bar must still show
            // right after the call and be hidden once Sync has let the delayed hide happen.
            winui::OnUi([&] { Frame()->ShowControlBar(&Frame()->m_wndStatusBar, FALSE, TRUE); });
            ZCHECK(IsWindowVisible(status), "a delayed hide waits for the idle time");
            winui::Sync();
            ZCHECK(!IsWindowVisible(status), "and happens then");
            // With bDelay FALSE the bar shows within the call, so no Sync is needed before the
            // check; it also leaves the status bar shown for the later scenarios.
            winui::OnUi([&] { Frame()->ShowControlBar(&Frame()->m_wndStatusBar, TRUE, FALSE); });
            ZCHECK(IsWindowVisible(status), "an immediate show shows at once");
        });

        // Buttons: positions, info, images, command state.
        winui::Scenario("buttons: positions, info, images, command state", [&] {
            struct {
                UINT id;
                int index;
            } positions[] = {{ID_FILE_OPEN, 0}, {ID_APP_ABOUT, 2}, {ID_PAUSE_RESUME, 4}, {IDC_STOP, 5}, {12345, -1}};
            for (const auto& p : positions) {
                // -2 is neither a position nor CommandToIndex's -1, so a lambda that never ran
                // shows up as a failure.
                int index = -2;
                winui::OnUi([&] { index = Frame()->m_wndToolBar.CommandToIndex(p.id); });
                ZCHECK_EQ(p.index, index, "CommandToIndex finds each button of the resource, -1 for none");
            }
            // The stop button: the frame leaves its image alone.
            UINT nID = 0, nStyle = 0;
            int iImage = -1;
            winui::OnUi([&] { Frame()->m_wndToolBar.GetButtonInfo(5, nID, nStyle, iImage); });
            ZCHECK_EQ((UINT)IDC_STOP, nID, "GetButtonInfo gives the button's command");
            // Separators take no image, so the stop button at position 5 uses image 3.
            ZCHECK_EQ(3, iImage, "and its image, counted over the buttons only");
            ZCHECK(nStyle & TBBS_DISABLED, "a command nobody handles leaves its button disabled");
            // TBBS_DISABLED is kept in the high 16 bits, so masking to the low 16 bits leaves only
            // the button style.
            ZCHECK_EQ((UINT)TBBS_BUTTON, nStyle & 0xFFFF, "the button style is a push button");
            // nSepID starts at 99 so the separator must actively report command id 0.
            UINT nSepID = 99, nSepStyle = 0;
            int iSep = 0;
            winui::OnUi([&] { Frame()->m_wndToolBar.GetButtonInfo(1, nSepID, nSepStyle, iSep); });
            ZCHECK(nSepID == 0 && (nSepStyle & TBBS_SEPARATOR), "position 1 is a separator");

            // The frame adds the play and pause pictures from their resources
            // when it first gets the focus; one more comes from a bitmap object.
            int nPlay = -1, nPause = -1, nMore = -1, nCount = 0;
            winui::OnUi([&] {
                // SetFocus comes first so the images added on first focus exist before
                // m_nPlayImage and m_nPauseImage are read and before AddBitmap appends after them.
                Frame()->SetFocus();
                CToolBarCtrl& ctrl = Frame()->m_wndToolBar.GetToolBarCtrl();
                nPlay = Frame()->m_nPlayImage;
                nPause = Frame()->m_nPauseImage;
                CBitmap pause;
                pause.LoadBitmap(IDB_PAUSE);
                nMore = ctrl.AddBitmap(1, &pause);
                nCount = ImageList_GetImageCount(ctrl.GetImageList());
            });
            // The toolbar bitmap gives images 0 to 3, play becomes 4, pause 5 and the bitmap
            // object 6, so the list then holds 4 + 3 = 7.
            ZCHECK_EQ(4, nPlay, "an added image follows the four of the toolbar bitmap");
            ZCHECK_EQ(5, nPause, "a second one follows it");
            ZCHECK_EQ(6, nMore, "one added from a bitmap object follows those");
            ZCHECK_EQ(7, nCount, "the image list then holds seven images");
            winui::OnUi([&] {
                // The pause button at position 4 keeps its command and style and only swaps its
                // image for the one from the bitmap object; reading the info back shows what the
                // bar stored.
                Frame()->m_wndToolBar.GetButtonInfo(4, nID, nStyle, iImage);
                Frame()->m_wndToolBar.SetButtonInfo(4, nID, nStyle, nMore);
                Frame()->m_wndToolBar.GetButtonInfo(4, nID, nStyle, iImage);
            });
            winui::ToolButton pauseButton = winui::ToolbarButton(ID_PAUSE_RESUME);
            ZCHECK_EQ(nMore, iImage, "SetButtonInfo puts the new image on the button");
            ZCHECK_EQ(nMore, pauseButton.image, "the control shows that image");
            ZCHECK(pauseButton.exists && !pauseButton.enabled, "the style given back keeps the button disabled");
            ZCHECK_EQ(4, winui::ToolbarButton(ID_PAUSE_RESUME).index, "and at its place");

            ZCHECK(winui::ToolbarButton(ID_APP_ABOUT).enabled, "a command the application handles enables its button");
            // Clearing the flag shows on the button only once idle updates run, so Sync comes
            // before the check; setting it back re-enables Open for the click below.
            winui::OnUi([&] { theApp.m_bOpenEnabled = FALSE; });
            winui::Sync();
            ZCHECK(!winui::ToolbarButton(ID_FILE_OPEN).enabled, "an update handler disables its button at idle time");
            winui::OnUi([&] { theApp.m_bOpenEnabled = TRUE; });
            winui::Sync();
            ZCHECK(winui::ToolbarButton(ID_FILE_OPEN).enabled, "and enables it again");
            ZCHECK(winui::ClickToolbarButton(ID_FILE_OPEN), "the Open button can be clicked");
            // WaitFor polls for up to 5000 ms instead of checking once; the count must be exactly
            // 1, so no earlier scenario may send the Open command.
            ZCHECK(winui::WaitFor([] { return theApp.m_nOpenCount == 1; }, 5000),
                   "a click on a docked button reaches the frame's command route as its command");
        });

        // Tooltips and fly-by prompts.
        winui::Scenario("tooltips and fly-by prompts", [&] {
            struct {
                UINT id;
                const char* tip;
            } tips[] = {{ID_FILE_OPEN, "Open"}, {ID_APP_ABOUT, "About"}, {ID_PAUSE_RESUME, ""}, {IDC_STOP, ""}};
            for (const auto& t : tips) {
                // buf starts as "x", so an empty result proves the handler wrote to it; cchTextMax
                // passes the full 80 bytes.
                char buf[80] = "x";
                NMTBGETINFOTIPA info = {};
                info.hdr.hwndFrom = tool;
                info.hdr.idFrom = AFX_IDW_TOOLBAR;
                info.hdr.code = TBN_GETINFOTIPA;
                info.pszText = buf;
                info.cchTextMax = sizeof(buf);
                info.iItem = (int)t.id;
                // The notification goes to the toolbar window itself with its own control id, and
                // iItem carries the command id, not the button position.
                SendMessageA(tool, WM_NOTIFY, AFX_IDW_TOOLBAR, (LPARAM)&info);
                ZCHECK_EQ(std::string(t.tip), std::string(buf),
                          "a button's tooltip is its string after the line break");
            }
            // Sends the toolbar a hot-item change: idNew is the command being hovered, and
            // HICF_LEAVING marks the pointer leaving the buttons.
            auto hot = [&](UINT idNew, DWORD flags) {
                NMTBHOTITEM info = {};
                info.hdr.hwndFrom = tool;
                info.hdr.idFrom = AFX_IDW_TOOLBAR;
                info.hdr.code = TBN_HOTITEMCHANGE;
                info.idNew = (int)idNew;
                info.dwFlags = flags;
                SendMessageA(tool, WM_NOTIFY, AFX_IDW_TOOLBAR, (LPARAM)&info);
            };
            hot(ID_FILE_OPEN, HICF_MOUSE);
            ZCHECK_EQ(std::string("Open an existing document"), PaneText(status, 0),
                      "resting on a button puts its prompt in the message pane");
            hot(0, HICF_MOUSE | HICF_LEAVING);
            ZCHECK_EQ(std::string("Ready"), PaneText(status, 0), "leaving the buttons brings the idle message back");
        });

        // Status bar panes.
        winui::Scenario("status bar panes", [&] {
            int parts[8] = {};
            // SB_GETPARTS fills parts with each pane's right edge in client coordinates and
            // returns the pane count; 8 slots leave room beyond the four expected.
            int nParts = (int)SendMessageA(status, SB_GETPARTS, 8, (LPARAM)parts);
            ZCHECK_EQ(4, nParts, "the status bar has the message pane and three indicators");
            RECT rcStatus = winui::ClientRect(status);
            // Widths are differences of right edges: right edges 500, 560, 620 and 680 give widths
            // 500, 60, 60 and 60.
            int widths[4] = {parts[0], parts[1] - parts[0], parts[2] - parts[1], parts[3] - parts[2]};
            ZCHECK(widths[0] > widths[1] + widths[2] + widths[3], "the message pane takes the room left over");
            // The frame can be sized, so the bar ends in a size grip.
            int gripRight = rcStatus.right - GetSystemMetrics(SM_CXVSCROLL);
            ZCHECK(parts[3] <= gripRight && parts[3] >= gripRight - 8, "the indicators end at the size grip");
            // The check below expects pane 0's edge to move by exactly 100, which holds only if
            // the frame was 100 pixels narrower before and all the extra width goes to the message
            // pane.
            winui::OnUi([&] { Frame()->SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOMOVE | SWP_NOZORDER); });
            winui::Sync();
            int parts2[8] = {};
            SendMessageA(status, SB_GETPARTS, 8, (LPARAM)parts2);
            ZCHECK_EQ(parts[0] + 100, parts2[0], "a wider frame widens the message pane alone");
            ZCHECK_EQ(parts[3] - parts[2], parts2[3] - parts2[2], "the indicators keep their width");

            SetWindowTextA(status, "fps = 0.00");
            ZCHECK_EQ(std::string("fps = 0.00"), PaneText(status, 0),
                      "the status bar's window text is the message pane");
            char buf[64] = "";
            GetWindowTextA(status, buf, sizeof(buf));
            ZCHECK_EQ(std::string("fps = 0.00"), std::string(buf), "and reads back from it");
            // What the panes show on screen: text pixels in the message pane
            // while it has a text, none when it is empty.
            auto darkInPane0 = [&]() {
                // Counts pure black pixels in pane 0's column range over the captured bar's full
                // height, re-reading the pane edge on each call rather than reusing parts.
                winui::Pixels px = winui::Capture(status);
                int parts0[8] = {};
                SendMessageA(status, SB_GETPARTS, 8, (LPARAM)parts0);
                return px.count(RGB(0, 0, 0), 0, 0, parts0[0], px.height);
            };
            // Twelve wide M glyphs give well over 20 dark pixels; the empty text must give none,
            // so nothing else in pane 0 may be black.
            SetWindowTextA(status, "MMMMMMMMMMMM");
            ZCHECK(darkInPane0() > 20, "the message pane draws its text");
            SetWindowTextA(status, "");
            ZCHECK_EQ(0, darkInPane0(), "and nothing when it is empty");
            {
                winui::Pixels px = winui::Capture(tool);
                winui::ToolButton open = winui::ToolbarButton(ID_FILE_OPEN);
                COLORREF face = GetSysColor(COLOR_BTNFACE);
                // inButton is the button's pixel area; taking away the pixels in button-face
                // colour leaves those the picture covers, e.g. a 23 by 22 button has 506 pixels
                // and needs more than 20 off the face colour.
                int inButton = (open.rect.right - open.rect.left) * (open.rect.bottom - open.rect.top);
                ZCHECK(inButton - px.count(face, open.rect.left, open.rect.top, open.rect.right, open.rect.bottom) > 20,
                       "the Open button draws its picture");
            }
            // Gives the message pane a text again after the empty-text check.
            SetWindowTextA(status, "fps = 0.00");
            BOOL bSet = FALSE;
            // Pane indexes run 0 to 3, so 5 is out of range and SetPaneText returns FALSE.
            winui::OnUi([&] { bSet = Frame()->m_wndStatusBar.SetPaneText(5, "x"); });
            ZCHECK(!bSet, "SetPaneText refuses a pane that does not exist");
        });

        // Missing resources are failures, and change nothing.
        winui::Scenario("missing resources", [&] {
            BOOL bLoaded = TRUE, bIndicators = TRUE;
            int nButtons = 0;
            winui::OnUi([&] {
                // 4321 is an id the test expects to have neither a toolbar resource nor a string,
                // so both LoadToolBar and SetIndicators must fail.
                bLoaded = Frame()->m_wndToolBar.LoadToolBar(4321);
                nButtons = Frame()->m_wndToolBar.GetToolBarCtrl().GetButtonCount();
                static const UINT missing[] = {ID_SEPARATOR, 4321};
                bIndicators = Frame()->m_wndStatusBar.SetIndicators(missing, 2);
                static const UINT indicators[] = {ID_SEPARATOR, ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};
                // The four standard indicators are set again whatever the failed call left behind,
                // because the keyboard scenario reads panes 1 to 3.
                Frame()->m_wndStatusBar.SetIndicators(indicators, 4);
            });
            ZCHECK(!bLoaded, "LoadToolBar fails for a toolbar resource that does not exist");
            // 6 is the button count the bar loaded at startup, positions 0 to 5 above.
            ZCHECK_EQ(6, nButtons, "and keeps the buttons the bar had");
            ZCHECK(!bIndicators, "SetIndicators fails for an indicator without a string");
        });

        // Keyboard indicators follow the toggled state of their keys.
        winui::Scenario("keyboard indicators", [&] {
            struct {
                int vk;
                int pane;
                const char* text;
            } keys[] = {{VK_CAPITAL, 1, "CAP"}, {VK_NUMLOCK, 2, "NUM"}, {VK_SCROLL, 3, "SCRL"}};
            for (const auto& k : keys) {
                // on runs 1 and then 0, so each key ends switched off.
                for (int on = 1; on >= 0; on--) {
                    winui::OnUi([&] {
                        BYTE state[256];
                        GetKeyboardState(state);
                        // Bit 0 of a key's state byte is its toggle state; the other bits are
                        // cleared as well, so the key also reads as not pressed.
                        state[k.vk] = on ? 0x01 : 0x00;
                        SetKeyboardState(state);
                        // WM_IDLEUPDATECMDUI makes the status bar update its indicator panes now,
                        // so the pane reads back the new key state at once without a Sync.
                        SendMessageA(status, WM_IDLEUPDATECMDUI, TRUE, 0);
                    });
                    ZCHECK_EQ(
                        std::string(on ? k.text : ""), PaneText(status, k.pane),
                        std::string(k.text) + (on ? " shows while its key is on" : " is blank while its key is off"));
                }
            }
        });
    }));
}
