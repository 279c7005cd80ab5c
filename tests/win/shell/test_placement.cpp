// Where the program's modal dialogs appear: the about box and the settings
// dialog come up centred over the main window, inside the work area, not at
// the screen's corner.
#include "tests/win/view/view_helpers.h"

#include <cstdlib>

namespace {

bool CentredOver(const RECT& dlg, const RECT& over) {
    return std::abs((dlg.left + dlg.right) / 2 - (over.left + over.right) / 2) <= 1 &&
           std::abs((dlg.top + dlg.bottom) / 2 - (over.top + over.bottom) / 2) <= 1;
}

bool Inside(const RECT& r, const RECT& area) {
    return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
}

std::string Describe(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + ")-(" + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

void CheckPlace(HWND dlg, HWND frame, const std::string& name) {
    RECT work = {};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    RECT at = winui::WindowRect(dlg), over = winui::WindowRect(frame);
    ZCHECK(CentredOver(at, over),
           name + " is centred over the main window: " + Describe(at) + " over " + Describe(over));
    ZCHECK(Inside(at, work), name + " lies inside the work area: " + Describe(at));
}

}  // namespace

int main() {
    const std::string folder = viewtest::TempFolder("placement");
    const std::string video = folder + "clip.avi";
    const bool made = viewtest::MakeVideo(video, 64, 48, 3);
    return winui::RunProgram(winui::AtMainWindow([&](HWND frame) {
        winui::Command(ID_APP_ABOUT);
        HWND about = winui::WaitDialog("About Zarn");
        ZCHECK(about != nullptr, "the about box opens");
        if (about) {
            CheckPlace(about, frame, "the about box");
            winui::PressButton(about, IDOK);
            winui::WaitGone(about);
        }

        ZCHECK(made, "the test video is written");
        HWND setting = viewtest::OpenVideo(video);
        ZCHECK(setting != nullptr, "File > Open with a video shows the settings dialog");
        if (setting) {
            CheckPlace(setting, frame, "the settings dialog");
            PostMessageA(setting, WM_COMMAND, IDCANCEL, 0);  // Escape
            winui::WaitGone(setting);
        }
    }));
}
