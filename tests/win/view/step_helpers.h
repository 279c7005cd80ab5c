// Helpers of the tests that time the window against the engine: frames
// counted by the engine's "time cost" lines on standard output (the
// stdout tap), clips whose frame step is long at x4, and points in the
// middle of a frame step.
#pragma once

#include "tests/support/stdout_tap.h"
#include "tests/win/view/view_helpers.h"

namespace viewtest {

// The program runs as one close try: a close ends the program, so ctest
// runs such a try as a program of its own (ZARN_CLOSE_TRY=1 in its
// environment, tests/win/view/CMakeLists.txt).
inline bool CloseTryRun() {
    const char* value = std::getenv("ZARN_CLOSE_TRY");
    return value && std::string(value) == "1";
}

// Frames the engine has enlarged in this process so far.
inline long Lines() { return stdouttap::Count(); }

inline bool WaitLines(long n, int timeoutMs = 120000) {
    return winui::WaitFor([n] { return Lines() >= n; }, timeoutMs);
}

// A clip of width x height, frames long, in a fresh folder of its own.
inline std::string Clip(const char* folderName, int width, int height, int frames) {
    const std::string video = TempFolder(folderName) + "clip.avi";
    ZCHECK(MakeVideo(video, width, height, frames),
           "a " + std::to_string(width) + " x " + std::to_string(height) + " clip is made");
    return video;
}

inline RunSettings X4(const std::string& output) {
    RunSettings s;
    s.x4 = true;
    s.output = output;
    return s;
}

// Starts a run of the clip at x4 into <name>_out\<name>.avi and waits until
// it goes on; the output's path.
inline std::string StartX4Run(const std::string& video, const std::string& name) {
    const std::string output = TempFolder((name + "_out").c_str()) + name + ".avi";
    ZCHECK(StartRun(video, X4(output)), "a run is started");
    ZCHECK(WaitRunning(), "the run goes on");
    return output;
}

// The time of one frame step, measured over a few frames of the run.
inline int FrameStepMs(int frames = 3) {
    long first = Lines();
    WaitLines(first + 1);
    DWORD t0 = GetTickCount();
    WaitLines(first + 1 + frames);
    int ms = (int)(GetTickCount() - t0) / frames;
    return ms > 0 ? ms : 1;
}

// A point somewhere inside a frame step, different for each try.
inline void SleepIntoStep(int stepMs, int tryIndex) { winui::Pause((stepMs * (tryIndex * 37 % 100)) / 100); }

// The thread of the run's worker, as a handle of the caller's own (the view
// closes its handle once an ended worker has returned); null when none.
inline HANDLE WorkerHandle() {
    HANDLE h = OnView<HANDLE>([](CQelView* v) { return v->m_pWorker ? v->m_pWorker->m_hThread : nullptr; });
    HANDLE own = nullptr;
    if (h) DuplicateHandle(GetCurrentProcess(), h, GetCurrentProcess(), &own, SYNCHRONIZE, FALSE, 0);
    return own;
}

inline bool ThreadReturned(HANDLE h, int timeoutMs = 0) {
    return h && WaitForSingleObject(h, (DWORD)timeoutMs) == WAIT_OBJECT_0;
}

// Milliseconds until cond holds, polled from this thread (not the window
// thread); -1 when it does not hold within timeoutMs.
inline int MsUntil(const std::function<bool()>& cond, int timeoutMs) {
    DWORD t0 = GetTickCount();
    for (;;) {
        if (cond()) return (int)(GetTickCount() - t0);
        if ((int)(GetTickCount() - t0) > timeoutMs) return -1;
        Sleep(2);
    }
}

}  // namespace viewtest
