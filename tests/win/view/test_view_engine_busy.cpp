// The window never waits for the engine: the engine's set-up and its frame
// calls run on the run's worker, outside the frame lock. Stop during the
// set-up, Stop and close in the middle of a frame step, a repaint while the
// engine works, and Pause then Stop, counted in frames ("time cost" lines)
// and in shares of the measured frame step, never in fixed seconds.
//
// As a close-try run (CloseTryRun) the program runs one close try (ctest
// runs it a few times); otherwise every other scenario.
#include <cstdlib>

#include "tests/win/view/step_helpers.h"

using namespace viewtest;

namespace {

// A clip whose frame step at x4 is long (each frame enlarged to 1280 x 960).
const int kLongWidth = 320, kLongHeight = 240;

HWND ProgressWindow() {
    return OnView<HWND>([](CQelView* v) { return v->m_dlgProc.m_hWnd; });
}

bool StopEnabled() {
    return winui::WaitFor([] { return winui::ToolbarButton(IDC_STOP).enabled; }, 20000);
}

// Clicks Stop and returns the milliseconds until the progress dialog is
// gone, looked at from this thread.
int StopAndTimeProgress() {
    HWND progress = ProgressWindow();
    ZCHECK(winui::ClickToolbarButton(IDC_STOP), "Stop is clicked");
    return MsUntil([progress] { return !IsWindowVisible(progress); }, 60000);
}

// Stop while the engine is being set up: the run ends at once, before the
// set-up does; no frame is enlarged and no output file is made.
void StopDuringSetup() {
    // An awkward size: its transforms take seconds to plan.
    const std::string video = Clip("busy_setup", 322, 242, 3);
    const std::string output = TempFolder("busy_setup_out") + "out.avi";
    long before = Lines();
    ZCHECK(StartRun(video, X4(output)), "a run is started");
    ZCHECK(WaitRunning() && StopEnabled(), "the run goes on, Stop enabled");
    HANDLE worker = WorkerHandle();
    int ms = StopAndTimeProgress();
    bool stillSettingUp = !ThreadReturned(worker);
    std::printf("stop during the set-up: progress gone after %d ms, set-up still going on: %s\n", ms,
                stillSettingUp ? "yes" : "no");
    ZCHECK(ms >= 0, "the progress dialog goes");
    ZCHECK(stillSettingUp, "it goes while the ended run's set-up still goes on");
    ZCHECK(!Running(), "the run has ended");
    ZCHECK(ThreadReturned(worker, 120000), "the ended worker returns once its set-up is over");
    CloseHandle(worker);
    ZCHECK_EQ(before, Lines(), "no frame is enlarged");
    ZCHECK(!FileExists(output), "no output file is made");
}

// The set-ups of runs stopped at once and of the runs that follow them
// overlap (the transform planner serves one at a time): ten in a row, then
// one run to its end, whose enlarged frame is the engine's own result.
void SetupRace() {
    const int kTries = 10;
    std::vector<HANDLE> workers;
    long before = Lines();
    for (int t = 0; t < kTries; ++t) {
        // Another size each time: nothing the planner learnt before helps.
        const std::string video = Clip("busy_race", 150 + 6 * t, 110 + 4 * t, 2);
        RunSettings s = X4("");
        s.saveOutput = false;
        ZCHECK(StartRun(video, s), "a run is started (try " + std::to_string(t + 1) + ")");
        ZCHECK(WaitRunning() && StopEnabled(), "it goes on");
        workers.push_back(WorkerHandle());
        ZCHECK(StopAndTimeProgress() >= 0, "Stop ends it");
    }
    const std::string video = Clip("busy_race_last", 96, 72, 3);
    RunSettings s = X4("");
    s.saveOutput = false;
    ZCHECK(StartRun(video, s), "the last run is started");
    ZCHECK(WaitRunning() && WaitRunEnd(300000), "the last run goes to its end");
    for (HANDLE h : workers) {
        ZCHECK(ThreadReturned(h, 300000), "every stopped worker returns");
        CloseHandle(h);
    }
    ZCHECK_EQ(before + 3, Lines(), "only the last run's frames are enlarged");

    // The shown enlargement against the engine's own, on a fresh engine.
    std::vector<unsigned char> input, shown;
    int width = 0, height = 0, outWidth = 0, outHeight = 0;
    winui::OnUi([&] {
        FrameImageInfo in, out;
        if (!GetFrameImageInfo(View()->m_pInputImage, &in) || !GetFrameImageInfo(View()->m_pOutputImage, &out)) return;
        width = in.width;
        height = in.height;
        outWidth = out.width;
        outHeight = out.height;
        input.assign(in.imageData, in.imageData + (size_t)in.widthStep * in.height);
        shown.assign(out.imageData, out.imageData + (size_t)out.widthStep * out.height);
    });
    ZCHECK(width == 96 && height == 72 && outWidth == 384 && outHeight == 288, "the last frames are shown");
    if (shown.empty()) return;
    std::vector<unsigned char> expected(shown.size(), 0);
    SRVideoEngineHandle engine = CreateSRVideoEngine();
    ZCHECK_EQ(0, InitSRVideoEngine(engine, width, height, 4, 1.0, 1), "a reference engine is set up");
    ZCHECK_EQ(0, ProcessSRVideoFrame(engine, input.data(), expected.data(), 1), "and enlarges the last frame");
    ReleaseSRVideoEngine(engine);
    int worst = 0;
    const size_t rowBytes = (size_t)outWidth * 3, stride = shown.size() / outHeight;
    for (int y = 0; y < outHeight; ++y)
        for (size_t i = 0; i < rowBytes; ++i) {
            int d = std::abs((int)shown[y * stride + i] - (int)expected[y * stride + i]);
            if (d > worst) worst = d;
        }
    ZCHECK(worst <= 1, "the last run's enlargement is the engine's (largest difference " + std::to_string(worst) + ")");
}

// Stop in the middle of a frame step: the progress dialog goes within a
// quarter of the step, and the file holds exactly the frames counted.
void StopMidStep() {
    const std::string video = Clip("busy_stop", kLongWidth, kLongHeight, 60);
    const int kTries = 3;
    for (int t = 0; t < kTries; ++t) {
        const std::string output = StartX4Run(video, "busy_stop");
        int stepMs = FrameStepMs(1);
        WaitLines(Lines() + 1);
        winui::Pause(stepMs / 4 + (stepMs / 2) * t / kTries);
        long atClick = Lines();
        int ms = StopAndTimeProgress();
        bool inStep = Lines() == atClick;
        std::printf("stop try %d: progress gone after %d ms of a %d ms step (engine call still going on: %s)\n", t + 1,
                    ms, stepMs, inStep ? "yes" : "no");
        ZCHECK(ms >= 0 && ms <= stepMs / 4, "the progress dialog goes within a quarter of the frame step (try " +
                                                std::to_string(t + 1) + ": " + std::to_string(ms) + " ms of " +
                                                std::to_string(stepMs) + ")");
        ZCHECK(WaitRunEnd(60000), "the run has ended");
        int counted = FramesDone();
        AviFacts avi = ReadAvi(output);
        ZCHECK(avi.readFrames == counted && avi.headerFrames == counted, "the file holds exactly the frames counted (" +
                                                                             std::to_string(counted) + " counted, " +
                                                                             std::to_string(avi.readFrames) + " read)");
    }
}

// A repaint while the engine works: the view is drawn over, then asked to
// repaint; the last shown frame is back on the screen before the engine
// call in progress has ended.
void RepaintMidStep() {
    StartX4Run(Clip("busy_paint", kLongWidth, kLongHeight, 60), "busy_paint");
    int stepMs = FrameStepMs(1);
    HWND view = ViewWindow();
    bool seen = false;
    for (int attempt = 0; attempt < 3 && !seen; ++attempt) {
        long frame = Lines() + 1;
        WaitLines(frame);
        winui::Pause(stepMs / 10);
        // The frame shown now, as the view holds it.
        IplImage* shown = nullptr;
        winui::OnUi([&] {
            CQelView* v = View();
            v->m_csFrame.Lock();
            FrameImageInfo in;
            if (GetFrameImageInfo(v->m_pInputImage, &in) && (shown = CreateFrameImage(in.width, in.height)))
                CopyFrameImage(v->m_pInputImage, shown);
            v->m_csFrame.Unlock();
        });
        FrameImageInfo info;
        if (!GetFrameImageInfo(shown, &info)) info.width = info.height = 0;
        long atPaint = Lines();
        HDC dc = GetDC(view);
        RECT r = {0, 0, 16 + info.width + 16, 16 + info.height + 16};
        HBRUSH magenta = CreateSolidBrush(RGB(255, 0, 255));
        FillRect(dc, &r, magenta);
        DeleteObject(magenta);
        ReleaseDC(view, dc);
        DWORD t0 = GetTickCount();
        InvalidateRect(view, &r, TRUE);
        bool back = false;
        while (!back && (int)(GetTickCount() - t0) < stepMs) {
            back = MaxPixelDifference(winui::CaptureAsIs(view), 16, 16, shown) == 0;
            if (!back) Sleep(5);
        }
        ReleaseFrameImage(&shown);
        int ms = (int)(GetTickCount() - t0);
        bool inStep = Lines() == atPaint;
        std::printf("repaint attempt %d: frame back after %d ms of a %d ms step (engine call still going on: %s)\n",
                    attempt + 1, ms, stepMs, inStep ? "yes" : "no");
        // A step that ended meanwhile proves nothing either way: try again.
        if (!inStep && back) continue;
        ZCHECK(back, "the view repaints its last frame while the engine works");
        seen = back;
    }
    ZCHECK(seen, "a repaint was seen within an engine call");
    winui::ClickToolbarButton(IDC_STOP);
    ZCHECK(WaitRunEnd(60000), "Stop ends the run");
}

// Pause, then Stop: the ended worker is not kept waiting by the pause; it
// returns once its engine call (if any) is over, and the frame lock is
// free. The paused look stays until the next File > Open resumes it.
void PauseThenStop() {
    const std::string video = Clip("busy_pause", kLongWidth, kLongHeight, 60);
    StartX4Run(video, "busy_pause");
    int stepMs = FrameStepMs(1);
    WaitLines(Lines() + 1);
    winui::Pause(stepMs / 3);
    ZCHECK(winui::ClickToolbarButton(ID_PAUSE_RESUME), "Pause is clicked");
    ZCHECK(winui::WaitFor([] { return RunState() == 0; }, 10000), "the run is paused");
    HANDLE worker = WorkerHandle();
    long paused = Lines();
    ZCHECK(winui::ClickToolbarButton(IDC_STOP), "Stop is clicked");
    ZCHECK(winui::WaitFor([] { return !Running(); }, 10000), "Stop ends the run");
    ZCHECK(ThreadReturned(worker, 2 * stepMs + 1000), "the ended worker returns within its engine call");
    CloseHandle(worker);
    ZCHECK(Lines() <= paused + 1, "no frame after the one in progress");
    bool lockFree = OnView<bool>([](CQelView* v) { return v->m_bPauseHeld == FALSE; });
    ZCHECK(lockFree, "the pause's hold is let go");
    ZCHECK_EQ(0, RunState(), "the paused look stays");

    // The next run resumes and goes on.
    const std::string output = StartX4Run(video, "busy_pause_next");
    ZCHECK_EQ(1, RunState(), "the next File > Open resumes");
    long next = Lines();
    ZCHECK(WaitLines(next + 1), "the next run enlarges frames");
    winui::ClickToolbarButton(IDC_STOP);
    ZCHECK(WaitRunEnd(60000), "Stop ends the next run");
}

// One close try: the main window is closed in the middle of a frame step;
// it is gone within a quarter of the step, and the AVI file is finished.
void CloseMidStep() {
    const std::string output = StartX4Run(Clip("busy_close", kLongWidth, kLongHeight, 60), "busy_close");
    int stepMs = FrameStepMs(1);
    WaitLines(Lines() + 1);
    SleepIntoStep(stepMs / 2, (int)(GetTickCount() % 10));
    winui::Pause(stepMs / 4);
    HWND frame = winui::MainWindow();
    PostMessageA(frame, WM_CLOSE, 0, 0);
    int ms = MsUntil([frame] { return !IsWindow(frame) || !IsWindowVisible(frame); }, 60000);
    std::printf("close: window gone after %d ms of a %d ms step\n", ms, stepMs);
    ZCHECK(ms >= 0 && ms <= stepMs / 4, "the window goes within a quarter of the frame step (" + std::to_string(ms) +
                                            " ms of " + std::to_string(stepMs) + ")");
    ZCHECK(winui::WaitFor([] { return winui::ProgramEnded(); }, 120000), "the program ends");
    AviFacts avi = ReadAvi(output);
    ZCHECK(avi.Finished(), "the closed run's AVI file is finished");
}

}  // namespace

int main() {
    ZCHECK(stdouttap::Start("time cost: "), "the engine's output is counted");
    if (CloseTryRun())
        return RunChecked(winui::AtMainWindow([](HWND) { Scenario("close in the middle of a step", CloseMidStep); }),
                          LongRun());
    return RunChecked(winui::AtMainWindow([](HWND) {
                          Scenario("Stop during the set-up", StopDuringSetup);
                          Scenario("Stop mid-step", StopMidStep);
                          Scenario("a repaint while the engine works", RepaintMidStep);
                          Scenario("Pause, then Stop", PauseThenStop);
                          Scenario("set-ups stopped at once, ten in a row", SetupRace);
                      }),
                      LongRun());
}
