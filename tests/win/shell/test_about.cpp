// The about box, opened from the Help menu and from the toolbar: its
// caption, texts, icon and size, and its OK button.
#include "tests/win/shell/shell_helpers.h"

using namespace shelltest;

// The entries follow the order ChildTexts returns the controls in. Null entries are not compared
// whole. Index 5 (step 5) and index 7 (step 4) are checked by parts in CheckAboutBox. The runs of
// blanks in step 3 are part of the label's own text.
static const char* const kTexts[] = {
    nullptr,  // the icon (its text names the icon resource)
    "Quilmor Version 0.1",
    "OK",
    "1.  Execute Zarn.exe.",
    "2. Open a \".avi\" video file from \"Menu->File->Open\".",
    nullptr,  // step 5, checked by its parts below
    "3. There will be a pop-up dialog, through which you set the magnification               factor, the "
    "sharpness of the result, and the position you want to put the          output video. Once you are done "
    "with these parameters, click OK to",
    nullptr,  // step 4
    "How to use",
    "proceed",
    "finished or the program is closed.",
};

static void CheckAboutBox(HWND about) {
    std::vector<std::string> texts = winui::ChildTexts(about);
    // The count is checked on its own. The loop below stops at the shorter of the two lists, so a
    // count mismatch still compares the controls both lists share.
    ZCHECK_EQ(sizeof(kTexts) / sizeof(kTexts[0]), texts.size(), "the about box has eleven controls");
    for (size_t i = 0; i < texts.size() && i < sizeof(kTexts) / sizeof(kTexts[0]); ++i)
        if (kTexts[i])
            ZCHECK_EQ(std::string(kTexts[i]), texts[i], "control " + std::to_string(i) + " of the about box");
    // The part checks index fixed slots, so they run only when all eleven controls are there and
    // the indexes point at the expected labels.
    if (texts.size() == 11) {
        ZCHECK(texts[7].rfind("4. ", 0) == 0, "step 4 comes after step 3");
        ZCHECK(texts[7].find("frame by frame") != std::string::npos,
               "step 4 says the video is enlarged frame by frame");
        ZCHECK(texts[5].rfind("5. ", 0) == 0, "step 5 is numbered");
        ZCHECK(texts[5].find("\"resume/pause\"") != std::string::npos, "step 5 names the resume/pause button");
        ZCHECK(texts[5].find("\"stop\"") != std::string::npos, "step 5 names the stop button");
        // Step 5 must end in " is", because the label at index 10 continues it with "finished or
        // the program is closed.".
        ZCHECK(texts[5].size() >= 3 && texts[5].compare(texts[5].size() - 3, 3, " is") == 0,
               "step 5 ends where \"finished or the program is closed.\" goes on");
    }

    // The first child is the icon control. A nonzero STM_GETICON result means an icon was set on
    // it.
    HWND icon = GetWindow(about, GW_CHILD);
    ZCHECK(icon && SendMessageA(icon, STM_GETICON, 0, 0) != 0, "the first control shows the application icon");
    HWND ok = GetDlgItem(about, IDOK);
    // The low four bits of a button's style hold its type, so only a default push button passes.
    ZCHECK(ok && (GetWindowLongA(ok, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON, "OK is the default button");

    // MapDialogRect turns dialog units into pixels with the box's own font. The size check then
    // holds whatever font or screen scale is in use.
    RECT size = {0, 0, 303, 180};
    MapDialogRect(about, &size);
    RECT client = winui::ClientRect(about);
    ZCHECK_EQ(size.right, client.right, "the box is 303 dialog units wide");
    ZCHECK_EQ(size.bottom, client.bottom, "the box is 180 dialog units high");
    LONG style = GetWindowLongA(about, GWL_STYLE);
    // WS_CAPTION is two style bits, so both must be set for the masked value to equal it.
    ZCHECK((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU), "the box has a caption and a system menu");
}

int main() {
    return winui::RunProgram([] {
        HWND frame = winui::MainWindow();
        ZCHECK(frame != nullptr, "the main window comes up");
        if (!frame) return;

        winui::Command(ID_APP_ABOUT);
        HWND about = winui::WaitDialog("About Zarn");
        ZCHECK(about != nullptr, "Help > About Zarn... opens the about box");
        if (about) {
            // While the modal box is up, its owner frame is disabled.
            ZCHECK(!IsWindowEnabled(frame), "the about box is modal");
            winui::Snapshot("about", about);
            CheckAboutBox(about);
            winui::PressButton(about, IDOK);
            ZCHECK(winui::WaitGone(about), "OK closes the about box");
            // The frame must be enabled again once the box is gone, or the box was not ended as a
            // modal dialog.
            ZCHECK(winui::WaitFor([frame] { return IsWindowEnabled(frame) != FALSE; }), "the frame is usable again");
        }

        // The toolbar's question-mark button opens the same box.
        winui::Sync();
        ZCHECK(winui::ClickToolbarButton(ID_APP_ABOUT), "the toolbar has the About button");
        about = winui::WaitDialog("About Zarn");
        ZCHECK(about != nullptr, "the toolbar's About button opens the about box");
        if (about) {
            // IDCANCEL is the command Escape gives a dialog, so this checks the cancel path closes
            // the box as well as OK.
            winui::PressButton(about, IDCANCEL);
            ZCHECK(winui::WaitGone(about), "Escape (cancel) closes the about box too");
        }
    });
}
