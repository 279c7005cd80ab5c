// View > Toolbar and View > Status Bar: each hides and shows its bar, the
// menu item carries a check mark while the bar is shown, and the view takes
// the room a hidden bar leaves.
#include "tests/win/shell/shell_helpers.h"

using namespace shelltest;

// This searches the given popup of the menu bar for the command; index 1 is the View menu. A
// missing item reads as unticked, so the checks at 478 and 495 fail on it.
static bool Checked(int popup, UINT id) {
    for (const winui::MenuItem& m : winui::MenuItems(popup))
        if (m.id == id) return m.checked;
    return false;
}

int main() {
    return RunWithMainWindow([](HWND frame) {
        // The bar handles are taken once, before any toggling, and reused after each hide and
        // show.
        struct Case {
            UINT command;
            HWND bar;
            const char* name;
        } cases[] = {
            {ID_VIEW_TOOLBAR, winui::Toolbar(), "toolbar"},
            {ID_VIEW_STATUS_BAR, winui::StatusBar(), "status bar"},
        };
        for (const Case& c : cases) {
            std::string name = c.name;
            ZCHECK(c.bar && IsWindowVisible(c.bar), "the " + name + " is shown at start");
            ZCHECK(Checked(1, c.command), "its View item is ticked");
            // The view's rectangle with the bar shown; it is the size the view must return to at
            // 496.
            RECT before = winui::WindowRect(ViewWindow());

            winui::Command(c.command);
            ZCHECK(winui::WaitFor([&] { return !IsWindowVisible(c.bar); }), "the View item hides the " + name);
            winui::Sync();
            ZCHECK(!Checked(1, c.command), "the item loses its tick while the " + name + " is hidden");
            RECT hidden = winui::WindowRect(ViewWindow());
            int grown = (hidden.bottom - hidden.top) - (before.bottom - before.top);
            RECT br = winui::WindowRect(c.bar);
            // The view must grow by at least the bar's height less 4 pixels. For example, with a
            // 26-pixel bar the view must grow by 22 or more.
            ZCHECK(grown > 0 && grown >= (br.bottom - br.top) - 4,
                   "the view takes the room of the hidden " + name + " (grew by " + std::to_string(grown) + ")");

            winui::Command(c.command);
            ZCHECK(winui::WaitFor([&] { return IsWindowVisible(c.bar) != FALSE; }),
                   "the item shows the " + name + " again");
            winui::Sync();
            ZCHECK(Checked(1, c.command), "the tick comes back");
            ZCHECK(winui::SameRect(before, winui::WindowRect(ViewWindow())), "the view is back to its size");
        }

        // Both hidden at once, then both back: the other bars keep their places.
        HWND config = nullptr;
        // The frame object is read on the window thread, as Frame() requires.
        winui::OnUi([&] { config = Frame()->m_wndConfigBar.m_hWnd; });
        RECT configBefore = winui::WindowRect(config);
        // Each loop pass above ended with its bar shown, so one command each now hides both bars.
        winui::Command(ID_VIEW_TOOLBAR);
        winui::Command(ID_VIEW_STATUS_BAR);
        winui::Sync();
        ZCHECK(!IsWindowVisible(winui::Toolbar()) && !IsWindowVisible(winui::StatusBar()), "both bars can be hidden");
        ZCHECK(IsWindowVisible(config), "the Config Panel stays");
        RECT client = {};
        GetClientRect(frame, &client);
        // The two corners of the client rectangle are mapped to screen coordinates, so they
        // compare with the panel's window rectangle.
        MapWindowPoints(frame, nullptr, reinterpret_cast<POINT*>(&client), 2);
        LONG configBottom = winui::WindowRect(config).bottom;
        // The panel's bottom must lie within 2 pixels of the frame's client bottom.
        ZCHECK(configBottom >= client.bottom - 2 && configBottom <= client.bottom + 2,
               "without the status bar the Config Panel moves down to the frame's bottom (" +
                   std::to_string(configBottom) + " for " + std::to_string(client.bottom) + ")");
        // The same two commands toggle both bars back on.
        winui::Command(ID_VIEW_TOOLBAR);
        winui::Command(ID_VIEW_STATUS_BAR);
        winui::Sync();
        ZCHECK(winui::SameRect(configBefore, winui::WindowRect(config)),
               "with both bars back the Config Panel is where it was");
    });
}
