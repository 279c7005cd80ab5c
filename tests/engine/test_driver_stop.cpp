// The engine's stop flag: a set-up or a frame whose flag is set ends at its
// next step, gives back what it made and writes nothing; the engine then
// sets up again as a fresh one would.
#include "engine/driver/SRVideoEngineBridge.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "engine/fft/FFTProcessor.h"
#include "tests/engine/test_driver_frames.h"

namespace {

struct Engine {
    SRVideoEngineHandle h = CreateSRVideoEngine();
    ~Engine() { ReleaseSRVideoEngine(h); }
};

// Bytes the C allocator has handed out and not had back (heap and mapped
// blocks).
double BytesInUse() {
    struct mallinfo2 m = mallinfo2();
    return (double)m.uordblks + (double)m.hblkhd;
}

double SecondsSince(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

}  // namespace

// A flag set before the call: the set-up makes nothing and the engine takes
// no frame; a set-up engine refuses the frame and leaves the output as it
// was. Clearing the flag makes the engine usable again.
TEST(DriverStop, AFlagSetBeforehandStopsAtOnce) {
    std::atomic<bool> stop{true};
    Engine e;
    SetSRVideoEngineStop(e.h, &stop);
    std::vector<unsigned char> in = Frame(20, 18, 3), out(Stride(80) * 72, 0x5A);
    EXPECT_EQ(InitSRVideoEngine(e.h, 20, 18, 4, 1.0, 1), SR_ENGINE_STOPPED);
    EXPECT_EQ(ProcessSRVideoFrame(e.h, in.data(), out.data(), 1), -1) << "a stopped set-up leaves no engine";

    stop = false;
    ASSERT_EQ(InitSRVideoEngine(e.h, 20, 18, 4, 1.0, 1), 0);
    stop = true;
    EXPECT_EQ(ProcessSRVideoFrame(e.h, in.data(), out.data(), 1), SR_ENGINE_FRAME_STOPPED);
    for (unsigned char b : out) ASSERT_EQ(b, 0x5A) << "a stopped frame writes nothing";

    SetSRVideoEngineStop(e.h, nullptr);  // no flag: nothing stops it
    EXPECT_EQ(ProcessSRVideoFrame(e.h, in.data(), out.data(), 1), 0);
    SetSRVideoEngineStop(nullptr, &stop);  // a null handle is ignored
}

// A flag set while a slow set-up plans its transforms (a size whose plans
// take seconds each): the set-up returns within the plan in progress,
// having given back everything it allocated; set up again without the
// flag, the engine enlarges as a fresh engine does.
TEST(DriverStop, AStopDuringTheSetUpEndsItWithinOnePlanAndGivesItsMemoryBack) {
    const int w = 322, h = 242;
    std::atomic<bool> stop{false};
    Engine e;
    SetSRVideoEngineStop(e.h, &stop);
    const double before = BytesInUse();
    std::atomic<double> stoppedAfter{-1.0};
    std::chrono::steady_clock::time_point stopAt;
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        stopAt = std::chrono::steady_clock::now();
        stop = true;
    });
    const auto start = std::chrono::steady_clock::now();
    const int result = InitSRVideoEngine(e.h, w, h, 4, 1.0, 1);
    const double total = SecondsSince(start);
    stopper.join();
    const double afterStop = SecondsSince(stopAt);
    const double left = BytesInUse() - before;
    std::printf("set-up stopped after %.2f s of %.2f s; %.1f MB still allocated\n", total - afterStop, total,
                left / 1048576.0);
    ASSERT_EQ(result, SR_ENGINE_STOPPED) << "the set-up must not have finished in 0.3 s";
    // The plan being measured when the flag came runs to its end, within the
    // planner's time limit; the rest is planned without measuring.
    EXPECT_LT(afterStop, 2 * FFT_PLANNING_TIME_LIMIT) << "the set-up ends within the plan in progress";
    // The set-up would hold about 450 MB; what is left is the planner's own
    // memory (its wisdom), not planes or plans.
    EXPECT_LT(left, 24.0 * 1048576) << "the stopped set-up gives its memory back";

    // The same engine, set up again, is a fresh engine (small, so quick).
    stop = false;
    std::vector<unsigned char> in = Frame(24, 20, 7), again(Stride(96) * 80, 0), fresh(again.size(), 0);
    ASSERT_EQ(InitSRVideoEngine(e.h, 24, 20, 4, 1.0, 1), 0);
    ASSERT_EQ(ProcessSRVideoFrame(e.h, in.data(), again.data(), 1), 0);
    Engine f;
    ASSERT_EQ(InitSRVideoEngine(f.h, 24, 20, 4, 1.0, 1), 0);
    ASSERT_EQ(ProcessSRVideoFrame(f.h, in.data(), fresh.data(), 1), 0);
    for (size_t i = 0; i < again.size(); ++i) ASSERT_LE(std::abs((int)again[i] - (int)fresh[i]), 1) << "byte " << i;
}

// A flag set while a frame is enlarged: the frame either ends before its
// next luma iteration, writing nothing, or had already finished.
TEST(DriverStop, AStopDuringAFrameWritesNothing) {
    const int w = 160, h = 120;
    std::atomic<bool> stop{false};
    Engine e;
    SetSRVideoEngineStop(e.h, &stop);
    ASSERT_EQ(InitSRVideoEngine(e.h, w, h, 4, 1.0, 1), 0);
    std::vector<unsigned char> in = Frame(w, h, 9), out(Stride(4 * w) * 4 * h, 0x77);
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        stop = true;
    });
    const int result = ProcessSRVideoFrame(e.h, in.data(), out.data(), 1);
    stopper.join();
    if (result == 0) {
        std::printf("the frame finished before the stop came\n");
        return;
    }
    ASSERT_EQ(result, SR_ENGINE_FRAME_STOPPED);
    for (unsigned char b : out) ASSERT_EQ(b, 0x77) << "a stopped frame writes nothing";
}
