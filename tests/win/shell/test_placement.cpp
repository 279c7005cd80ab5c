// Where the program's modal dialogs appear: the about box and the settings
// dialog come up centred over the main window, inside the work area, not at
// the screen's corner.
#include "tests/win/view/view_helpers.h"

namespace {

void CheckPlace(HWND dlg, HWND frame, const std::string& name) {
    RECT work = winui::WorkArea();
    RECT at = winui::WindowRect(dlg), over = winui::WindowRect(frame);
    ZCHECK(winui::CentredOver(at, over),
           name + " is centred over the main window: " + winui::RectText(at) + " over " + winui::RectText(over));
    ZCHECK(winui::Inside(at, work), name + " lies inside the work area: " + winui::RectText(at));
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
