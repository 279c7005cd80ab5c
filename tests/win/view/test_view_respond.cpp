// The window answers during a run: Stop, pause and closing the main window
// take effect after at most the frame step in progress, on a clip whose
// frame step is long (x4), counted in frames ("time cost" lines of the
// engine) so that a loaded machine does not change the verdict. Also: the
// progress dialog is owned by the main window, and Pause and Stop are drawn
// enabled while a run goes on.
//
// As a close-try run (CloseTryRun) the program runs one close try (ctest
// runs it ten times); otherwise it runs the Stop and pause tries and the
// ownership and toolbar checks.
#include <cstdlib>

#include "tests/win/view/step_helpers.h"

using namespace viewtest;

namespace {

const int kTries = 10;

// A clip whose frames take a while at x4 (each is enlarged to 512 x 384).
std::string LongClip(const char* folderName, int frames) { return Clip(folderName, 128, 96, frames); }

// The window thread's idle heartbeat (idle work even when the queue never
// empties) runs during a run only.
bool HeartbeatOn() {
    return OnView<bool>([](CQelView*) { return AfxGetThread()->IsIdleHeartbeatOn() != FALSE; });
}

void StopTries() {
    const std::string video = LongClip("respond_stop", 200);
    int stepMs = 0;
    for (int t = 0; t < kTries; ++t) {
        const std::string output = StartX4Run(video, "respond_stop");
        if (t == 0) {
            stepMs = FrameStepMs();
            std::printf("frame step at x4 (128 x 96 -> 512 x 384): %d ms\n", stepMs);
        } else {
            WaitLines(Lines() + 1 + t % 3);
        }
        // A frame's line comes when its engine call returns; it is written
        // and counted after that. The file is to hold a frame.
        ZCHECK(winui::WaitFor([] { return FramesDone() >= 1; }, 60000), "a frame is written before Stop");
        SleepIntoStep(stepMs, t);
        long atClick = Lines();
        DWORD clicked = GetTickCount();
        ZCHECK(winui::ClickToolbarButton(IDC_STOP), "Stop is clicked");
        ZCHECK(WaitRunEnd(60000), "Stop ends the run");
        long after = Lines() - atClick;
        std::printf("stop try %d: %ld frames after the click, ended after %u ms\n", t + 1, after,
                    (unsigned)(GetTickCount() - clicked));
        ZCHECK(after <= 1, "Stop waits at most for the frame step in progress (try " + std::to_string(t + 1) + ": " +
                               std::to_string(after) + " frames after the click)");
        AviFacts avi = ReadAvi(output);
        ZCHECK(avi.Finished(), "the stopped run's AVI file plays");
    }
}

void PauseTries() {
    StartX4Run(LongClip("respond_pause", 400), "respond_pause");
    int stepMs = FrameStepMs();
    for (int t = 0; t < kTries; ++t) {
        WaitLines(Lines() + 1 + t % 2);
        SleepIntoStep(stepMs, t);
        long atClick = Lines();
        ZCHECK(winui::ClickToolbarButton(ID_PAUSE_RESUME), "Pause is clicked");
        ZCHECK(winui::WaitFor([] { return RunState() == 0; }, 60000), "the run is paused");
        // The step in progress ends, however long it takes on a loaded
        // machine: the worker then comes to rest.
        ZCHECK(WaitWorkersAtRest(), "the worker comes to rest while paused (try " + std::to_string(t + 1) + ")");
        long paused = Lines();
        std::printf("pause try %d: %ld frames after the click\n", t + 1, paused - atClick);
        ZCHECK(paused - atClick <= 1, "pause waits at most for the frame step in progress (try " +
                                          std::to_string(t + 1) + ": " + std::to_string(paused - atClick) +
                                          " frames after the click)");
        // Watched for two frame steps: a worker that went on would enlarge
        // a frame, and would leave its rest at once.
        winui::Pause(2 * stepMs + 200);
        ZCHECK_EQ(paused, Lines(), "no frame is enlarged while the pause holds");
        ZCHECK(WaitWorkersAtRest(1000), "the worker stays at rest while the pause holds");
        ZCHECK(winui::ClickToolbarButton(ID_PAUSE_RESUME), "Resume is clicked");
        ZCHECK(WaitLines(paused + 1, 60000), "after resume the run goes on");
    }
    winui::ClickToolbarButton(IDC_STOP);
    ZCHECK(WaitRunEnd(60000), "Stop ends the run");
}

// The progress dialog belongs to the main window (it stays above it), and
// the run commands look enabled on the toolbar while the run goes on.
void OwnerAndToolbar() {
    StartX4Run(LongClip("respond_toolbar", 200), "respond_toolbar");
    HWND progress = OnView<HWND>([](CQelView* v) { return v->m_dlgProc.m_hWnd; });
    ZCHECK(progress && GetWindow(progress, GW_OWNER) == winui::MainWindow(),
           "the progress dialog is owned by the main window");
    ZCHECK(HeartbeatOn(), "the idle heartbeat runs while a run goes on");

    WaitLines(Lines() + 2);
    for (UINT command : {(UINT)ID_PAUSE_RESUME, (UINT)IDC_STOP}) {
        bool enabled = winui::WaitFor([command] { return winui::ToolbarButton(command).enabled; }, 5000);
        ZCHECK(enabled, "the toolbar button is enabled during the run");
        // Drawn enabled: a greyed button is drawn without its dark outline
        // pixels; an enabled picture has black or dark pixels in it.
        winui::ToolButton b = winui::ToolbarButton(command);
        winui::Pixels p = winui::Capture(winui::Toolbar());
        int dark = 0;
        for (int y = b.rect.top + 2; y < b.rect.bottom - 2; ++y)
            for (int x = b.rect.left + 2; x < b.rect.right - 2; ++x) {
                COLORREF c = p.at(x, y);
                if (c != 0xFFFFFFFF && GetRValue(c) < 64 && GetGValue(c) < 64 && GetBValue(c) < 64) ++dark;
            }
        ZCHECK(dark > 0, "the button is drawn enabled (dark pixels in its picture)");
    }
    winui::ClickToolbarButton(IDC_STOP);
    ZCHECK(WaitRunEnd(60000), "Stop ends the run");
    ZCHECK(!HeartbeatOn(), "Stop stops the idle heartbeat");
}

// After OK in the Setting dialog, while the engine's set-up (seconds, on
// the run's worker) goes on, the dialog is gone, the progress dialog is
// shown and drawn with its bar as a marquee, and the window answers.
void ProgressBeforeSetup() {
    const std::string folder = TempFolder("respond_setup");
    const std::string video = folder + "clip.avi";
    ZCHECK(MakeVideo(video, 320, 240, 3), "a 320 x 240 clip is made");
    HWND progress = OnView<HWND>([](CQelView* v) { return v->m_dlgProc.m_hWnd; });
    HWND frame = winui::MainWindow();
    HWND setting = OpenVideo(video);
    ZCHECK(setting != nullptr, "the Setting dialog comes up");
    if (!setting) return;
    RunSettings s;
    s.x4 = true;
    s.saveOutput = false;
    ConfirmSettings(setting, s);

    // Looked at from this thread, without asking the window thread.
    ZCHECK(winui::WaitFor([progress] { return IsWindowVisible(progress) != FALSE; }, 20000),
           "the progress dialog is shown");
    ZCHECK(!IsWindow(setting) || !IsWindowVisible(setting), "the Setting dialog is gone when the progress shows");
    DWORD_PTR answer = 0;
    bool answers = SendMessageTimeoutA(frame, WM_NULL, 0, 0, SMTO_NORMAL, 300, &answer) != 0;
    ZCHECK(answers, "the window answers while the engine is set up");
    winui::Pixels shown = winui::CaptureAsIs(progress);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    int facePixels = shown.count(face, 0, 0, shown.width, shown.height);
    ZCHECK(facePixels * 2 > shown.width * shown.height, "the progress dialog is drawn during the set-up");
    HWND bar = winui::Descendant(progress, IDC_PROGRESS_BAR);
    winui::Pixels barPixels = winui::CaptureAsIs(bar);
    COLORREF filled = GetSysColor(COLOR_HIGHLIGHT);
    // The set-up shows as a marquee: a short moving segment, no count.
    ZCHECK((GetWindowLongA(bar, GWL_STYLE) & 0x08 /* PBS_MARQUEE */) != 0, "its bar is a marquee during the set-up");
    ZCHECK(barPixels.count(filled, 0, 0, barPixels.width, barPixels.height) * 5 < barPixels.width * barPixels.height,
           "its bar shows no count, at most the marquee's short segment");
    ZCHECK(WaitRunEnd(), "the run ends");
    ZCHECK(winui::WaitFor([] { return !HeartbeatOn(); }, 5000), "the idle heartbeat stops when a run ends by itself");
}

// One close try: the main window is closed during a frame step.
void CloseTry() {
    const std::string output = StartX4Run(LongClip("respond_close", 200), "respond_close");
    int stepMs = FrameStepMs();
    SleepIntoStep(stepMs, (int)(GetTickCount() % 10));
    long atClose = Lines();
    DWORD closed = GetTickCount();
    ZCHECK(winui::CloseProgram(60000), "the program closes");
    long after = Lines() - atClose;
    std::printf("close: %ld frames after the close, ended after %u ms\n", after, (unsigned)(GetTickCount() - closed));
    ZCHECK(after <= 1, "closing waits at most for the frame step in progress (" + std::to_string(after) +
                           " frames after the close)");
    AviFacts avi = ReadAvi(output);
    ZCHECK(avi.Finished(), "the closed run's AVI file plays");
}

}  // namespace

int main() {
    ZCHECK(stdouttap::Start("time cost: "), "the engine's output is counted");
    if (CloseTryRun())
        return RunChecked(winui::AtMainWindow([](HWND) { Scenario("close within the frame step", CloseTry); }));
    return RunChecked(winui::AtMainWindow([](HWND) {
                          Scenario("the progress dialog before the set-up", ProgressBeforeSetup);
                          Scenario("owner and toolbar during a run", OwnerAndToolbar);
                          Scenario("Stop within the frame step", StopTries);
                          Scenario("pause within the frame step", PauseTries);
                      }),
                      LongRun());
}
