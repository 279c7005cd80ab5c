// Acting on a run from the toolbar and the menu: the progress dialog while it
// runs, File > Open ignored while it runs, pause and resume (the button's
// picture, the frames standing still), File > Open accepted while paused,
// Stop during a pause and during a run (the AVI file finished and playable,
// the last frames kept), and the next File > Open after a stopped pause.
#include "tests/win/view/view_helpers.h"

using namespace viewtest;

static int PauseImage() {
    return OnView<int>([](CQelView*) { return Frame()->m_nPauseImage; });
}
static int PlayImage() {
    return OnView<int>([](CQelView*) { return Frame()->m_nPlayImage; });
}
static int ButtonImage() { return winui::ToolbarButton(ID_PAUSE_RESUME).image; }
static bool WaitEnabled(UINT command, bool enabled) {
    return winui::WaitFor([command, enabled] { return winui::ToolbarButton(command).enabled == enabled; }, 10000);
}

static bool WaitFrames(int n) {
    return winui::WaitFor([n] { return FramesDone() >= n; }, 120000);
}

// Every worker ended from the window thread has returned by now.
static bool EndedWorkersReturned() {
    return winui::WaitFor(
        [] {
            return OnView<bool>([](CQelView* v) {
                for (CWinThread* t : v->m_vecEndedWorkers)
                    if (WaitForSingleObject(t->m_hThread, 0) != WAIT_OBJECT_0) return false;
                return true;
            });
        },
        20000);
}

// The screen shows the view's current frames.
static bool FramesOnScreen(int inputWidth) {
    HWND view = ViewWindow();
    winui::OnUi([view] { RedrawWindow(view, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW); });
    winui::Pixels p = winui::Capture(view);
    int diff = 1000, diff2 = 1000;
    winui::OnUi([&] {
        CQelView* v = View();
        v->m_csFrame.Lock();
        diff = MaxPixelDifference(p, 16, 16, v->m_pInputImage);
        diff2 = MaxPixelDifference(p, 16 + inputWidth + 16, 16, v->m_pOutputImage);
        v->m_csFrame.Unlock();
    });
    return diff == 0 && diff2 == 0;
}

// A stopped or replaced run's AVI file is complete: its header counts the
// frames a reader finds, and those are the frames the run had finished.
static void CheckFinishedAvi(const std::string& path, int doneAtStop, const char* when) {
    AviFacts avi = ReadAvi(path);
    std::string w = std::string(" (") + when + ")";
    ZCHECK(avi.readFrames >= 1, "the AVI file can be played" + w);
    ZCHECK_EQ(avi.headerFrames, avi.readFrames, "its header counts the frames it holds" + w);
    ZCHECK_EQ(doneAtStop, avi.readFrames, "it holds the frames finished before the run was ended" + w);
}

// The videos of the scenarios: a long one, so that a run can be acted on
// while it goes, and a short one.
struct Videos {
    std::string folder;      // ends with a backslash
    std::string longVideo;   // 600 frames of 160 x 120
    std::string shortVideo;  // 5 frames of 64 x 48
};

// A slow run (x4) into output.
static RunSettings Slow(const std::string& output) {
    RunSettings s;
    s.x4 = true;
    s.output = output;
    return s;
}

// A long run: the progress dialog and File > Open ignored while it goes;
// pause and resume, File > Open while paused, Stop while paused, and the
// next File > Open after that.
static void PauseResumeAndStopWhilePaused(const Videos& videos) {
    ZCHECK(StartRun(videos.longVideo, Slow(videos.folder + "stopped_paused.avi")), "File > Open starts the long run");
    ZCHECK(WaitRunning(), "the run becomes active");
    winui::Sync();
    ZCHECK(ProgressShown() && ProgressFlag() == 1, "the progress dialog is shown during the run");
    ZCHECK(ProgressItem().checked, "View > Progress is checked during the run");
    ZCHECK(WaitEnabled(ID_PAUSE_RESUME, true) && WaitEnabled(IDC_STOP, true),
           "pause/resume and stop are enabled during the run");
    ZCHECK_EQ(PauseImage(), ButtonImage(), "the button shows the pause picture while running");
    ZCHECK(WaitFrames(2), "frames are enlarged");

    winui::Command(ID_FILE_OPEN);
    ZCHECK(winui::WaitDialog(kOpenCaption, 1500) == nullptr, "File > Open is ignored while the run is active");
    ZCHECK(Running(), "the run goes on");

    // View > Progress hides and shows the dialog during the run.
    winui::Command(ID_VIEW_PROGRESS);
    winui::Sync();
    ZCHECK(!ProgressShown() && ProgressFlag() == 0, "View > Progress hides the dialog");
    winui::Command(ID_VIEW_PROGRESS);
    winui::Sync();
    ZCHECK(ProgressShown() && ProgressFlag() == 1, "View > Progress shows it again while the run is active");

    // ---- Pause: the frames stand still, painting goes on. Paused after the
    // 6th frame, and at most one frame step later, the run has done 6 to 11
    // of its 600 frames: 1 percent.
    ZCHECK(WaitFrames(6), "6 frames are enlarged");
    ZCHECK(winui::ClickToolbarButton(ID_PAUSE_RESUME), "the pause button is clicked");
    winui::Sync();
    ZCHECK_EQ(0, RunState(), "the run state is paused");
    ZCHECK_EQ(PlayImage(), ButtonImage(), "the button shows the play picture while paused");
    int held = FramesDone();
    ZCHECK(WaitWorkersAtRest(), "the worker comes to rest while paused");
    ZCHECK_EQ(held, FramesDone(), "no frame is finished while paused");
    ZCHECK(Running(), "the run stays active while paused");
    ZCHECK(FramesOnScreen(160), "the paused frames are painted");
    int count = OnView<int>([](CQelView* v) { return v->m_nFrameCount; });
    ZCHECK_EQ(600, count, "the frame count is the video's");
    ZCHECK(held >= 6 && held <= 11, "the run is paused with 6 to 11 frames done (" + std::to_string(held) + ")");
    ZCHECK_EQ(1, ProgressPos(), "the bar shows frames done over frame count: 1 percent");

    // File > Open is accepted while paused; cancelled, nothing changes.
    CWinThread* worker = LastWorker();
    winui::Command(ID_FILE_OPEN);
    HWND open = winui::WaitDialog(kOpenCaption, 5000);
    ZCHECK(open != nullptr, "File > Open shows the open dialog while paused");
    if (open) {
        winui::PressButton(open, IDCANCEL);
        winui::WaitGone(open);
    }
    winui::Sync();
    ZCHECK(Running() && RunState() == 0 && LastWorker() == worker && FramesDone() == held,
           "a cancelled open dialog leaves the paused run as it was");

    // ---- Resume: frames go on.
    ZCHECK(winui::ClickToolbarButton(ID_PAUSE_RESUME), "the resume button is clicked");
    winui::Sync();
    ZCHECK_EQ(1, RunState(), "the run state is running again");
    ZCHECK_EQ(PauseImage(), ButtonImage(), "the button shows the pause picture again");
    ZCHECK(WaitFrames(held + 1), "frames are enlarged again after the resume");

    // ---- Stop during a pause.
    ZCHECK(winui::ClickToolbarButton(ID_PAUSE_RESUME), "paused again");
    winui::Sync();
    int doneAtStop = FramesDone();
    ZCHECK(winui::ClickToolbarButton(IDC_STOP), "the stop button is clicked during the pause");
    winui::Sync();
    ZCHECK(!Running(), "Stop ends the run");
    ZCHECK_EQ(0, RunState(), "the pause stays in force after Stop");
    ZCHECK_EQ(PlayImage(), ButtonImage(), "the button keeps the play picture");
    ZCHECK(!ProgressShown() && ProgressFlag() == 0 && !ProgressItem().checked,
           "Stop hides the progress dialog and clears View > Progress's check");
    ZCHECK(WaitEnabled(ID_PAUSE_RESUME, false) && WaitEnabled(IDC_STOP, false),
           "pause/resume and stop are greyed after Stop");
    ZCHECK(FramesOnScreen(160), "the last frames stay on screen after Stop");
    CheckFinishedAvi(videos.folder + "stopped_paused.avi", doneAtStop, "stopped while paused");
    ZCHECK(WaitWorkersAtRest(), "the stopped worker does no more work");
    ZCHECK_EQ(doneAtStop, FramesDone(), "no frame is finished after Stop");

    // The next confirmed File > Open resumes the pause and runs.
    {
        RunSettings s;
        s.output = videos.folder + "after_stop.avi";
        ZCHECK(StartRun(videos.shortVideo, s), "File > Open after a stopped pause");
        winui::Sync();
        ZCHECK_EQ(1, RunState(), "the pause is resumed before the new run");
        ZCHECK_EQ(PauseImage(), ButtonImage(), "the button shows the pause picture");
        ZCHECK(winui::WaitFor([] { return FramesDone() == 5 && !Running() && WorkerDone(); }, 120000),
               "the new run goes through its 5 frames");
        ZCHECK_EQ(5, ReadAvi(videos.folder + "after_stop.avi").readFrames, "and writes them");
        ZCHECK(EndedWorkersReturned(), "the stopped worker has returned");
    }
}

// Stop during a run.
static void StopWhileRunning(const Videos& videos) {
    ZCHECK(StartRun(videos.longVideo, Slow(videos.folder + "stopped.avi")), "another long run starts");
    ZCHECK(WaitRunning() && WaitFrames(2), "and enlarges frames");
    ZCHECK(WaitEnabled(IDC_STOP, true), "stop is enabled");
    ZCHECK(winui::ClickToolbarButton(IDC_STOP), "the stop button is clicked during the run");
    winui::Sync();
    int doneAtStop = FramesDone();
    ZCHECK(!Running(), "Stop ends the run");
    ZCHECK_EQ(1, RunState(), "no pause is in force");
    ZCHECK(!ProgressShown() && !ProgressItem().checked, "the progress dialog is hidden");
    ZCHECK(FramesOnScreen(160), "the last frames stay on screen");
    CheckFinishedAvi(videos.folder + "stopped.avi", doneAtStop, "stopped while running");
    ZCHECK(EndedWorkersReturned(), "the stopped worker returns");
}

// File > Open while paused, confirmed: the paused run is ended
// and the new video runs.
static void OpenWhilePaused(const Videos& videos) {
    ZCHECK(StartRun(videos.longVideo, Slow(videos.folder + "replaced.avi")), "a long run starts again");
    ZCHECK(WaitRunning() && WaitFrames(1), "and enlarges frames");
    ZCHECK(WaitEnabled(ID_PAUSE_RESUME, true), "pause is enabled");
    ZCHECK(winui::ClickToolbarButton(ID_PAUSE_RESUME), "the run is paused");
    winui::Sync();
    int doneAtReplace = FramesDone();
    {
        RunSettings s;
        s.output = videos.folder + "replacement.avi";
        ZCHECK(StartRun(videos.shortVideo, s), "File > Open is accepted while paused");
        winui::Sync();
        ZCHECK_EQ(1, RunState(), "the pause is resumed");
        ZCHECK_EQ(PauseImage(), ButtonImage(), "the button shows the pause picture");
        ZCHECK(winui::WaitFor([] { return FramesDone() == 5 && !Running() && WorkerDone(); }, 120000),
               "the new video runs to its end");
        ZCHECK_EQ(5, ReadAvi(videos.folder + "replacement.avi").readFrames, "its 5 frames are written");
        ZCHECK(EndedWorkersReturned(), "the paused worker has returned");
        CheckFinishedAvi(videos.folder + "replaced.avi", doneAtReplace, "replaced while paused");
        int count2 = OnView<int>([](CQelView* v) { return v->m_nFrameCount; });
        ZCHECK_EQ(5, count2, "the frame count is the new video's");
    }
}

int main() {
    return viewtest::RunChecked(
        winui::AtMainWindow([](HWND) {
            Videos videos;
            videos.folder = TempFolder("control");
            videos.longVideo = videos.folder + "long.avi";
            videos.shortVideo = videos.folder + "short.avi";
            ZCHECK(MakeVideo(videos.longVideo, 160, 120, 600), "a 600-frame 160 x 120 video is made");
            ZCHECK(MakeVideo(videos.shortVideo, 64, 48, 5), "a 5-frame 64 x 48 video is made");

            Scenario("pause, resume and stop while paused", [&] { PauseResumeAndStopWhilePaused(videos); });
            Scenario("stop while running", [&] { StopWhileRunning(videos); });
            Scenario("open while paused", [&] { OpenWhilePaused(videos); });
        }),
        LongRun());
}
