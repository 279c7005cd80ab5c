// Kernels, zero-extension, circular shift, forward differences and norms.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fftw3.h>

#include "engine/math/ImageMath.h"
#include "tests/engine/test_math_helpers.h"

namespace {

// Gives a malloc block that the flagged calls below may free. The caller frees it only where the
// flag leaves it alone.
double* MallocCopy(const std::vector<double>& v) {
    double* p = static_cast<double*>(std::malloc(v.size() * sizeof(double)));
    std::memcpy(p, v.data(), v.size() * sizeof(double));
    return p;
}

// Planes are row-major: sample (x, y) sits at y * W + x.
double At(const double* p, unsigned W, unsigned x, unsigned y) { return p[y * W + x]; }

}  // namespace

TEST(GaussianKernel, EvenSizeIsCentredBetweenSamplesAndSumsToOne) {
    // The kernel is a malloc block, which is why it is released with std::free.
    double* k = CreateGaussianKernel(12, 12, 1.0);
    double sum = 0.0, largest = 0.0;
    for (int i = 0; i < 144; ++i) {
        sum += k[i];
        largest = std::fmax(largest, k[i]);
    }
    EXPECT_NEAR(sum, 1.0, 1e-14);
    // The four central samples are equal and the largest.
    EXPECT_EQ(At(k, 12, 5, 5), largest);
    EXPECT_DOUBLE_EQ(At(k, 12, 6, 5), largest);
    EXPECT_DOUBLE_EQ(At(k, 12, 5, 6), largest);
    EXPECT_DOUBLE_EQ(At(k, 12, 6, 6), largest);
    // Symmetric about (5.5, 5.5), and against the definition.
    const testref::Plane ref = testref::Gaussian(12, 12, 1.0);
    for (unsigned y = 0; y < 12; ++y)
        for (unsigned x = 0; x < 12; ++x) {
            // Reflecting (x, y) to (11 - x, 11 - y) mirrors it through the centre (5.5, 5.5).
            EXPECT_DOUBLE_EQ(At(k, 12, x, y), At(k, 12, 11 - x, 11 - y));
            EXPECT_NEAR(At(k, 12, x, y), ref[y * 12 + x], 1e-15);
        }
    std::free(k);
}

TEST(GaussianKernel, OddSizeHasSingleCentralPeakAndRectangularKernelsWork) {
    double* k = CreateGaussianKernel(15, 15, 1.5);
    int peak = 0;
    for (int i = 1; i < 225; ++i)
        if (k[i] > k[peak]) peak = i;
    // For 15 samples the centre is sample 7 in each direction, which is index 7 * 15 + 7 = 112.
    EXPECT_EQ(peak, 7 * 15 + 7);
    for (int i = 0; i < 225; ++i) {
        if (i != peak) {
            EXPECT_LT(k[i], k[peak]);
        }
    }
    std::free(k);

    // Width and height are not swapped: 5 wide, 3 high, peak in column 2, row 1.
    double* r = CreateGaussianKernel(5, 3, 1.0);
    const testref::Plane ref = testref::Gaussian(5, 3, 1.0);
    for (int i = 0; i < 15; ++i) EXPECT_NEAR(r[i], ref[i], 1e-15);
    // The peak must beat its left neighbour and the sample above it, which fails if width and
    // height were swapped.
    EXPECT_GT(At(r, 5, 2, 1), At(r, 5, 1, 1));
    EXPECT_GT(At(r, 5, 2, 1), At(r, 5, 2, 0));
    std::free(r);
}

TEST(GaussianKernel, EmptySizeComputesNothing) {
    // Nothing is written (the sanitizer build would report a write into an
    // empty block); the block is still the caller's to free.
    std::free(CreateGaussianKernel(0, 12, 1.0));
    std::free(CreateGaussianKernel(12, 0, 1.0));
}

TEST(PadToSize, PlacesTheSourceAndZeroesTheRest) {
    struct Case {
        unsigned w, h, W, H, column, row;
    };
    // The source's sample (w / 2, h / 2) lands on (W / 2, H / 2), with integer division. For
    // example, 2 x 1 in 8 x 8 gives column 4 - 1 = 3 and row 4 - 0 = 4, and 5 x 2 in 9 x 6 gives
    // column 4 - 2 = 2 and row 3 - 1 = 2.
    const Case cases[] = {
        {2, 1, 8, 8, 3, 4},  // the difference filter in an even plane
        {3, 3, 8, 8, 3, 3}, {3, 3, 7, 7, 2, 2}, {5, 2, 9, 6, 2, 2}, {4, 4, 4, 4, 0, 0},  // same size: an exact copy
        {1, 3, 2, 3, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " in " << c.W << "x" << c.H);
        std::vector<double> src(c.w * c.h);
        // Sample values start at 1, so no source sample can be mistaken for padding.
        for (size_t i = 0; i < src.size(); ++i) src[i] = 1.0 + i;
        double* p = PadToSize(src.data(), c.w, c.h, c.W, c.H, 0);
        for (unsigned y = 0; y < c.H; ++y)
            for (unsigned x = 0; x < c.W; ++x) {
                const bool inside = x >= c.column && x < c.column + c.w && y >= c.row && y < c.row + c.h;
                const double expected = inside ? src[(y - c.row) * c.w + (x - c.column)] : 0.0;
                EXPECT_EQ(At(p, c.W, x, y), expected) << "at " << x << "," << y;
            }
        // The padded plane comes from the FFTW allocator and is released with fftw_free.
        fftw_free(p);
    }
}

TEST(PadToSize, ReleasesTheSourceOnlyForFlagOne) {
    // The sanitizer build reports a leak if flag 1 kept the source, and a
    // double free if flags 0 or 2 had released it.
    const std::vector<double> src = {1, 2, 3, 4};
    for (int flag : {0, 1, 2}) {
        double* owned = MallocCopy(src);
        double* p = PadToSize(owned, 2, 2, 4, 4, flag);
        // A 2 x 2 source in a 4 x 4 plane starts at column 2 - 1 = 1 and row 1, so the source's
        // first sample is at (1, 1) and its last at (2, 2).
        EXPECT_EQ(At(p, 4, 1, 1), 1.0);
        EXPECT_EQ(At(p, 4, 2, 2), 4.0);
        if (flag != 1) {
            EXPECT_EQ(owned[3], 4.0);  // still readable
            std::free(owned);
        }
        fftw_free(p);
    }
    // A zero-sized null source gives an all-zero plane.
    double* p = PadToSize(nullptr, 0, 0, 4, 4, 1);  // a null source is never released
    for (int i = 0; i < 16; ++i) EXPECT_EQ(p[i], 0.0);
    fftw_free(p);
}

TEST(FFTShift, MovesEverySampleByHalfThePlane) {
    struct Case {
        unsigned W, H;
    };
    for (Case c : {Case{4, 4}, Case{3, 3}, Case{5, 2}, Case{6, 3}, Case{1, 4}}) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
        const unsigned n = c.W * c.H;
        std::vector<double> src(n);
        for (unsigned i = 0; i < n; ++i) src[i] = i;
        std::vector<double> dst(n, -1.0);
        // Sample (x, y) moves to ((x + W / 2) % W, (y + H / 2) % H). In the 5 x 2 case, x = 4 goes
        // to (4 + 2) % 5 = 1.
        FFTShift(src.data(), dst.data(), c.W, c.H, 0);
        for (unsigned y = 0; y < c.H; ++y)
            for (unsigned x = 0; x < c.W; ++x)
                EXPECT_EQ(At(dst.data(), c.W, (x + c.W / 2) % c.W, (y + c.H / 2) % c.H), At(src.data(), c.W, x, y));
        // In place gives the same plane.
        std::vector<double> same = src;
        // Passing the same buffer as source and destination must give the same result as a
        // separate destination.
        FFTShift(same.data(), same.data(), c.W, c.H, 0);
        EXPECT_EQ(same, dst);
    }
}

TEST(FFTShift, NamedCornerMovesAndInverse) {
    std::vector<double> p4(16, 0.0), p3(9, 0.0), out4(16), out3(9);
    p4[0] = 1.0;          // (0, 0)
    p4[3 * 4 + 3] = 2.0;  // (3, 3)
    FFTShift(p4.data(), out4.data(), 4, 4, 0);
    // In 4 x 4, (0, 0) moves by 2 to (2, 2), and (3, 3) wraps to (1, 1). In 3 x 3 the shift is 1,
    // so (0, 0) goes to (1, 1) and (2, 2) wraps to (0, 0).
    EXPECT_EQ(out4[2 * 4 + 2], 1.0);
    EXPECT_EQ(out4[1 * 4 + 1], 2.0);
    p3[0] = 1.0;
    p3[2 * 3 + 2] = 2.0;
    FFTShift(p3.data(), out3.data(), 3, 3, 0);
    EXPECT_EQ(out3[1 * 3 + 1], 1.0);
    EXPECT_EQ(out3[0], 2.0);

    // Two shifts restore an even plane but not an odd one.
    std::vector<double> even = testref::RandomPlane(6 * 4, 1), odd = testref::RandomPlane(9, 2);
    std::vector<double> e2 = even, o2 = odd;
    FFTShift(e2.data(), e2.data(), 6, 4, 0);
    FFTShift(e2.data(), e2.data(), 6, 4, 0);
    EXPECT_EQ(e2, even);
    FFTShift(o2.data(), o2.data(), 3, 3, 0);
    FFTShift(o2.data(), o2.data(), 3, 3, 0);
    // In a 3 x 3 plane two shifts move each sample by 2, which is not 0 modulo 3, so the plane
    // differs.
    EXPECT_NE(o2, odd);
}

TEST(FFTShift, ReleaseFlagFreesOnlyAtOne) {
    const std::vector<double> src = {1, 2, 3, 4};
    for (int flag : {0, 1, 2}) {
        double* owned = MallocCopy(src);
        std::vector<double> dst(4);
        FFTShift(owned, dst.data(), 2, 2, flag);
        // On a 2 x 2 plane the shift moves each sample diagonally, turning {1, 2, 3, 4} into {4,
        // 3, 2, 1}.
        EXPECT_EQ(dst, (std::vector<double>{4, 3, 2, 1}));
        // Only flag 1 has released the block already.
        if (flag != 1) std::free(owned);
    }
}

TEST(DiffKernels, ShiftedFiltersAreCircularForwardDifferences) {
    struct Case {
        unsigned W, H;
    };
    for (Case c : {Case{8, 8}, Case{6, 4}, Case{2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
        double* dx = CreatePaddedDiffKernelX(c.W, c.H);
        double* dy = CreatePaddedDiffKernelY(c.W, c.H);
        // Before the shift: +1 at ((W-1)/2, H/2) with -1 to its right, and
        // +1 at (W/2, (H-1)/2) with -1 below it.
        EXPECT_EQ(At(dx, c.W, (c.W - 1) / 2, c.H / 2), 1.0);
        EXPECT_EQ(At(dx, c.W, (c.W - 1) / 2 + 1, c.H / 2), -1.0);
        EXPECT_EQ(At(dy, c.W, c.W / 2, (c.H - 1) / 2), 1.0);
        EXPECT_EQ(At(dy, c.W, c.W / 2, (c.H - 1) / 2 + 1), -1.0);
        FFTShift(dx, dx, c.W, c.H, 0);
        FFTShift(dy, dy, c.W, c.H, 0);
        for (unsigned y = 0; y < c.H; ++y)
            for (unsigned x = 0; x < c.W; ++x) {
                double ex = 0.0, ey = 0.0;
                // After the shift, convolving with dx gives -in(x) + in(x - (W - 1)), which is
                // in(x + 1) - in(x) taken circularly. dy is the same along y.
                if (x == 0 && y == 0) ex = ey = -1.0;
                if (x == c.W - 1 && y == 0) ex = 1.0;
                if (x == 0 && y == c.H - 1) ey = 1.0;
                EXPECT_EQ(At(dx, c.W, x, y), ex) << x << "," << y;
                EXPECT_EQ(At(dy, c.W, x, y), ey) << x << "," << y;
            }
        fftw_free(dx);
        fftw_free(dy);
    }
}

TEST(ForwardDiff, DifferencesEndWithZeroInsteadOfWrapping) {
    const unsigned W = 4, H = 3;
    const std::vector<double> src = {1, 4, 9, 16,  //
                                     2, 2, 5, 0,   //
                                     7, 1, 1, 30};
    std::vector<double> gx(W * H, 99), gy(W * H, 99);
    ForwardDiffX(src.data(), gx.data(), W, H);
    ForwardDiffY(src.data(), gy.data(), W, H);
    // Each row's last value is 0 rather than a wrap-around difference. Row 0 gives 4 - 1 = 3, 9 -
    // 4 = 5, 16 - 9 = 7, then 0. For y, the last row is all zeros.
    EXPECT_EQ(gx, (std::vector<double>{3, 5, 7, 0, 0, 3, -5, 0, -6, 0, 29, 0}));
    EXPECT_EQ(gy, (std::vector<double>{1, -2, -4, -16, 5, -1, -4, 30, 0, 0, 0, 0}));

    // In place equals out of place.
    std::vector<double> ix = src, iy = src;
    ForwardDiffX(ix.data(), ix.data(), W, H);
    ForwardDiffY(iy.data(), iy.data(), W, H);
    EXPECT_EQ(ix, gx);
    EXPECT_EQ(iy, gy);

    // One column wide (x) or one row high (y): all zeros.
    std::vector<double> column = {1, 5, 2}, row = {3, 8, 1, 4}, out3(3, 9), out4(4, 9);
    // With no right or lower neighbour, every difference is the zero used at the end of a row or
    // column.
    ForwardDiffX(column.data(), out3.data(), 1, 3);
    ForwardDiffY(row.data(), out4.data(), 4, 1);
    EXPECT_EQ(out3, std::vector<double>(3, 0.0));
    EXPECT_EQ(out4, std::vector<double>(4, 0.0));
}

TEST(Norms, EuclideanOverTheCount) {
    const std::vector<double> a = {3, 4, 12, 100}, b = {0, 0, 0, -7};
    // The norm covers only the first count elements: {3, 4} gives 5 and {3, 4, 12} gives 13.
    EXPECT_DOUBLE_EQ(VectorNorm(a.data(), 2), 5.0);
    EXPECT_DOUBLE_EQ(VectorNorm(a.data(), 3), 13.0);
    EXPECT_DOUBLE_EQ(NormOfDifference(a.data(), b.data(), 3), 13.0);
    // The fourth pair differs by 100 - (-7) = 107, which adds 107 squared to the 169 from the
    // first three.
    EXPECT_DOUBLE_EQ(NormOfDifference(a.data(), b.data(), 4), std::sqrt(169.0 + 107.0 * 107.0));
    EXPECT_EQ(NormOfDifference(a.data(), a.data(), 4), 0.0);
    // A count of zero gives 0 for both norms.
    EXPECT_EQ(VectorNorm(a.data(), 0), 0.0);
    EXPECT_EQ(NormOfDifference(a.data(), b.data(), 0), 0.0);
}
