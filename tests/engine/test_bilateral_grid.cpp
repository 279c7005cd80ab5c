// The bilateral-grid filter: cell placement, blurring, slicing, and the
// filter as a whole against a direct bilateral filter.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "engine/deconv/BilateralGrid.h"
#include "engine/deconv/WarningStream.h"

namespace {

// Builds a plane from row-major values, so element (x, y) is rows[y * w + x]; with w 3 and h 1,
// {0.0, 0.5, 1.0} puts 0.5 at (1, 0). rows must hold at least w * h values.
ColumnArray2D FromRows(uint32_t w, uint32_t h, const std::vector<double>& rows) {
    ColumnArray2D a(w, h, 0.0);
    for (uint32_t y = 0; y < h; ++y)
        for (uint32_t x = 0; x < w; ++x) a(x, y) = rows[y * w + x];
    return a;
}

// The cells that hold weight, as (i, j, k, weight).
struct Hit {
    uint32_t i, j, k;
    double weight;
};
// Scans every cell in i, j, k order and keeps those of nonzero weight, so hits come out sorted by
// i, then j, then k. A cell with a value but zero weight is not counted.
std::vector<Hit> Occupied(const BilateralGrid& g) {
    std::vector<Hit> hits;
    for (uint32_t i = 0; i < g.Nx(); ++i)
        for (uint32_t j = 0; j < g.Ny(); ++j)
            for (uint32_t k = 0; k < g.Nz(); ++k)
                if (g(i, j, k).weight != 0.0) hits.push_back({i, j, k, g(i, j, k).weight});
    return hits;
}

}  // namespace

// A 1 x 1 plane with spatial sigma 3 and range sigma 0.2 gives a 5 x 5 x 5 grid with its one pixel
// in the centre cell. minBase comes back as the base value 0.7, overwriting the -1 passed in.
TEST(BilateralSplat, OnePixelLandsInCellTwoOfAFiveCubedGrid) {
    ColumnArray2D one(1, 1, 0.7);
    double minBase = -1;
    BilateralGrid g = SplatBilateralGrid(one, one, 3.0, 0.2, minBase);
    EXPECT_EQ(5u, g.Nx());
    EXPECT_EQ(5u, g.Ny());
    EXPECT_EQ(5u, g.Nz());
    EXPECT_DOUBLE_EQ(0.7, minBase);
    auto hits = Occupied(g);
    ASSERT_EQ(1u, hits.size());
    EXPECT_EQ(2u, hits[0].i);
    EXPECT_EQ(2u, hits[0].j);
    EXPECT_EQ(2u, hits[0].k);
    EXPECT_DOUBLE_EQ(0.7, g(2, 2, 2).value);
}

TEST(BilateralSplat, ColumnsOfAWidthSevenPlaneGroupByNearestCell) {
    // Width 7, sigma 3: nx = 7; columns 0-1 -> cell 2, 2-4 -> 3, 5-6 -> 4.
    ColumnArray2D in(7, 1, 1.0);
    double minBase;
    BilateralGrid g = SplatBilateralGrid(in, in, 3.0, 0.2, minBase);
    EXPECT_EQ(7u, g.Nx());
    // Each pixel adds weight 1 to its cell, so the weights count columns: 2 + 3 + 2 = 7, across
    // three occupied cells.
    EXPECT_DOUBLE_EQ(2.0, g(2, 2, 2).weight);
    EXPECT_DOUBLE_EQ(3.0, g(3, 2, 2).weight);
    EXPECT_DOUBLE_EQ(2.0, g(4, 2, 2).weight);
    EXPECT_EQ(3u, Occupied(g).size());
}

TEST(BilateralSplat, RangeCellsFollowTheBaseValue) {
    // Base 0..1 with range sigma 0.25: nz = 9; 0 -> 2, 0.5 -> 4, 1 -> 6.
    ColumnArray2D in(3, 1, 1.0);
    ColumnArray2D base = FromRows(3, 1, {0.0, 0.5, 1.0});
    double minBase;
    // Spatial sigma 10 puts all three columns in spatial cell (2, 2), so only the range index k
    // tells the pixels apart.
    BilateralGrid g = SplatBilateralGrid(in, base, 10.0, 0.25, minBase);
    EXPECT_EQ(9u, g.Nz());
    EXPECT_DOUBLE_EQ(1.0, g(2, 2, 2).weight);
    EXPECT_DOUBLE_EQ(1.0, g(2, 2, 4).weight);
    EXPECT_DOUBLE_EQ(1.0, g(2, 2, 6).weight);

    // An all-equal base uses five range cells and range cell 2 only.
    ColumnArray2D flat(4, 4, 0.3);
    BilateralGrid f = SplatBilateralGrid(in, flat, 10.0, 0.25, minBase);
    EXPECT_EQ(5u, f.Nz());
    for (const Hit& h : Occupied(f)) EXPECT_EQ(2u, h.k);
}

// A unit-weight impulse of value 2 sits at the centre of a 7-cubed grid. The expected spread is
// the outer product of 1-4-6-4-1 over 16 along each axis, so the centre cell gets (6/16)^3, about
// 0.0527, and its value is twice that. The spread covers cells 1 to 5, and cells on the faces must
// stay exactly zero.
TEST(BilateralBlur, SpreadsAnImpulseAsBinomialWeightsAndLeavesFacesZero) {
    BilateralGrid g(7, 7, 7);
    g(3, 3, 3) = {2.0, 1.0};
    BlurBilateralGrid(g);
    const double p[5] = {1 / 16.0, 4 / 16.0, 6 / 16.0, 4 / 16.0, 1 / 16.0};
    for (int a = 0; a < 5; ++a)
        for (int b = 0; b < 5; ++b)
            for (int c = 0; c < 5; ++c) {
                const BilateralCell& cell = g(1 + a, 1 + b, 1 + c);
                EXPECT_NEAR(p[a] * p[b] * p[c], cell.weight, 1e-15);
                EXPECT_NEAR(2 * p[a] * p[b] * p[c], cell.value, 1e-15);
            }
    for (uint32_t i = 0; i < 7; ++i)
        for (uint32_t j = 0; j < 7; ++j)
            for (uint32_t k = 0; k < 7; ++k) {
                const bool face = i == 0 || j == 0 || k == 0 || i == 6 || j == 6 || k == 6;
                if (!face) continue;
                EXPECT_EQ(0.0, g(i, j, k).value);
                EXPECT_EQ(0.0, g(i, j, k).weight);
            }
}

TEST(BilateralSlice, InterpolatesCellsAndClampsPastTheEnd) {
    BilateralGrid g(5, 5, 5);
    // Each cell holds value 100i + 10j + k and weight 1 + i, so an interpolated value reads as the
    // coordinates written as digits: (1.5, 2, 3) gives 150 + 20 + 3 = 173 with weight 2.5, and
    // (1.25, 2.5, 3.75) gives 125 + 25 + 3.75 = 153.75.
    for (uint32_t i = 0; i < 5; ++i)
        for (uint32_t j = 0; j < 5; ++j)
            for (uint32_t k = 0; k < 5; ++k) g(i, j, k) = {100.0 * i + 10.0 * j + k, 1.0 + i};

    struct Case {
        double x, y, z, value, weight;
    } cases[] = {
        {2, 3, 1, 231, 3},  // integer coordinates: the cell itself
        {0, 0, 0, 0, 1},
        {4, 4, 4, 444, 5},      // the last cell
        {7.5, 1, 1, 411, 5},    // past the end along x: the last cell alone
        {1.5, 2, 3, 173, 2.5},  // halfway between two cells
        {1.25, 2.5, 3.75, 153.75, 2.25},
    };
    // At x 7.5 the coordinate clamps to the last cell along x, giving 400 + 10 + 1 = 411 with
    // weight 5.
    for (const Case& c : cases) {
        BilateralCell d = TrilinearInterpolate(g, c.x, c.y, c.z);
        EXPECT_NEAR(c.value, d.value, 1e-9) << c.x << "," << c.y << "," << c.z;
        EXPECT_NEAR(c.weight, d.weight, 1e-9) << c.x << "," << c.y << "," << c.z;
    }
}

TEST(BilateralSlice, CornerWeightsAreSinglePrecision) {
    // A fraction of 0.1 is taken as the float nearest 0.1.
    BilateralGrid g(3, 3, 3);
    g(1, 0, 0) = {1.0, 1.0};
    BilateralCell d = TrilinearInterpolate(g, 0.1, 0, 0);
    // Only the corner at cell 1 is nonzero, so the result equals that corner's weight. It matches
    // 0.1f widened to double, not the double 0.1.
    EXPECT_EQ(static_cast<double>(0.1f), d.value);
    EXPECT_NE(0.1, d.value);
}

// The weight expected here is 0.375 cubed, and 0.375 = 6/16 is the centre binomial weight of the
// blur test. The value comes back unchanged.
TEST(BilateralFilter, OnePixelKeepsItsValueWithWeightPointThreeSevenFiveCubed) {
    ColumnArray2D in(1, 1, 0.42), weight, result;
    BilateralGridFilter(in, in, 3.0, 0.2, false, weight, result);
    ASSERT_EQ(1u, weight.Size());
    EXPECT_NEAR(0.375 * 0.375 * 0.375, weight(0, 0), 1e-7);
    EXPECT_NEAR(0.42, result(0, 0), 1e-7);
}

TEST(BilateralFilter, ConstantPlaneComesBackConstantWhateverTheBase) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<double> baseRows(13 * 9);
    for (double& v : baseRows) v = u(rng);
    ColumnArray2D in(13, 9, 0.6), base = FromRows(13, 9, baseRows), weight, result;
    // The same weight and result arrays are reused across both passes. Without early division,
    // value and weight grow together in every cell, so each pixel's ratio stays 0.6 whatever the
    // random base.
    for (bool early : {false, true}) {
        BilateralGridFilter(in, base, 3.0, 0.2, early, weight, result);
        for (uint32_t x = 0; x < 13; ++x)
            for (uint32_t y = 0; y < 9; ++y)
                if (early) {
                    // Normalised cells hold 0.6 where weight was splatted;
                    // interpolation mixes in empty cells, never exceeds 0.6.
                    EXPECT_LE(result(x, y), 0.6 + 1e-7);
                } else {
                    EXPECT_NEAR(0.6, result(x, y), 1e-7);
                    EXPECT_GT(weight(x, y), 0.0);
                }
    }
}

TEST(BilateralFilter, EarlyDivisionLeavesTheWeightArrayAlone) {
    // The weight array starts as 2 x 2 of 9.0. With early division it must keep that size and
    // content, while result is resized to the 4 x 3 input.
    ColumnArray2D in(4, 3, 0.5), weight(2, 2, 9.0), result;
    BilateralGridFilter(in, in, 2.0, 0.2, true, weight, result);
    EXPECT_EQ(2u, weight.Width());
    EXPECT_EQ(4u, weight.Size());
    for (double v : weight.Data()) EXPECT_EQ(9.0, v);
    EXPECT_EQ(12u, result.Size());
    // A constant plane, all in one range cell, normalises to 0.5 where the
    // interpolation only reads splatted or blurred cells of weight.
    for (double v : result.Data()) EXPECT_GT(v, 0.0);
}

TEST(BilateralFilter, SmoothsFlatRegionsAndKeepsAStepEdge) {
    // A noisy step: left half 0.2, right half 0.8, noise of 0.02.
    const int W = 24, H = 16;
    std::mt19937 rng(3);
    std::normal_distribution<double> noise(0.0, 0.02);
    std::vector<double> rows(W * H), out(W * H), direct(W * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) rows[y * W + x] = (x < W / 2 ? 0.2 : 0.8) + noise(rng);

    // Spatial sigma 3 and range sigma 0.2 are the same as in the direct filter below. A return of
    // 0 is expected.
    BilateralFilterParams p{rows.data(), rows.data(), out.data(), W, H, 0.0, 1.0, 3.0, 0.2, 9.0, 7.0};
    EXPECT_EQ(0, BilateralFilterImage(&p));

    // A direct bilateral filter with the same sigmas.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            // Brute force: every pixel weighs all W * H pixels, with the spatial and range
            // Gaussians multiplied. That is 384 squared, about 147,000 terms, and the reference is
            // normalised by the summed weight.
            double sum = 0, wsum = 0;
            for (int v = 0; v < H; ++v)
                for (int u = 0; u < W; ++u) {
                    const double ds = ((u - x) * (u - x) + (v - y) * (v - y)) / (2 * 3.0 * 3.0);
                    const double dr = rows[v * W + u] - rows[y * W + x];
                    const double w = std::exp(-ds - dr * dr / (2 * 0.2 * 0.2));
                    sum += w * rows[v * W + u];
                    wsum += w;
                }
            direct[y * W + x] = sum / wsum;
        }

    // Gives max minus min over rows 2 to H-3 and columns x0 up to x1, skipping two rows at the top
    // and bottom.
    auto spread = [&](const std::vector<double>& img, int x0, int x1) {
        double lo = 1e9, hi = -1e9;
        for (int y = 2; y < H - 2; ++y)
            for (int x = x0; x < x1; ++x) {
                lo = std::min(lo, img[y * W + x]);
                hi = std::max(hi, img[y * W + x]);
            }
        return hi - lo;
    };
    // Flat regions get flatter, as with the direct filter.
    EXPECT_LT(spread(out, 2, W / 2 - 3), 0.6 * spread(rows, 2, W / 2 - 3));
    EXPECT_LT(spread(out, W / 2 + 3, W - 2), 0.6 * spread(rows, W / 2 + 3, W - 2));
    // The edge stays: both sides keep their level, close to the direct filter.
    for (int y = 0; y < H; ++y) {
        // Columns 11 and 12 are the last of the 0.2 half and the first of the 0.8 half. Each must
        // stay within 0.08 of its own level in every row.
        EXPECT_NEAR(0.2, out[y * W + W / 2 - 1], 0.08);
        EXPECT_NEAR(0.8, out[y * W + W / 2], 0.08);
        for (int x = 0; x < W; ++x) EXPECT_NEAR(direct[y * W + x], out[y * W + x], 0.08);
    }
}

TEST(BilateralFilter, WritesEveryOutputElementWithInputAsItsOwnBase) {
    std::vector<double> rows = {0.1, 0.9, 0.4, 0.4, 0.7, 0.2};
    // Output starts as NaN, so any element the filter leaves unwritten fails the finiteness check.
    // Each output is expected to lie between the input minimum 0.1 and maximum 0.9.
    std::vector<double> out(6, NAN);
    BilateralFilterParams p{rows.data(), rows.data(), out.data(), 3, 2, 0.0, 1.0, 3.0, 0.2, 9.0, 7.0};
    EXPECT_EQ(0, BilateralFilterImage(&p));
    for (double v : out) {
        EXPECT_TRUE(std::isfinite(v));
        EXPECT_GE(v, 0.1 - 1e-9);
        EXPECT_LE(v, 0.9 + 1e-9);
    }
}

// Both message streams are enabled and write to std::cerr. Only fatal_error is marked fatal, and
// each has its own prefix.
TEST(WarningStreams, TwoInstancesBoundToStandardErrorWithTheirPrefixes) {
    EXPECT_EQ("warning : ", Message::warning.Prefix());
    EXPECT_FALSE(Message::warning.IsFatal());
    EXPECT_TRUE(Message::warning.IsEnabled());
    EXPECT_EQ("fatal error : ", Message::fatal_error.Prefix());
    EXPECT_TRUE(Message::fatal_error.IsFatal());
    EXPECT_TRUE(Message::fatal_error.IsEnabled());
    EXPECT_EQ(&std::cerr, Message::warning.Stream());
    EXPECT_EQ(&std::cerr, Message::fatal_error.Stream());
}
