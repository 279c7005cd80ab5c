// The pause/resume button's picture across focus gains: the two pictures
// join the toolbar once, and every time the user comes back to the program
// the button shows the picture of the run state (two bars while not paused,
// the play triangle while paused).
#include "tests/win/shell/shell_helpers.h"

using namespace shelltest;

// Another top-level window of the process that takes the activation away
// from the frame, as switching to another program does.
static HWND g_other = nullptr;

static void SwitchAwayAndBack(HWND frame) {
    winui::OnUi([frame] {
        if (!g_other) {
            g_other = CreateWindowExA(0, "STATIC", "elsewhere", WS_POPUP | WS_VISIBLE, 0, 0, 80, 40, nullptr, nullptr,
                                      GetModuleHandleA(nullptr), nullptr);
        }
        SetActiveWindow(g_other);
        SetFocus(g_other);
        SetActiveWindow(frame);
        SetFocus(frame);
    });
}

// 2 for the pause picture's two bars, 1 for the play triangle.
static int PictureRuns() {
    winui::ToolButton b = winui::ToolbarButton(ID_PAUSE_RESUME);
    winui::Pixels p = winui::Capture(winui::Toolbar());
    int cy = (b.rect.top + b.rect.bottom) / 2;
    COLORREF ground = p.at(b.rect.left + 1, b.rect.top + 1);
    int runs = InkRuns(p, cy, b.rect.left, b.rect.right, ground);
    for (int dy = -1; dy <= 1; dy += 2)
        if (InkRuns(p, cy + dy, b.rect.left, b.rect.right, ground) != runs) return -1;
    return runs;
}

int main() {
    return RunWithMainWindow([](HWND frame) {
        int play = -1, pause = -1;
        winui::OnUi([&] {
            play = Frame()->m_nPlayImage;
            pause = Frame()->m_nPauseImage;
        });
        ZCHECK(play > 0 && pause > 0 && play != pause, "the frame's first focus gain stored two picture indices");
        int images = winui::ToolbarImageCount();
        ZCHECK_EQ(6, images, "the toolbar holds six images after the first focus gain");
        ZCHECK_EQ(pause, winui::ToolbarButton(ID_PAUSE_RESUME).image, "the button shows the pause picture");
        ZCHECK_EQ(2, PictureRuns(), "the button's picture is two bars");

        // Paused: the next focus gain puts the play picture on the button.
        winui::OnUi([] { Frame()->m_nRunState = 0; });
        SwitchAwayAndBack(frame);
        winui::Sync();
        ZCHECK_EQ(play, winui::ToolbarButton(ID_PAUSE_RESUME).image,
                  "while paused a focus gain shows the play picture");
        ZCHECK_EQ(1, PictureRuns(), "the button's picture is the play triangle");
        ZCHECK(winui::ToolbarButton(ID_PAUSE_RESUME).exists, "the button keeps its command");

        // Not paused again; many switches add nothing.
        winui::OnUi([] { Frame()->m_nRunState = 1; });
        for (int i = 0; i < 25; ++i) SwitchAwayAndBack(frame);
        winui::Sync();
        ZCHECK_EQ(images, winui::ToolbarImageCount(), "many focus gains leave the toolbar's images as they were");
        int play2 = -1, pause2 = -1, index = -1;
        UINT id = 0;
        winui::OnUi([&] {
            play2 = Frame()->m_nPlayImage;
            pause2 = Frame()->m_nPauseImage;
            index = Frame()->m_nPauseButtonIndex;
            id = Frame()->m_nPauseButtonID;
        });
        ZCHECK(play2 == play && pause2 == pause, "the stored picture indices stay");
        ZCHECK_EQ(4, index, "the pause/resume button is the fifth item of the toolbar");
        ZCHECK_EQ((UINT)ID_PAUSE_RESUME, id, "its command id is read from the toolbar");
        ZCHECK_EQ(pause, winui::ToolbarButton(ID_PAUSE_RESUME).image, "not paused, the button shows the pause picture");
        ZCHECK_EQ(2, PictureRuns(), "the two bars are back");
        ZCHECK(!winui::ToolbarButton(ID_PAUSE_RESUME).enabled, "the button stays disabled without a run");

        winui::OnUi([] {
            if (g_other) DestroyWindow(g_other);
            g_other = nullptr;
        });
    });
}
