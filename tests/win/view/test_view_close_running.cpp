// Closing the program while a run enlarges frames.
#include "tests/win/view/close_helpers.h"

int main() {
    return viewtest::RunChecked(winui::AtMainWindow([](HWND) { viewtest::CloseDuringRun(false); }));
}
