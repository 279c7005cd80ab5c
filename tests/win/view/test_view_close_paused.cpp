// Closing the program while a run is paused.
#include "tests/win/view/close_helpers.h"

int main() {
    return winui::RunProgram([] { viewtest::CloseDuringRun(true); });
}
