// The total-variation deconvolution engine: the Fourier-domain solve, the
// beta schedule, weight clamping, set-up order and what it does with sharp
// and blurred planes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/deconv/VideoSRDeconvolutionEngine.h"
#include "tests/engine/test_math_helpers.h"

using testref::Plane;

namespace {

// An asymmetric 3 x 3 blur (sums to 1): catches flipped or misplaced kernels.
const double kSkewed[9] = {0.05, 0.10, 0.02,  //
                           0.20, 0.40, 0.08,  //
                           0.03, 0.07, 0.05};

enum Kind { kStill, kVideo };

std::unique_ptr<CImageDeconvolutionEngine> MakeEngine(Kind kind) {
    if (kind == kVideo) return std::make_unique<CVideoSRDeconvolutionEngine>();
    return std::make_unique<CImageDeconvolutionEngine>();
}

Plane Result(const CImageDeconvolutionEngine& e) { return Plane(e.m_pResult, e.m_pResult + e.m_nWidth * e.m_nHeight); }

std::vector<double> Spectrum(const ComplexValue* s, int n) { return std::vector<double>(&s[0][0], &s[0][0] + 2 * n); }

}  // namespace

TEST(DeconvParameters, EachClassLoadsItsSetAtSetup) {
    struct Case {
        Kind kind;
        int maxIter;
        double tolerance, betaMax, betaStart, betaRate;
    };
    for (const Case& c :
         {Case{kStill, 50, 0.0005, 1048576.0, 1.0, 2.0}, Case{kVideo, 50, 0.005, 1048576.0, 20.0, 16.0}}) {
        auto e = MakeEngine(c.kind);
        EXPECT_EQ(e->m_pResult, nullptr);
        EXPECT_EQ(e->m_pForwardFFT, nullptr);
        e->Setup(nullptr, 8, 6, 7);
        EXPECT_EQ(e->m_nMaxIter, c.maxIter);
        EXPECT_EQ(e->m_dTolerance, c.tolerance);
        EXPECT_EQ(e->m_dBetaMax, c.betaMax);
        EXPECT_EQ(e->m_dBetaStart, c.betaStart);
        EXPECT_EQ(e->m_dBetaRate, c.betaRate);
        EXPECT_EQ(e->m_nReserved, 7);
        EXPECT_EQ(e->m_pBlurred, nullptr);
        EXPECT_EQ(e->Reserved1(1, 2, 3) + e->Reserved2(1, 2, 3, 4, 5, 6, 7) + e->Reserved3(1, 2, 3, 4, 5, 6, 7) +
                      e->Reserved4(1, 2, 3, 4, 5, 6) + e->Reserved5() + e->Reserved6(1),
                  0);
    }
}

// One inner iteration of one outer iteration, checked against the normal
// equations of the x step written with direct circular convolutions:
//   k'(k x) + c (dx'dx x + dy'dy x) = k'B + c (dx' wx + dy' wy),
// where wx, wy shrink the (non-circular) differences of B by 1/beta.
TEST(DeconvSolve, OneStepSatisfiesTheNormalEquations) {
    const int W = 8, H = 6, n = W * H;
    const Plane observed = testref::RandomPlane(n, 5);
    CVideoSRDeconvolutionEngine engine;
    engine.Setup(nullptr, W, H, 0);
    engine.SetKernel(kSkewed, 3, 3);
    engine.SetBlurredImage(const_cast<double*>(observed.data()));
    engine.m_nMaxIter = 2;  // one inner iteration
    // lambda 0.25: mu = 0.2, beta limit 20 = the start: one outer iteration,
    // c = beta / mu = 100, threshold 1 / 20.
    EXPECT_EQ(engine.Deconvolve(0.25), 0);
    EXPECT_DOUBLE_EQ(engine.m_dBetaLimit, 20.0);
    const double c = 100.0, t = 0.05;
    const Plane x = Result(engine);

    Plane wx(n, 0.0), wy(n, 0.0);
    for (int y = 0; y < H; ++y)
        for (int xx = 0; xx < W; ++xx) {
            const int i = y * W + xx;
            if (xx + 1 < W) wx[i] = testref::Shrink(observed[i + 1] - observed[i], t);
            if (y + 1 < H) wy[i] = testref::Shrink(observed[i + W] - observed[i], t);
        }
    const double diff[2] = {1.0, -1.0};  // centred as the engine centres it: x[i+1] - x[i]
    auto conv = [&](const Plane& p, const double* k, int kw, int kh) {
        return testref::CircularConvolve(p, W, H, k, kw, kh);
    };
    auto corr = [&](const Plane& p, const double* k, int kw, int kh) {
        return testref::CircularCorrelate(p, W, H, k, kw, kh);
    };
    const Plane lhsData = corr(conv(x, kSkewed, 3, 3), kSkewed, 3, 3);
    const Plane lhsX = corr(conv(x, diff, 2, 1), diff, 2, 1);
    const Plane lhsY = corr(conv(x, diff, 1, 2), diff, 1, 2);
    const Plane rhsData = corr(observed, kSkewed, 3, 3);
    const Plane rhsX = corr(wx, diff, 2, 1);
    const Plane rhsY = corr(wy, diff, 1, 2);
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(lhsData[i] + c * (lhsX[i] + lhsY[i]), rhsData[i] + c * (rhsX[i] + rhsY[i]), 1e-9)
            << "element " << i;
    // The step did something.
    EXPECT_GT(testref::Distance(x, observed), 1e-3);
}

// The outer loop runs beta = start, start * rate, ... while beta <= limit.
// With one inner iteration per beta, capping the limit exactly at the last
// expected beta must leave the result unchanged, and capping it just below
// must change it.
TEST(DeconvSchedule, OuterIterationsFollowTheBetaLimit) {
    struct Case {
        Kind kind;
        double lambda, limit, lastBeta, previousBeta;
    };
    const Case cases[] = {
        // The frame driver's call: betas 20, 320, 5120, 81920.
        {kVideo, 0.00002, 250000.0, 81920.0, 5120.0},
        // Weights up to 1e-12 count as 1e-12: limit 2^20, the same four betas.
        {kVideo, 0.0, 1048576.0, 81920.0, 5120.0},
        {kVideo, -3.0, 1048576.0, 81920.0, 5120.0},
        // Still images: 1, 2, ..., 131072 (eighteen), and up to 2^20 itself.
        {kStill, 0.00002, 250000.0, 131072.0, 65536.0},
        {kStill, 1e-12, 1048576.0, 1048576.0, 524288.0},
        // lambda 0.25: one outer iteration at beta 20.
        {kVideo, 0.25, 20.0, 20.0, 19.0},
    };
    const int W = 8, H = 8, n = W * H;
    const Plane observed = testref::RandomPlane(n, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.kind == kVideo ? "video " : "still ") << c.lambda);
        auto e = MakeEngine(c.kind);
        e->Setup(const_cast<double*>(observed.data()), W, H, 0);
        e->SetKernel(kSkewed, 3, 3);
        e->m_nMaxIter = 3;  // integer half: one inner iteration

        e->Deconvolve(c.lambda);
        EXPECT_EQ(e->m_dBetaLimit, c.limit);
        const Plane full = Result(*e);
        EXPECT_NE(full, observed);

        e->m_dBetaMax = c.lastBeta;
        e->Deconvolve(c.lambda);
        EXPECT_EQ(Result(*e), full) << "an iteration ran past beta " << c.lastBeta;

        e->m_dBetaMax = c.previousBeta * (1 + 1e-9);  // just under the last beta
        e->Deconvolve(c.lambda);
        EXPECT_NE(Result(*e), full) << "no iteration ran at beta " << c.lastBeta;
    }
}

TEST(DeconvSchedule, NoIterationLeavesTheObservedPlane) {
    const int W = 6, H = 4, n = W * H;
    const Plane observed = testref::RandomPlane(n, 17);
    CVideoSRDeconvolutionEngine e;
    e.Setup(nullptr, W, H, 0);
    e.SetKernel(kSkewed, 3, 3);
    e.SetBlurredImage(const_cast<double*>(observed.data()));

    // Beta start above the limit: any lambda above 0.25 (limit 5 at lambda 1).
    for (double lambda : {1.0, 0.2500001, 1e6}) {
        e.Deconvolve(lambda);
        EXPECT_EQ(Result(e), observed) << lambda;
    }
    EXPECT_DOUBLE_EQ(e.m_dBetaLimit, 100 * 0.05 / 1e6);
    // No inner iterations.
    for (int maxIter : {0, 1}) {
        e.m_nMaxIter = maxIter;
        e.Deconvolve(0.00002);
        EXPECT_EQ(Result(e), observed) << maxIter;
    }
}

TEST(DeconvSchedule, ZeroPlaneStaysZero) {
    const int W = 8, H = 4;
    const Plane zero(W * H, 0.0);
    CVideoSRDeconvolutionEngine e;
    e.Setup(const_cast<double*>(zero.data()), W, H, 0);
    e.SetKernel(kSkewed, 3, 3);
    e.Deconvolve(0.00002);
    for (double v : Result(e)) EXPECT_EQ(v, 0.0);
}

TEST(DeconvState, ResultDoesNotDependOnTheOrderOfKernelAndPlane) {
    const int W = 10, H = 8, n = W * H;
    const Plane observed = testref::RandomPlane(n, 23);
    double* b = const_cast<double*>(observed.data());

    CVideoSRDeconvolutionEngine kernelFirst, planeFirst, atSetup;
    kernelFirst.Setup(nullptr, W, H, 0);
    kernelFirst.SetKernel(kSkewed, 3, 3);
    kernelFirst.SetBlurredImage(b);
    planeFirst.Setup(nullptr, W, H, 0);
    planeFirst.SetBlurredImage(b);
    planeFirst.SetKernel(kSkewed, 3, 3);
    atSetup.Setup(b, W, H, 0);
    atSetup.SetKernel(kSkewed, 3, 3);

    kernelFirst.Deconvolve(0.00002);
    const Plane reference = Result(kernelFirst);
    for (CImageDeconvolutionEngine* e :
         {static_cast<CImageDeconvolutionEngine*>(&planeFirst), static_cast<CImageDeconvolutionEngine*>(&atSetup)}) {
        e->Deconvolve(0.00002);
        EXPECT_LT(testref::MaxAbsDiff(Result(*e).data(), reference.data(), n), 1e-12);
    }
    // Each call starts again from the observed plane.
    kernelFirst.Deconvolve(0.00002);
    EXPECT_EQ(Result(kernelFirst), reference);
    // The observed plane and the kernel are left as they were.
    EXPECT_EQ(observed, testref::RandomPlane(n, 23));
}

TEST(DeconvState, KernelOfPlaneSizeGivesTheSameSpectraAsZeroExtension) {
    const int W = 8, H = 6, n = W * H;
    // The 3 x 3 kernel zero-extended by hand: first sample at ((8-3+1)/2, (6-3+1)/2).
    Plane full(n, 0.0);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) full[(2 + j) * W + 3 + i] = kSkewed[j * 3 + i];
    const Plane observed = testref::RandomPlane(n, 29);

    CVideoSRDeconvolutionEngine e;
    e.Setup(const_cast<double*>(observed.data()), W, H, 0);
    e.SetKernel(kSkewed, 3, 3);
    const Plane power(e.m_pKernelPower, e.m_pKernelPower + n);
    const std::vector<double> conjK = Spectrum(e.m_pConjK, n), conjKB = Spectrum(e.m_pConjKB, n);
    EXPECT_EQ(e.m_nKernelWidth, 3);

    // A second kernel replaces the first completely.
    e.SetKernel(full.data(), W, H);
    EXPECT_EQ(e.m_nKernelWidth, W);
    EXPECT_EQ(e.m_nKernelHeight, H);
    EXPECT_EQ(Plane(e.m_pKernel, e.m_pKernel + n), full);
    EXPECT_EQ(Plane(e.m_pKernelPower, e.m_pKernelPower + n), power);
    EXPECT_EQ(Spectrum(e.m_pConjK, n), conjK);
    EXPECT_EQ(Spectrum(e.m_pConjKB, n), conjKB);

    // |K^|^2 at the origin is the squared kernel sum.
    EXPECT_NEAR(power[0], 1.0, 1e-14);
}

TEST(DeconvState, NullObservedPlaneKeepsTheSpectra) {
    const int W = 6, H = 6, n = W * H;
    const Plane observed = testref::RandomPlane(n, 31);
    CVideoSRDeconvolutionEngine e;
    e.Setup(nullptr, W, H, 0);
    e.SetKernel(kSkewed, 3, 3);
    e.SetBlurredImage(const_cast<double*>(observed.data()));
    const std::vector<double> spectrum = Spectrum(e.m_pBlurredSpectrum, n);
    const std::vector<double> data = Spectrum(e.m_pConjKB, n);
    EXPECT_EQ(e.SetBlurredImage(nullptr), 0);
    EXPECT_EQ(e.m_pBlurred, nullptr);
    EXPECT_EQ(Spectrum(e.m_pBlurredSpectrum, n), spectrum);
    EXPECT_EQ(Spectrum(e.m_pConjKB, n), data);
    // The spectrum of the observed plane is unnormalised: its sum at the origin.
    double sum = 0.0;
    for (double v : observed) sum += v;
    EXPECT_NEAR(spectrum[0], sum, 1e-12);
}

TEST(DeconvState, SettingUpAgainResizesTheEngine) {
    // The sanitizer build reports anything the first set-up leaks.
    CVideoSRDeconvolutionEngine e;
    const Plane small = testref::RandomPlane(16, 1);
    e.Setup(const_cast<double*>(small.data()), 4, 4, 0);
    e.SetKernel(kSkewed, 3, 3);
    e.Deconvolve(0.00002);

    const int W = 12, H = 10, n = W * H;
    const Plane observed = testref::RandomPlane(n, 2);
    e.Setup(nullptr, W, H, 0);
    EXPECT_EQ(e.m_nWidth, W);
    EXPECT_EQ(e.m_nHeight, H);
    EXPECT_EQ(e.m_nKernelWidth, 3);  // the kernel copy stays
    e.SetKernel(kSkewed, 3, 3);
    e.SetBlurredImage(const_cast<double*>(observed.data()));
    e.Deconvolve(0.00002);

    CVideoSRDeconvolutionEngine fresh;
    fresh.Setup(const_cast<double*>(observed.data()), W, H, 0);
    fresh.SetKernel(kSkewed, 3, 3);
    fresh.Deconvolve(0.00002);
    EXPECT_LT(testref::MaxAbsDiff(e.m_pResult, fresh.m_pResult, n), 1e-12);
}

// A set-up forgets the kernel's spectra (the copy of the kernel stays):
// until SetKernel is called again there is no kernel, and Deconvolve gives
// the observed plane, never numbers made from empty spectra.
TEST(DeconvState, NoKernelSinceTheLatestSetUpGivesTheObservedPlane) {
    struct Case {
        const char* what;
        int W, H;
        bool planeAtSetup;  // the observed plane passed to Setup, not SetBlurredImage
        int kernelSide;     // a kernel offered after the second set-up (0: none)
    } cases[] = {
        {"same size", 8, 6, false, 0},
        {"another size", 12, 10, false, 0},
        {"plane given to Setup", 8, 6, true, 0},
        {"kernel larger than the new plane refused", 4, 4, false, 5},
    };
    const Plane big(25, 1.0 / 25);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int n = c.W * c.H;
        const Plane observed = testref::RandomPlane(n, 41);
        double* b = const_cast<double*>(observed.data());
        for (Kind kind : {kStill, kVideo}) {
            auto e = MakeEngine(kind);
            const Plane first = testref::RandomPlane(8 * 6, 43);
            e->Setup(const_cast<double*>(first.data()), 8, 6, 0);
            e->SetKernel(kSkewed, 3, 3);
            e->Deconvolve(0.00002);

            e->Setup(c.planeAtSetup ? b : nullptr, c.W, c.H, 0);
            if (!c.planeAtSetup) e->SetBlurredImage(b);
            if (c.kernelSide != 0) e->SetKernel(big.data(), c.kernelSide, c.kernelSide);
            EXPECT_EQ(e->m_nKernelWidth, 3);  // the copy stays
            e->Deconvolve(0.00002);
            EXPECT_EQ(Result(*e), observed);
        }
    }
}

// The frame driver's use: a piecewise-constant plane blurred by its Gaussian
// comes back closer to the sharp plane, with sharper edges.
TEST(DeconvQuality, MovesABlurredPlaneTowardsTheSharpOne) {
    const int W = 32, H = 32, n = W * H;
    Plane sharp(n);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            sharp[y * W + x] = 0.2 + 0.5 * ((x / 8 + y / 8) % 2) + (x >= 12 && x < 20 && y >= 4 && y < 10 ? 0.25 : 0.0);
    const Plane kernel = testref::Gaussian(12, 12, 1.0);
    Plane blurred = testref::CircularConvolve(sharp, W, H, kernel.data(), 12, 12);

    CVideoSRDeconvolutionEngine e;
    e.Setup(nullptr, W, H, 0);
    e.SetKernel(kernel.data(), 12, 12);
    e.SetBlurredImage(blurred.data());
    e.Deconvolve(0.00002);
    const Plane result = Result(e);

    const double before = testref::Distance(blurred, sharp);
    const double after = testref::Distance(result, sharp);
    EXPECT_LT(after, 0.85 * before) << "before " << before << " after " << after;
    // Re-blurring the result reproduces the observation closely.
    const Plane reblurred = testref::CircularConvolve(result, W, H, kernel.data(), 12, 12);
    EXPECT_LT(testref::Distance(reblurred, blurred), 0.2 * before);
    // Edges are steeper than in the observation.
    auto steepest = [&](const Plane& p) {
        double m = 0.0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x + 1 < W; ++x) m = std::fmax(m, std::fabs(p[y * W + x + 1] - p[y * W + x]));
        return m;
    };
    EXPECT_GT(steepest(result), 1.2 * steepest(blurred));
}

TEST(DeconvState, CallsOutOfOrderAreHarmless) {
    const int W = 6, H = 4, n = W * H;
    Plane observed = testref::RandomPlane(n, 37);
    CVideoSRDeconvolutionEngine e;
    // Before Setup nothing is there to work on.
    EXPECT_EQ(e.SetBlurredImage(observed.data()), 0);
    EXPECT_EQ(e.SetKernel(kSkewed, 3, 3), 0);
    EXPECT_EQ(e.Deconvolve(0.00002), 0);
    EXPECT_EQ(e.m_pResult, nullptr);

    // Without a kernel nothing is deblurred.
    e.Setup(observed.data(), W, H, 0);
    e.Deconvolve(0.00002);
    EXPECT_EQ(Result(e), observed);

    // A kernel larger than the plane is refused; the one before stays.
    e.SetKernel(kSkewed, 3, 3);
    const Plane big(7 * 2, 0.1);
    e.SetKernel(big.data(), 7, 2);
    e.SetKernel(big.data(), 2, 7);
    EXPECT_EQ(e.m_nKernelWidth, 3);
    EXPECT_EQ(e.m_nKernelHeight, 3);
}
