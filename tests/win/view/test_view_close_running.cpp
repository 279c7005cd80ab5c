// Closing the program while a run enlarges frames.
#include "tests/win/view/close_helpers.h"

int main() {
    return winui::RunProgram([] { viewtest::CloseDuringRun(false); });
}
