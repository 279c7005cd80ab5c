// The engine bridge and the frame driver's contract with its caller: set-up
// results, null arguments, frames before or after a failed set-up, the blur
// width of speed-first mode, row padding, a second set-up, and engines set
// up, driven and released on several threads at once.
#include "engine/driver/SRVideoEngineBridge.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

#include "engine/deconv/VideoSRDeconvolutionEngine.h"
#include "engine/driver/SRVideoEngine2.h"
#include "tests/engine/test_driver_frames.h"

namespace {

// Number of bytes that differ, and fails when any differs by more than 1
// (transform plans are picked by timing, so the last bits of a frame may
// differ between set-ups).
int CountDifferences(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
    EXPECT_EQ(a.size(), b.size());
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) {
            ++n;
            EXPECT_LE(std::abs((int)a[i] - (int)b[i]), 1) << "byte " << i;
        }
    return n;
}

struct Engine {
    SRVideoEngineHandle h = CreateSRVideoEngine();
    ~Engine() { EXPECT_EQ(ReleaseSRVideoEngine(h), 0); }
    CSRVideoEngine2* driver() const { return static_cast<CSRVideoEngine2*>(h); }
};

}  // namespace

TEST(DriverBridge, NullArgumentsAreRefused) {
    EXPECT_EQ(ReleaseSRVideoEngine(nullptr), 0);
    EXPECT_EQ(InitSRVideoEngine(nullptr, 20, 20, 2, 1.0, 1), SR_ENGINE_NO_ENGINE);
    std::vector<unsigned char> in = Frame(18, 18, 1), out(Stride(36) * 36, 0x5A);
    EXPECT_EQ(ProcessSRVideoFrame(nullptr, in.data(), out.data(), 1), -1);
    Engine e;
    ASSERT_NE(e.h, nullptr);
    ASSERT_EQ(InitSRVideoEngine(e.h, 18, 18, 2, 1.0, 1), 0);
    EXPECT_EQ(ProcessSRVideoFrame(e.h, nullptr, out.data(), 1), -1);
    EXPECT_EQ(ProcessSRVideoFrame(e.h, in.data(), nullptr, 1), -1);
    for (unsigned char b : out) ASSERT_EQ(b, 0x5A);
}

TEST(DriverBridge, SetUpErrorsLeaveTheEngineUnusable) {
    struct Case {
        int w, h, m;
        double sigma;
        int expected;
    } cases[] = {
        {20, 20, 3, 1.0, SR_ENGINE_BAD_MAGNIFICATION}, {20, 20, 1, 1.0, SR_ENGINE_BAD_MAGNIFICATION},
        {20, 20, 0, 1.0, SR_ENGINE_BAD_MAGNIFICATION}, {20, 20, 8, 1.0, SR_ENGINE_BAD_MAGNIFICATION},
        {0, 20, 2, 1.0, SR_ENGINE_BAD_SIZE},           {20, -3, 2, 1.0, SR_ENGINE_BAD_SIZE},
        {17, 40, 2, 1.0, SR_ENGINE_TOO_SMALL},                                                 // 34 wide
        {40, 17, 2, 1.0, SR_ENGINE_TOO_SMALL},         {11, 20, 4, 1.0, SR_ENGINE_TOO_SMALL},  // 44 wide
        {20, 20, 2, 0.0, SR_ENGINE_BAD_SIGMA},         {20, 20, 2, -1.0, SR_ENGINE_BAD_SIGMA},
        {20, 20, 2, 6.0, SR_ENGINE_BAD_SIGMA},  // 42 x 42 kernel in a 40 x 40 frame
        {40000, 40000, 4, 1.0, SR_ENGINE_TOO_LARGE},   {8000, 8000, 4, 1.0, SR_ENGINE_NO_MEMORY},  // half a terabyte
    };
    Engine e;
    std::vector<unsigned char> in = Frame(20, 20, 2);
    for (const Case& c : cases) {
        // Set up successfully first, so that the failure must undo it.
        ASSERT_EQ(InitSRVideoEngine(e.h, 20, 20, 2, 1.0, 1), 0);
        EXPECT_EQ(InitSRVideoEngine(e.h, c.w, c.h, c.m, c.sigma, 1), c.expected)
            << c.w << " x " << c.h << " x" << c.m << " sigma " << c.sigma;
        std::vector<unsigned char> out(Stride(40) * 40, 0x33);
        EXPECT_EQ(ProcessSRVideoFrame(e.h, in.data(), out.data(), 1), -1);
        for (unsigned char b : out) ASSERT_EQ(b, 0x33);
    }
    // The smallest sizes that fit are accepted.
    EXPECT_EQ(InitSRVideoEngine(e.h, 18, 18, 2, 1.0, 1), 0);
    EXPECT_EQ(InitSRVideoEngine(e.h, 12, 12, 4, 1.0, 2), 0);
}

// The exported smallest side is the one the set-up goes by, in both
// directions: the application words its refusal with it.
TEST(DriverBridge, SmallestSideIsTheOneTheSetUpGoesBy) {
    EXPECT_EQ(SRVideoEngineSmallestSide(2), 35);
    EXPECT_EQ(SRVideoEngineSmallestSide(4), 45);
    Engine e;
    for (int m : {2, 4}) {
        const int fits = (SRVideoEngineSmallestSide(m) + m - 1) / m;  // smallest input side
        EXPECT_EQ(InitSRVideoEngine(e.h, fits, fits, m, 1.0, 1), 0) << "x" << m;
        EXPECT_EQ(InitSRVideoEngine(e.h, fits - 1, 40, m, 1.0, 1), SR_ENGINE_TOO_SMALL) << "x" << m;
        EXPECT_EQ(InitSRVideoEngine(e.h, 40, fits - 1, m, 1.0, 1), SR_ENGINE_TOO_SMALL) << "x" << m;
    }
}

TEST(DriverBridge, FrameBeforeAnySetUpIsRefused) {
    Engine e;
    std::vector<unsigned char> in = Frame(18, 18, 3), out(Stride(36) * 36, 0x11);
    EXPECT_EQ(ProcessSRVideoFrame(e.h, in.data(), out.data(), 1), -1);
    for (unsigned char b : out) ASSERT_EQ(b, 0x11);
}

TEST(DriverBridge, SpeedFirstModeWidensTheBlurKernel) {
    struct Case {
        int mode;
        int kernel;
    } cases[] = {{1, 12}, {0, 12}, {3, 12}, {2, 15}};
    Engine e;
    for (const Case& c : cases) {
        ASSERT_EQ(InitSRVideoEngine(e.h, 20, 20, 2, 1.0, c.mode), 0);
        EXPECT_EQ(e.driver()->m_pDeconvEngine->m_nKernelWidth, c.kernel) << "mode " << c.mode;
        EXPECT_EQ(e.driver()->m_pDeconvEngine->m_nKernelHeight, c.kernel) << "mode " << c.mode;
    }
}

// Odd widths at x2 give rows with padding on both sides: the input's padding
// is never read and the output's never written.
TEST(DriverBridge, RowPaddingIsNeitherReadNorWritten) {
    const int w = 19, h = 18, W = 38, H = 36;
    ASSERT_NE(Stride(w), (size_t)3 * w);
    ASSERT_NE(Stride(W), (size_t)3 * W);
    Engine e;
    ASSERT_EQ(InitSRVideoEngine(e.h, w, h, 2, 1.0, 1), 0);
    std::vector<unsigned char> in = Frame(w, h, 4), in2 = in;
    for (int y = 0; y < h; ++y)
        for (size_t i = 3 * w; i < Stride(w); ++i) {
            in[y * Stride(w) + i] = 0x00;
            in2[y * Stride(w) + i] = 0xFF;
        }
    std::vector<unsigned char> out(Stride(W) * H, 0xC7), out2(Stride(W) * H, 0x3C);
    ASSERT_EQ(ProcessSRVideoFrame(e.h, in.data(), out.data(), 1), 0);
    ASSERT_EQ(ProcessSRVideoFrame(e.h, in2.data(), out2.data(), 1), 0);
    for (int y = 0; y < H; ++y) {
        for (size_t i = 3 * W; i < Stride(W); ++i) {
            EXPECT_EQ(out[y * Stride(W) + i], 0xC7) << "row " << y;
            EXPECT_EQ(out2[y * Stride(W) + i], 0x3C) << "row " << y;
        }
        EXPECT_LE(CountDifferences(
                      std::vector<unsigned char>(out.begin() + y * Stride(W), out.begin() + y * Stride(W) + 3 * W),
                      std::vector<unsigned char>(out2.begin() + y * Stride(W), out2.begin() + y * Stride(W) + 3 * W)),
                  2)
            << "row " << y;
    }
}

// A second set-up for another size and magnification gives the frames a
// fresh engine gives; the first set-up leaves nothing behind.
TEST(DriverBridge, SecondSetUpWithAnotherSizeMatchesAFreshEngine) {
    std::vector<unsigned char> small = Frame(20, 18, 5), other = Frame(13, 12, 6);
    std::vector<unsigned char> out1(Stride(40) * 36), reused(Stride(52) * 48), fresh(reused.size());
    Engine a, b;
    ASSERT_EQ(InitSRVideoEngine(a.h, 20, 18, 2, 1.0, 1), 0);
    ASSERT_EQ(ProcessSRVideoFrame(a.h, small.data(), out1.data(), 1), 0);
    ASSERT_EQ(InitSRVideoEngine(a.h, 13, 12, 4, 1.0, 2), 0);
    EXPECT_EQ(a.driver()->m_nOutputWidth, 52);
    EXPECT_EQ(a.driver()->m_nOutputHeight, 48);
    ASSERT_EQ(ProcessSRVideoFrame(a.h, other.data(), reused.data(), 2), 0);
    ASSERT_EQ(InitSRVideoEngine(b.h, 13, 12, 4, 1.0, 2), 0);
    ASSERT_EQ(ProcessSRVideoFrame(b.h, other.data(), fresh.data(), 2), 0);
    EXPECT_LE(CountDifferences(reused, fresh), 8);
}

// Each run of the program owns an engine on a thread of its own, and the
// set-up of one may overlap the set-up or the release of another: the
// transform planner must serve them one at a time. Every engine's frame is
// then the one a lone engine makes.
TEST(DriverBridge, EnginesOnSeveralThreadsAtOnceMatchALoneEngine) {
    struct Job {
        int w, h, m, mode;
        std::vector<unsigned char> in, out, alone;
    };
    std::vector<Job> jobs;
    for (int i = 0; i < 6; ++i) {
        Job j;
        j.w = 20 + 3 * i;
        j.h = 18 + 2 * i;
        j.m = i % 2 ? 4 : 2;
        j.mode = i % 3 == 2 ? 2 : 1;
        j.in = Frame(j.w, j.h, 10 + i);
        j.out.assign(Stride(j.w * j.m) * j.h * j.m, 0);
        j.alone = j.out;
        jobs.push_back(j);
    }
    for (Job& j : jobs) {
        Engine e;
        ASSERT_EQ(InitSRVideoEngine(e.h, j.w, j.h, j.m, 1.0, j.mode), 0);
        ASSERT_EQ(ProcessSRVideoFrame(e.h, j.in.data(), j.alone.data(), j.mode), 0);
    }
    // Each thread sets its engine up twice (the second set-up releases the
    // first one's plans), enlarges and releases, all at the same time.
    std::vector<std::thread> threads;
    std::vector<int> results(jobs.size(), -100);
    for (size_t k = 0; k < jobs.size(); ++k)
        threads.emplace_back([&jobs, &results, k] {
            Job& j = jobs[k];
            SRVideoEngineHandle h = CreateSRVideoEngine();
            int r = InitSRVideoEngine(h, j.w + 1, j.h + 1, j.m, 1.0, j.mode);
            if (r == 0) r = InitSRVideoEngine(h, j.w, j.h, j.m, 1.0, j.mode);
            if (r == 0) r = ProcessSRVideoFrame(h, j.in.data(), j.out.data(), j.mode);
            ReleaseSRVideoEngine(h);
            results[k] = r;
        });
    for (std::thread& t : threads) t.join();
    for (size_t k = 0; k < jobs.size(); ++k) {
        EXPECT_EQ(results[k], 0) << "engine " << k;
        EXPECT_LE(CountDifferences(jobs[k].out, jobs[k].alone), 8) << "engine " << k;
    }
}
