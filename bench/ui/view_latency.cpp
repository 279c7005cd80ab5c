// How soon the window thread answers while a run goes on: posts WM_NULL to
// the main window again and again from the settings dialog's OK through
// the engine's set-up and the frames of a run at x2 and at x4, and prints
// the time from each post to the moment the window thread takes the
// message, median and maximum, for the set-up beside its length and for
// the frames beside the run's frame step. A program that
// prints figures, not a test: run it on an idle machine, and compare the
// figures of one run with each other.
//
//   scripts/with-xvfb build build/bench/ui/view_latency.exe
//
// Its command line goes to the program, so the input size and the seconds
// of each run come from the environment: ZARN_LATENCY_SIZE=WxH (320x240)
// and ZARN_LATENCY_SECONDS=S (20).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/stdout_tap.h"
#include "tests/win/view/view_helpers.h"

using namespace viewtest;

namespace {

const WPARAM kProbe = 0x5A41524E;  // marks the probes among other WM_NULLs
std::atomic<LONG> g_answered{0};   // the number of the last probe taken
HANDLE g_answer = nullptr;

LRESULT CALLBACK TakeMessageHook(int code, WPARAM removed, LPARAM lParam) {
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code == HC_ACTION && removed == PM_REMOVE && msg->message == WM_NULL && msg->wParam == kProbe) {
        g_answered = (LONG)msg->lParam;
        SetEvent(g_answer);
    }
    return CallNextHookEx(nullptr, code, removed, lParam);
}

double Ms(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER freq) {
    return 1000.0 * (double)(to.QuadPart - from.QuadPart) / (double)freq.QuadPart;
}

struct Figures {
    std::vector<double> setupAnswers;  // from OK until the worker's go
    std::vector<double> answers;       // from then on
    double setupMs = 0.0;
    double frameStepMs = 0.0;
};

Figures Measure(const std::string& video, bool x4, int seconds) {
    Figures f;
    const std::string folder = TempFolder(x4 ? "latency_x4" : "latency_x2");
    RunSettings s;
    s.x4 = x4;
    s.output = folder + "out.avi";
    // The view's fields are read from this thread (atomics), not through
    // the window thread, whose answers are measured.
    CQelView* view = View();
    long firstLine = stdouttap::Count();
    if (!StartRun(video, s)) return f;
    DWORD ok = GetTickCount(), started = 0;
    auto settingUp = [view] {
        DWORD worker = view->m_dwRunWorkerId.load();
        return worker == 0 || view->m_dwGoWorkerId.load() != worker;
    };

    LARGE_INTEGER freq;
    QueryPerformanceFrequency(&freq);
    HWND frame = winui::MainWindow();
    LONG probe = 0;
    while (started == 0 || (view->m_bRunning && GetTickCount() - started < (DWORD)seconds * 1000)) {
        bool setup = settingUp();
        if (!setup && started == 0) {
            started = GetTickCount();
            f.setupMs = (double)(started - ok);
            firstLine = stdouttap::Count();
        }
        // A run refused at its set-up, or one that never set up.
        if ((!view->m_bRunning && GetTickCount() - ok > 2000) || GetTickCount() - ok > 600000) break;
        ++probe;
        LARGE_INTEGER posted, taken;
        ResetEvent(g_answer);
        QueryPerformanceCounter(&posted);
        PostMessageA(frame, WM_NULL, kProbe, probe);
        while (g_answered.load() != probe) WaitForSingleObject(g_answer, 100);
        QueryPerformanceCounter(&taken);
        (setup ? f.setupAnswers : f.answers).push_back(Ms(posted, taken, freq));
        winui::Pause(20 + (int)(probe * 7 % 30));
    }
    long lines = stdouttap::Count() - firstLine;
    if (lines > 0) f.frameStepMs = (double)(GetTickCount() - started) / (double)lines;
    winui::ClickToolbarButton(IDC_STOP);
    WaitRunEnd(60000);
    return f;
}

void PrintAnswers(const char* what, const char* phase, double ms, std::vector<double> answers) {
    if (answers.empty()) {
        std::printf("%-4s %-10s %8.1f ms   no probe\n", what, phase, ms);
        return;
    }
    std::sort(answers.begin(), answers.end());
    std::printf("%-4s %-10s %8.1f ms   answer to WM_NULL: median %7.1f ms, max %7.1f ms (%zu probes)\n", what, phase,
                ms, answers[answers.size() / 2], answers.back(), answers.size());
}

void Print(const char* what, const Figures& f) {
    PrintAnswers(what, "set-up", f.setupMs, f.setupAnswers);
    PrintAnswers(what, "frame step", f.frameStepMs, f.answers);
}

}  // namespace

int main() {
    int width = 320, height = 240, seconds = 20;
    if (const char* size = std::getenv("ZARN_LATENCY_SIZE")) std::sscanf(size, "%dx%d", &width, &height);
    if (const char* s = std::getenv("ZARN_LATENCY_SECONDS")) seconds = std::atoi(s);
    stdouttap::Start("time cost: ");
    g_answer = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    winui::Options options;
    options.timeoutMs = 3600000;
    int rc = winui::RunProgram(
        winui::AtMainWindow([=](HWND) {
            winui::OnUi([] { SetWindowsHookExA(WH_GETMESSAGE, TakeMessageHook, nullptr, GetCurrentThreadId()); });
            const std::string folder = TempFolder("latency");
            const std::string video = folder + "clip.avi";
            MakeVideo(video, width, height, 600);
            std::printf("input %d x %d, %d s a run\n", width, height, seconds);
            Print("x2", Measure(video, false, seconds));
            Print("x4", Measure(video, true, seconds));
            std::fflush(stdout);
        }),
        options);
    return rc;
}
