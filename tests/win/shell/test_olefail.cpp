// When OLE cannot be initialised (here: the thread already runs COM in the
// multithreaded model, which OLE refuses), start-up shows a message box
// without text and with only an OK button, and the program ends without a
// window.
#include <objbase.h>

#include "tests/win/shell/shell_helpers.h"

using namespace shelltest;

int main() {
    HRESULT hr = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(hr)) {
        std::printf("cannot set up the failing OLE start: 0x%lx\n", static_cast<unsigned long>(hr));
        return 2;
    }
    winui::Options options;
    options.closeAtEnd = false;
    return winui::RunProgram(
        [] {
            HWND box = winui::WaitDialog(nullptr, 20000);
            ZCHECK(box != nullptr, "start-up shows a message box");
            if (!box) return;
            ZCHECK_EQ(std::string("Zarn"), winui::Text(box), "the box carries the program's name");
            ZCHECK_EQ(std::string(), winui::StaticTexts(box), "the box has no text");
            int buttons = 0;
            for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                if (winui::ClassName(c) == "Button" && IsWindowVisible(c)) ++buttons;
            ZCHECK_EQ(1, buttons, "the box has one button");
            ZCHECK(GetDlgItem(box, IDOK) != nullptr, "the button is OK");
            ZCHECK(winui::FindDialog("Untitled - Zarn") == nullptr &&
                       winui::WaitWindow(nullptr, "Untitled - Zarn", 200) == nullptr,
                   "no main window is shown");
            winui::PressButton(box, IDOK);
            ZCHECK(winui::WaitFor([] { return winui::ProgramEnded(); }, 20000), "the program ends after OK");
            ZCHECK(winui::WaitWindow(nullptr, "Untitled - Zarn", 200) == nullptr, "it never showed its frame");
        },
        options);
}
