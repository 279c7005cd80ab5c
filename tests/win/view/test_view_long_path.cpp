// File > Open with a path longer than the open dialog takes, typed by the
// user: the dialog refuses it with a message and stays open, no run starts,
// and the program goes on (it used to crash here).
#include "tests/win/view/view_helpers.h"

using namespace viewtest;

namespace {

struct Typed {
    std::string path;
    const char* what;
};

void TypeInOpenDialog(const Typed& t) {
    const std::string what = t.what;
    winui::Command(ID_FILE_OPEN);
    HWND open = winui::WaitDialog(kOpenCaption);
    ZCHECK(open != nullptr, what + ": File > Open shows the open dialog");
    if (!open) return;
    ZCHECK(winui::FillFileDialog(open, t.path), what + ": the path is typed and OK pressed");
    HWND message = winui::WaitOwnedDialog(open, 5000);
    ZCHECK(message != nullptr, what + ": a message comes up over the open dialog");
    if (message) {
        ZCHECK(winui::StaticTexts(message).find("too long") != std::string::npos,
               what + ": it says the path is too long: " + winui::StaticTexts(message));
        winui::PressButton(message, IDOK);
        winui::WaitGone(message);
    }
    ZCHECK(IsWindow(open) && IsWindowVisible(open), what + ": the open dialog stays for another path");
    winui::PressButton(open, IDCANCEL);
    ZCHECK(winui::WaitGone(open), what + ": and cancels");
    winui::Sync();
    ZCHECK(!Running(), what + ": no run starts");
    ZCHECK(IsWindow(winui::MainWindow()) && winui::FindDialog() == nullptr, what + ": the program goes on");
}

}  // namespace

int main() {
    const std::string folder = TempFolder("long_path");
    const Typed typed[] = {
        {folder + std::string(300, 'v') + ".avi", "a file name of 300 characters"},
        {"C:\\" + std::string(150, 'a') + "\\" + std::string(150, 'b') + "\\" + std::string(150, 'c') + ".avi",
         "a path of 459 characters"},
        {std::string(100, 'r') + "\\" + std::string(200, 's') + ".avi", "a relative path of 305 characters"},
    };
    return RunChecked(winui::AtMainWindow([&](HWND) {
        for (const Typed& t : typed) TypeInOpenDialog(t);
        // A usual video opens as before after the refusals.
        const std::string video = folder + "clip.avi";
        ZCHECK(MakeVideo(video, 64, 48, 3), "a test video is written");
        HWND setting = OpenVideo(video);
        ZCHECK(setting != nullptr, "a usual path still opens the video and shows the settings");
        if (setting) {
            PostMessageA(setting, WM_COMMAND, IDCANCEL, 0);
            winui::WaitGone(setting);
        }
    }));
}
