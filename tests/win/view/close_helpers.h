// Closing the program in the middle of a run: the window closes without a
// hang or a crash, and the AVI file of the run is finished.
#pragma once

#include "tests/win/view/view_helpers.h"

namespace viewtest {

// The script, run once the main window is up (winui::AtMainWindow).
inline void CloseDuringRun(bool paused) {
    const std::string folder = TempFolder(paused ? "close_paused" : "close_running");
    const std::string video = folder + "long.avi";
    ZCHECK(MakeVideo(video, 160, 120, 400), "a 400-frame 160 x 120 video is made");
    RunSettings s;
    s.x4 = true;
    s.output = folder + "closed.avi";
    ZCHECK(StartRun(video, s), "the run is started");
    ZCHECK(WaitRunning() && winui::WaitFor([] { return FramesDone() >= 2; }, 120000), "frames are enlarged");
    if (paused) {
        ZCHECK(winui::WaitFor([] { return winui::ToolbarButton(ID_PAUSE_RESUME).enabled; }), "pause is enabled");
        ZCHECK(winui::ClickToolbarButton(ID_PAUSE_RESUME), "the run is paused");
        winui::Sync();
        ZCHECK_EQ(0, RunState(), "the run is paused before the close");
    }
    ZCHECK(winui::CloseProgram(60000), "the program closes during the run without hanging");

    AviFacts avi = ReadAvi(folder + "closed.avi");
    ZCHECK(avi.readFrames >= 2, "the AVI file of the closed run can be played");
    ZCHECK_EQ(avi.headerFrames, avi.readFrames, "its header counts the frames it holds");
}

}  // namespace viewtest
