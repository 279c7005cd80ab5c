// Multi-scale deconvolution: levels, skipped layers, the doubling of the
// weight, the copies handed back, and the result formula.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "engine/deconv/BilateralGrid.h"
#include "engine/deconv/VideoSRDeconvolutionEngine.h"

namespace {

const int W = 16, H = 12, N = W * H;
const double kLambda = 0.002;
// The nine taps sum to 1 (four 0.05, four 0.10, one 0.40).
const double kKernel[9] = {0.05, 0.10, 0.05, 0.10, 0.40, 0.10, 0.05, 0.10, 0.05};

using Plane = std::vector<double>;

// An engine set up on a smooth random plane with a small blur kernel.
struct Fixture {
    CVideoSRDeconvolutionEngine engine;
    Plane observed;

    Fixture() : observed(N) {
        // Fixed seed, so every Fixture builds the same plane and results compare across calls.
        std::mt19937 rng(11);
        std::uniform_real_distribution<double> u(0.0, 1.0);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                observed[y * W + x] = 0.5 + 0.3 * std::sin(x * 0.7) * std::cos(y * 0.5) + 0.1 * u(rng);
        // Setup, SetKernel and SetBlurredImage run before any Deconvolve call.
        engine.Setup(observed.data(), W, H, 0);
        engine.SetKernel(kKernel, 3, 3);
        engine.SetBlurredImage(observed.data());
    }

    // Copies N values from m_pResult, so a later deconvolution does not change a plane taken
    // earlier.
    Plane Result() const { return Plane(engine.m_pResult, engine.m_pResult + N); }

    Plane Deconvolved(double lambda) {
        engine.Deconvolve(lambda);
        return Result();
    }
};

// Receives the blocks the engine hands back when the keep flag is 1 and releases them with
// std::free; pointers left null are freed harmlessly.
struct Copies {
    double* smoothed = nullptr;
    double* details = nullptr;
    double* base = nullptr;
    double* levels = nullptr;
    ~Copies() {
        std::free(smoothed);
        std::free(details);
        std::free(base);
        std::free(levels);
    }
    // Slices the k-th N-value plane of a block, for example k = 1 gives elements 192 to 383.
    Plane Layer(const double* block, int k) const { return Plane(block + k * N, block + (k + 1) * N); }
};

void ExpectPlanesNear(const Plane& a, const Plane& b, double tol) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_NEAR(a[i], b[i], tol) << "element " << i;
}

}  // namespace

TEST(MultiScale, OneLevelOrNoUsedLayerGivesThePlainDeconvolution) {
    Fixture f;
    const Plane plain = f.Deconvolved(kLambda);

    Copies c;
    // Tolerance 0: one level must reproduce the plain deconvolution bit for bit.
    f.engine.DeconvolveMultiScale(kLambda, 0, 0, 1, nullptr, 1, &c.smoothed, &c.details, &c.base, &c.levels);
    ExpectPlanesNear(plain, f.Result(), 0.0);
    ExpectPlanesNear(plain, Plane(c.base, c.base + N), 0.0);  // a copy of L0

    // Every weight's magnitude is below the 1e-10 threshold, so no layer is used and the result
    // stays the plain one.
    double tiny[5] = {0.0, 9e-11, -9e-11, 0.0, 5e-11};
    EXPECT_EQ(0, f.engine.DeconvolveMultiScale(kLambda, 0, 0, 6, tiny, 0, nullptr, nullptr, nullptr, nullptr));
    ExpectPlanesNear(plain, f.Result(), 0.0);
}

TEST(MultiScale, KeepFlagOtherThanOneLeavesThePointersAlone) {
    Fixture f;
    double weights[2] = {0.3, 0.2};
    // Only a keep flag of 1 writes the four out-pointers; 0 and 2 must leave them at the sentinel.
    for (int keep : {0, 2}) {
        double sentinel = 1.0;
        double *a = &sentinel, *b = &sentinel, *c = &sentinel, *d = &sentinel;
        f.engine.DeconvolveMultiScale(kLambda, 0, 0, 3, weights, keep, &a, &b, &c, &d);
        EXPECT_TRUE(a == &sentinel && b == &sentinel && c == &sentinel && d == &sentinel) << keep;
    }
}

TEST(MultiScale, MinusOneLevelsMeansSix) {
    Fixture f;
    double weights[5] = {0.1, 0.2, 0.0, -0.3, 0.05};
    f.engine.DeconvolveMultiScale(kLambda, 0, 0, 6, weights, 0, nullptr, nullptr, nullptr, nullptr);
    const Plane six = f.Result();
    // Passing -1 levels, with different values in the second and third arguments, must match the
    // run with 6 levels.
    f.engine.DeconvolveMultiScale(kLambda, 7, 9, -1, weights, 0, nullptr, nullptr, nullptr, nullptr);
    ExpectPlanesNear(six, f.Result(), 1e-12);
}

TEST(MultiScale, WeightDoublesAcrossSkippedLevelsAndThresholdIsInclusive) {
    Fixture f;
    // Layer 0 skipped, layer 1 used at exactly the threshold: its
    // deconvolution runs at lambda * 4.
    double weights[2] = {0.0, 1e-10};
    Copies c;
    f.engine.DeconvolveMultiScale(kLambda, 0, 0, 3, weights, 1, &c.smoothed, &c.details, &c.base, &c.levels);
    // A skipped layer's slot in the levels block is left all zero.
    for (double v : c.Layer(c.levels, 0)) ASSERT_EQ(0.0, v);  // skipped slot
    const Plane atFour = f.Deconvolved(kLambda * 4);
    ExpectPlanesNear(atFour, c.Layer(c.levels, 1), 1e-9);
    // Checks that lambda * 2 gives a different result from lambda * 4, so that matching at lambda
    // * 4 shows which weight layer 1 actually used.
    const Plane atTwo = f.Deconvolved(kLambda * 2);
    double differ = 0;
    for (int i = 0; i < N; ++i) differ = std::fmax(differ, std::fabs(atTwo[i] - atFour[i]));
    EXPECT_GT(differ, 1e-6) << "the two weights must give distinct results for this check to mean anything";
}

TEST(MultiScale, ResultIsBaseMinusWeightedSmoothedDetails) {
    Fixture f;
    // A negative weight adds its layer back.
    double weights[3] = {0.6, -0.4, 0.25};
    Copies c;
    f.engine.DeconvolveMultiScale(kLambda, 0, 0, 4, weights, 1, &c.smoothed, &c.details, &c.base, &c.levels);
    const Plane result = f.Result();
    const Plane L0(c.base, c.base + N);

    Plane expected = L0;
    for (int k = 0; k < 3; ++k) {
        const Plane Lk = c.Layer(c.levels, k);
        const Plane Dk = c.Layer(c.details, k);
        // Detail layer before smoothing: 0.5 * (L0 - L[k+1]) + 0.5.
        for (int i = 0; i < N; ++i) ASSERT_NEAR(0.5 * (L0[i] - Lk[i]) + 0.5, Dk[i], 1e-15);
        // Smoothed by the bilateral grid under its own guidance, shifted back.
        Plane in = Dk, out(N);
        // The filter values must match those the engine uses, or the comparison of Sk at 1e-15
        // fails.
        BilateralFilterParams p{in.data(), in.data(), out.data(), W, H, 0.0, 1.0, 3.0, 0.2, 9.0, 7.0};
        BilateralFilterImage(&p);
        const Plane Sk = c.Layer(c.smoothed, k);
        for (int i = 0; i < N; ++i) ASSERT_NEAR(out[i] - 0.5, Sk[i], 1e-15);
        // Builds L0 - sum of weights[k] * Sk; for weights[1] = -0.4, that layer is added back.
        for (int i = 0; i < N; ++i) expected[i] -= weights[k] * Sk[i];
    }
    ExpectPlanesNear(expected, result, 1e-14);
}
