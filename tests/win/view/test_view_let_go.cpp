// An ended run lets go at once: Stop during the engine's set-up gives the
// run's memory and processor back within the transform plan in progress;
// a run after many stopped ones costs what it costs in a fresh program and
// enlarges as fast, with the same frames; the set-up shows that it works
// (the progress bar moves as a marquee until the first frame); the idle
// heartbeat goes off however a run ends.
//
// As a close-try run (CloseTryRun) the program runs one close try, during
// the set-up or in the middle of a frame step (ZARN_CLOSE_WHEN), and prints
// the moment of the close: the test's wrapper checks that the process has
// ended within a second of it (tests/win/view/CMakeLists.txt).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "tests/win/view/step_helpers.h"

#include <psapi.h>

using namespace viewtest;

namespace {

const double kMB = 1048576.0;

// The process's resident memory (its working set), in bytes.
double Resident() {
    PROCESS_MEMORY_COUNTERS c = {};
    c.cb = sizeof(c);
    return K32GetProcessMemoryInfo(GetCurrentProcess(), &c, sizeof(c)) ? (double)c.WorkingSetSize : -1.0;
}

// Processor time of the whole process so far, in milliseconds.
double ProcessorMs() {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return -1.0;
    auto ms = [](const FILETIME& f) { return (double)(((ULONGLONG)f.dwHighDateTime << 32) | f.dwLowDateTime) / 1e4; };
    return ms(kernel) + ms(user);
}

// The longest an ended set-up may take to let go: the plan being measured
// when it was ended (at most the planner's time limit of 6 s,
// FFT_PLANNING_TIME_LIMIT in the engine), the rest planned without
// measuring; doubled for a loaded machine.
const int kLetGoMs = 2 * (6 + 1) * 1000;

// The highest resident memory seen while body runs (sampled every 2 ms on
// a thread of the system's, which Win32 calls need).
struct PeakSampler {
    std::atomic<bool> done{false};
    std::atomic<double> peak{0};
    static DWORD WINAPI Sample(LPVOID p) {
        PeakSampler* s = (PeakSampler*)p;
        while (!s->done) {
            double r = Resident();
            if (r > s->peak) s->peak = r;
            Sleep(2);
        }
        return 0;
    }
};
double PeakResidentDuring(const std::function<void()>& body) {
    PeakSampler s;
    s.peak = Resident();
    HANDLE sampler = CreateThread(nullptr, 0, PeakSampler::Sample, &s, 0, nullptr);
    body();
    s.done = true;
    if (sampler) {
        WaitForSingleObject(sampler, INFINITE);
        CloseHandle(sampler);
    }
    return s.peak;
}

bool ProgressMarquee() {
    return OnView<bool>([](CQelView* v) {
        HWND bar = v->m_dlgProc.m_ctrlProgress.m_hWnd;
        return v->m_bProgressMarquee && bar && (GetWindowLongA(bar, GWL_STYLE) & 0x08) != 0;
    });
}

bool HeartbeatOn() {
    return OnView<bool>([](CQelView*) { return AfxGetThread()->IsIdleHeartbeatOn() != FALSE; });
}

// Starts a x4 run of the clip with no output, waits until its worker goes,
// lets its set-up go on for a while and clicks Stop; the ended worker's
// thread (a handle of the caller's).
HANDLE StopDuringSetup(const std::string& video, int setupMs) {
    RunSettings s = X4("");
    s.saveOutput = false;
    ZCHECK(StartRun(video, s), "a x4 run is started");
    ZCHECK(WaitRunning(), "its worker goes");
    HANDLE worker = WorkerHandle();
    winui::Pause(setupMs);
    winui::Command(IDC_STOP);
    ZCHECK(winui::WaitFor([] { return !Running(); }, 10000), "Stop ends the run");
    return worker;
}

// The last enlarged frame, as the view shows it.
std::vector<unsigned char> ShownEnlargement() {
    std::vector<unsigned char> bytes;
    winui::OnUi([&] {
        FrameImageInfo out;
        if (GetFrameImageInfo(View()->m_pOutputImage, &out))
            bytes.assign(out.imageData, out.imageData + (size_t)out.widthStep * out.height);
    });
    return bytes;
}

struct X2Run {
    double peakMB = 0;
    int stepMs = 0;
    int frames = 0;
    std::vector<unsigned char> last;
};

// A x2 run of the clip into the output, to its end: its peak memory, its
// frame step and its last enlarged frame.
X2Run RunX2(const std::string& video, const std::string& output) {
    X2Run r;
    RunSettings s;
    s.output = output;
    r.peakMB = PeakResidentDuring([&] {
                   ZCHECK(StartRun(video, s), "a x2 run is started");
                   ZCHECK(WaitRunning(), "it goes on");
                   long first = Lines();
                   ZCHECK(WaitLines(first + 1, 300000), "it enlarges its first frame");
                   DWORD t0 = GetTickCount();
                   ZCHECK(WaitRunEnd(300000), "it goes to its end");
                   int later = (int)(Lines() - first - 1);
                   if (later > 0) r.stepMs = (int)(GetTickCount() - t0) / later;
               }) /
               kMB;
    r.frames = FramesDone();
    r.last = ShownEnlargement();
    return r;
}

// The run after ten runs stopped during their set-up costs no more memory
// than in a fresh program, enlarges as fast, and makes the same frames.
void ManyStoppedRunsThenOne() {
    const std::string x2clip = Clip("letgo_x2", 640, 480, 6);
    const std::string x4clip = Clip("letgo_x4", 640, 480, 3);
    const std::string folder = TempFolder("letgo_out");
    X2Run fresh = RunX2(x2clip, folder + "fresh.avi");

    std::vector<HANDLE> workers;
    for (int t = 0; t < 10; ++t) workers.push_back(StopDuringSetup(x4clip, 1500));
    for (HANDLE h : workers) {
        ZCHECK(ThreadReturned(h, kLetGoMs), "every stopped run lets go within the plan it was in");
        CloseHandle(h);
    }
    X2Run after = RunX2(x2clip, folder + "after.avi");

    std::printf("x2 run, fresh: peak %.0f MB, step %d ms; after ten stopped x4 set-ups: peak %.0f MB, step %d ms\n",
                fresh.peakMB, fresh.stepMs, after.peakMB, after.stepMs);
    ZCHECK(after.peakMB <= 1.3 * fresh.peakMB, "the run's peak memory is within 1.3 times a fresh program's (" +
                                                   std::to_string((int)after.peakMB) + " MB against " +
                                                   std::to_string((int)fresh.peakMB) + " MB)");
    ZCHECK(after.stepMs <= 1.6 * fresh.stepMs + 20, "its frames are as fast (" + std::to_string(after.stepMs) +
                                                        " ms against " + std::to_string(fresh.stepMs) + " ms)");
    ZCHECK_EQ(fresh.frames, after.frames, "it enlarges every frame");
    ZCHECK(!fresh.last.empty() && fresh.last.size() == after.last.size(), "both runs show their last frame");
    int worst = 0;
    for (size_t i = 0; i < fresh.last.size() && i < after.last.size(); ++i)
        worst = std::max(worst, std::abs((int)fresh.last[i] - (int)after.last[i]));
    ZCHECK(worst <= 1, "its enlargement is a fresh program's (largest difference " + std::to_string(worst) + ")");
    AviFacts a = ReadAvi(folder + "fresh.avi"), b = ReadAvi(folder + "after.avi");
    ZCHECK(a.readFrames == fresh.frames && b.readFrames == after.frames, "both files hold every frame");
}

// Stop during the x4 set-ups of three sizes in a row (no set-up reuses
// another's plans): each stopped run lets go within the plan it was in,
// and the process's memory comes back and its processor rests.
void StoppedSetupsLetGo() {
    const double before = Resident();
    const int sizes[][2] = {{640, 480}, {642, 482}, {644, 484}};
    for (const auto& size : sizes) {
        const std::string video = Clip("letgo_sizes", size[0], size[1], 2);
        HANDLE worker = StopDuringSetup(video, 1500);
        DWORD t0 = GetTickCount();
        bool returned = ThreadReturned(worker, kLetGoMs);
        std::printf("%d x %d x4: the stopped set-up let go %lu ms after Stop\n", size[0], size[1],
                    (unsigned long)(GetTickCount() - t0));
        ZCHECK(returned, "the stopped set-up of " + std::to_string(size[0]) + " x " + std::to_string(size[1]) +
                             " lets go within the plan it was in");
        CloseHandle(worker);
    }
    const double after = Resident();
    const double cpu0 = ProcessorMs();
    winui::Pause(1000);
    const double cpuMs = ProcessorMs() - cpu0;
    std::printf("memory before the runs %.0f MB, after %.0f MB; processor over the next second: %.0f ms\n",
                before / kMB, after / kMB, cpuMs);
    ZCHECK(after - before <= 300 * kMB, "the memory comes back within 300 MB of the size before the runs");
    ZCHECK(cpuMs < 250, "the process rests once the stopped runs have let go");
    ZCHECK(!Running(), "no run goes on");
}

// The set-up shows that it works: the bar moves as a marquee from OK until
// the first frame, then shows the frame count; the marquee stops with the
// run, and the heartbeat goes off however the run ended.
void SetupShowsItWorks() {
    const std::string video = Clip("letgo_marquee", 320, 240, 4);
    RunSettings s;
    s.saveOutput = false;
    ZCHECK(StartRun(video, s), "a run is started");
    ZCHECK(ProgressMarquee(), "the progress bar is a marquee during the set-up");
    // It moves: two looks at the bar a little apart differ.
    HWND bar = OnView<HWND>([](CQelView* v) { return v->m_dlgProc.m_ctrlProgress.m_hWnd; });
    bool moves = false;
    winui::Pixels first = winui::Capture(bar);
    if (const char* shot = std::getenv("ZARN_MARQUEE_SHOT")) winui::SaveBmp(first, shot);
    for (int look = 0; look < 20 && !moves && FramesDone() == 0; ++look) {
        winui::Pause(100);
        moves = winui::Capture(bar).bgr != first.bgr;
    }
    ZCHECK(moves || FramesDone() > 0, "the marquee moves while the engine is set up");
    ZCHECK(winui::WaitFor([] { return FramesDone() >= 1; }, 120000), "a frame is enlarged");
    ZCHECK(winui::WaitFor([] { return !ProgressMarquee(); }, 5000), "the first frame turns it to the frame count");
    ZCHECK(WaitRunEnd(), "the run ends");
    ZCHECK(winui::WaitFor([] { return !HeartbeatOn(); }, 5000), "the heartbeat is off after the video's end");

    // Stop during the set-up.
    HANDLE worker = StopDuringSetup(Clip("letgo_marquee4", 320, 240, 2), 300);
    ZCHECK(!ProgressMarquee(), "Stop ends the marquee");
    ZCHECK(!HeartbeatOn(), "Stop turns the heartbeat off");
    ThreadReturned(worker, kLetGoMs);
    CloseHandle(worker);

    // File > Open while paused, then Cancel in the settings dialog: the run
    // is ended and no other starts.
    RunSettings x4 = X4("");
    x4.saveOutput = false;
    ZCHECK(StartRun(Clip("letgo_pause", 160, 120, 40), x4), "a run is started");
    ZCHECK(winui::WaitFor([] { return FramesDone() >= 1; }, 120000), "it enlarges frames");
    ZCHECK(winui::WaitFor([] { return winui::ToolbarButton(ID_PAUSE_RESUME).enabled; }), "pause is enabled");
    ZCHECK(winui::ClickToolbarButton(ID_PAUSE_RESUME), "the run is paused");
    ZCHECK(winui::WaitFor([] { return RunState() == 0; }, 10000), "it is paused");
    HWND setting = OpenVideo(Clip("letgo_pause2", 160, 120, 2));
    ZCHECK(setting != nullptr, "File > Open while paused shows the settings");
    if (setting) {
        winui::PressButton(setting, IDCANCEL);
        winui::WaitGone(setting);
    }
    ZCHECK(WaitAtRest(), "the paused run is ended, and no other starts");
    ZCHECK(!HeartbeatOn(), "the heartbeat is off once the run has ended");
    ZCHECK(!ProgressMarquee(), "and no marquee is left");
}

// One close try: the main window is closed during a x4 set-up (644 x 484)
// or in the middle of a x4 frame step (640 x 480); the program ends within
// a second. The close's moment goes to standard output for the wrapper,
// which times the process's end.
void CloseTry() {
    const char* when = std::getenv("ZARN_CLOSE_WHEN");
    const bool midStep = when && std::string(when) == "step";
    const std::string folder = TempFolder(midStep ? "letgo_close_step" : "letgo_close_setup");
    const std::string video =
        midStep ? Clip("letgo_close_step_clip", 640, 480, 5) : Clip("letgo_close_setup_clip", 644, 484, 2);
    const std::string output = folder + "closed.avi";
    ZCHECK(StartRun(video, X4(output)), "a x4 run is started");
    ZCHECK(WaitRunning(), "it goes on");
    if (midStep) {
        ZCHECK(WaitLines(Lines() + 1, 300000), "a frame is enlarged");
        winui::Pause(1000);  // into the next step, which takes seconds at this size
    } else {
        winui::Pause(3000);  // into the set-up, which takes half a minute at this size
    }
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    const ULONGLONG unixMs = ((((ULONGLONG)now.dwHighDateTime << 32) | now.dwLowDateTime) / 10000) - 11644473600000ULL;
    std::printf("close posted at unix ms %llu\n", (unsigned long long)unixMs);
    std::fflush(stdout);
    const DWORD t0 = GetTickCount();
    PostMessageA(winui::MainWindow(), WM_CLOSE, 0, 0);
    const bool ended = winui::WaitFor([] { return winui::ProgramEnded(); }, 60000);
    const DWORD ms = GetTickCount() - t0;
    std::printf("close %s: the program ended %lu ms after the close\n", midStep ? "mid-step" : "during the set-up",
                (unsigned long)ms);
    ZCHECK(ended && ms <= 1000, "the program ends within a second of the close");
    if (midStep) {
        AviFacts avi = ReadAvi(output);
        ZCHECK(avi.Finished() && avi.readFrames == avi.headerFrames && avi.readFrames >= 1,
               "the closed run's AVI file is finished with the frames counted");
    } else {
        ZCHECK(!FileExists(output), "a run closed in its set-up leaves no file");
    }
}

}  // namespace

int main() {
    ZCHECK(stdouttap::Start("time cost: "), "the engine's output is counted");
    winui::Options o = LongRun();
    if (CloseTryRun()) return RunChecked(winui::AtMainWindow([](HWND) { Scenario("a close try", CloseTry); }), o);
    return RunChecked(winui::AtMainWindow([](HWND) {
                          // First, while the program is fresh.
                          Scenario("a run after ten stopped ones", ManyStoppedRunsThenOne);
                          Scenario("stopped set-ups let go", StoppedSetupsLetGo);
                          Scenario("the set-up shows that it works", SetupShowsItWorks);
                      }),
                      o);
}
