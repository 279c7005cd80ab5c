// Closing the program while a run is paused.
#include "tests/win/view/close_helpers.h"

int main() {
    return viewtest::RunChecked(winui::AtMainWindow([](HWND) { viewtest::CloseDuringRun(true); }));
}
