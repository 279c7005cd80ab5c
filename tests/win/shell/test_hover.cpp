// Resting the pointer on a toolbar button: Open and About show their
// tooltips "Open" and "About" and put their prompts in the message pane;
// pause/resume and stop have neither. Moving away brings "Ready" back.
#include "tests/win/shell/shell_helpers.h"

using namespace shelltest;

// The text of a tooltip of the program that is shown now ("" for none).
static std::string ShownTooltip() {
    // The lambda checks only windows of class tooltips_class32 and returns true once one yields
    // non-empty text, so the result is "" unless such a tooltip was found.
    std::string text;
    winui::WaitWindowMatching(
        [&](HWND hwnd) {
            if (winui::ClassName(hwnd) != "tooltips_class32") return false;
            text = winui::Text(hwnd);
            // Tooltips can show their text without setting it as the window text, so an empty
            // window text falls back to asking the control for its current tool, whose text lands
            // in buf.
            if (text.empty()) {
                char buf[256] = "";
                TTTOOLINFOA ti = {};
                ti.cbSize = sizeof(ti);
                ti.lpszText = buf;
                if (SendMessageA(hwnd, TTM_GETCURRENTTOOLA, 0, reinterpret_cast<LPARAM>(&ti))) text = buf;
            }
            return !text.empty();
        },
        0);
    return text;
}

// Button rectangles are in toolbar client coordinates, but SetCursorPos needs screen coordinates,
// hence ClientToScreen. For example, left 23 and right 46 give x = 34, since integer division
// drops the half.
static POINT ButtonCentre(UINT command) {
    winui::ToolButton b = winui::ToolbarButton(command);
    POINT pt = {(b.rect.left + b.rect.right) / 2, (b.rect.top + b.rect.bottom) / 2};
    ClientToScreen(winui::Toolbar(), &pt);
    return pt;
}

int main() {
    return RunWithMainWindow([](HWND) {
        struct Case {
            UINT command;
            const char* tip;
            const char* prompt;
        } cases[] = {
            {ID_FILE_OPEN, "Open", "Open an existing document"},
            {ID_PAUSE_RESUME, "", ""},
            {ID_APP_ABOUT, "Open", nullptr},  // placeholder, replaced below
            {IDC_STOP, "", ""},
        };
        std::string aboutPrompt;
        {
            char buf[256] = "";
            LoadStringA(GetModuleHandleA(nullptr), ID_APP_ABOUT, buf, sizeof(buf));
            aboutPrompt = buf;
            aboutPrompt = aboutPrompt.substr(0, aboutPrompt.find('\n'));
        }
        // The About prompt is the part of its string before the first '\n'. When the string has no
        // '\n', find returns npos and substr keeps the whole string.
        cases[2] = {ID_APP_ABOUT, "About", aboutPrompt.c_str()};

        for (const Case& c : cases) {
            // Start from outside the toolbar so that each button is entered anew.
            RECT vr = winui::WindowRect(ViewWindow());
            SetCursorPos((vr.left + vr.right) / 2, (vr.top + vr.bottom) / 2);
            winui::Pause(300);
            POINT pt = ButtonCentre(c.command);
            SetCursorPos(pt.x, pt.y);
            // The three small moves, to x, x+1 and x again, give the toolbar pointer movement over
            // the button after landing on it.
            for (int i = 0; i < 3; ++i) {
                winui::Pause(60);
                SetCursorPos(pt.x + (i & 1), pt.y);
            }
            std::string name = "command " + std::to_string(c.command);
            // An empty tip string selects the branch for buttons that should show nothing;
            // pause/resume and stop take it.
            if (*c.tip) {
                bool shown = winui::WaitFor([&] { return ShownTooltip() == c.tip; }, 4000);
                // ShownTooltip is called again only to report what is on screen now, which may
                // differ from what the wait saw.
                ZCHECK(shown, name + " shows the tooltip \"" + c.tip + "\" (shown: \"" + ShownTooltip() + "\")");
                bool prompt = winui::WaitFor([&] { return winui::StatusPaneText(0) == c.prompt; }, 3000);
                ZCHECK(prompt,
                       name + " puts its prompt in the message pane (got \"" + winui::StatusPaneText(0) + "\")");
            } else {
                // A missing tooltip cannot be waited for, so a fixed pause gives it time to appear
                // before the check.
                winui::Pause(1500);
                ZCHECK_EQ(std::string(), ShownTooltip(), name + " shows no tooltip");
                std::string pane = winui::StatusPaneText(0);
                // Both an empty pane and "Ready" count as no prompt.
                ZCHECK(pane.empty() || pane == "Ready",
                       name + " puts no prompt in the message pane (got \"" + pane + "\")");
            }
        }
        RECT vr = winui::WindowRect(ViewWindow());
        SetCursorPos((vr.left + vr.right) / 2, (vr.top + vr.bottom) / 2);
        // Each poll calls Sync before reading the pane, so pending UI work is processed before the
        // comparison.
        bool ready = winui::WaitFor([] {
            winui::Sync();
            return winui::StatusPaneText(0) == "Ready";
        });
        ZCHECK(ready, "leaving the toolbar brings \"Ready\" back");
    });
}
