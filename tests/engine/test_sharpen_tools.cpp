// The Fourier-domain unsharp mask and re-blur, checked against direct
// circular convolutions.
#include <gtest/gtest.h>

#include <vector>

#include "engine/sharpen/SharpeningTools.h"
#include "tests/engine/test_math_helpers.h"

using testref::Plane;

namespace {

// An asymmetric 4 x 3 blur: an even width and an odd height.
const double kBlur[12] = {0.02, 0.10, 0.05, 0.01,  //
                          0.08, 0.30, 0.12, 0.04,  //
                          0.03, 0.15, 0.06, 0.04};

struct Tools {
    static constexpr int W = 20, H = 16, S = 7;  // Gaussian of 11 x 11, sigma 7/6
    CImageSharpeningTools tools;
    Tools() {
        const SharpeningParams params = {W, H, S};
        EXPECT_EQ(tools.Init(&params), 0);
        EXPECT_EQ(tools.SetBlurKernel(kBlur, 4, 3), 0);
    }
};

}  // namespace

TEST(SharpenTools, BlurIsTheCircularConvolutionWithTheCentredKernel) {
    Tools t;
    const int n = Tools::W * Tools::H;
    const Plane src = testref::RandomPlane(n, 41);
    Plane dst(n);
    EXPECT_EQ(t.tools.ApplyBlurKernel(src.data(), dst.data()), 0);
    const Plane expected = testref::CircularConvolve(src, Tools::W, Tools::H, kBlur, 4, 3);
    EXPECT_LT(testref::MaxAbsDiff(dst.data(), expected.data(), n), 1e-14);
}

TEST(SharpenTools, SingleSampleSpreadsIntoTheKernelWrappingAtEdges) {
    // A bright sample in the corner: the kernel's sample (i, j) lands at
    // (i - 2, j - 1), wrapping to the opposite edges.
    Tools t;
    const int W = Tools::W, H = Tools::H;
    Plane src(W * H, 0.0), dst(W * H);
    src[0] = 1.0;
    t.tools.ApplyBlurKernel(src.data(), dst.data());
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double expected = 0.0;
            const int i = (x + 2) % W, j = (y + 1) % H;
            if (i < 4 && j < 3) expected = kBlur[j * 4 + i];
            EXPECT_NEAR(dst[y * W + x], expected, 1e-15) << x << "," << y;
        }
}

TEST(SharpenTools, SharpenIsTheUnsharpMaskWithTheGaussian) {
    Tools t;
    const int W = Tools::W, H = Tools::H, n = W * H;
    const Plane src = testref::RandomPlane(n, 43);
    const Plane gauss = testref::Gaussian(11, 11, 7 / 6.0);
    const Plane blurred = testref::CircularConvolve(src, W, H, gauss.data(), 11, 11);
    for (double amount : {0.25, 0.35, -1.0}) {
        Plane dst(n);
        EXPECT_EQ(t.tools.Sharpen(src.data(), dst.data(), amount), 0);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(dst[i], src[i] + amount * (src[i] - blurred[i]), 1e-14) << i;
    }
}

TEST(SharpenTools, IdentitiesOfTheFilters) {
    Tools t;
    const int n = Tools::W * Tools::H;
    const Plane src = testref::RandomPlane(n, 47);

    // Amount 0 gives the source back exactly.
    Plane out(n);
    t.tools.Sharpen(src.data(), out.data(), 0.0);
    EXPECT_EQ(out, src);

    // Both kernels sum to 1: a constant plane passes unchanged.
    const Plane constant(n, 0.6);
    t.tools.Sharpen(constant.data(), out.data(), 0.35);
    EXPECT_LT(testref::MaxAbsDiff(out.data(), constant.data(), n), 1e-14);
    t.tools.ApplyBlurKernel(constant.data(), out.data());
    EXPECT_LT(testref::MaxAbsDiff(out.data(), constant.data(), n), 1e-14);

    // In place equals out of place, and the source of an out-of-place call
    // is left alone.
    Plane separate(n), inPlace = src;
    t.tools.Sharpen(src.data(), separate.data(), 0.25);
    t.tools.Sharpen(inPlace.data(), inPlace.data(), 0.25);
    EXPECT_EQ(inPlace, separate);
    inPlace = src;
    t.tools.ApplyBlurKernel(src.data(), separate.data());
    t.tools.ApplyBlurKernel(inPlace.data(), inPlace.data());
    EXPECT_EQ(inPlace, separate);
    EXPECT_EQ(src, testref::RandomPlane(n, 47));
}

TEST(SharpenTools, FrameSizedSetUpsOfTheDriver) {
    // The Gaussian sizes the frame driver uses (35 and 45 samples a side)
    // in the smallest planes it accepts, with its 12 x 12 blur kernel.
    for (int s : {31, 41}) {
        SCOPED_TRACE(s);
        const int W = s + 4 + (s + 4) % 2, H = W, n = W * H;  // even, at least s + 4
        CImageSharpeningTools tools;
        const SharpeningParams params = {W, H, s};
        tools.Init(&params);
        const Plane blur = testref::Gaussian(12, 12, 1.0);
        tools.SetBlurKernel(blur.data(), 12, 12);
        const Plane src = testref::RandomPlane(n, s);
        Plane dst(n);
        tools.Sharpen(src.data(), dst.data(), 0.25);
        const Plane gauss = testref::Gaussian(s + 4, s + 4, s / 6.0);
        const Plane g = testref::CircularConvolve(src, W, H, gauss.data(), s + 4, s + 4);
        for (int i = 0; i < n; ++i) ASSERT_NEAR(dst[i], src[i] + 0.25 * (src[i] - g[i]), 1e-13);
        tools.ApplyBlurKernel(src.data(), dst.data());
        const Plane b = testref::CircularConvolve(src, W, H, blur.data(), 12, 12);
        EXPECT_LT(testref::MaxAbsDiff(dst.data(), b.data(), n), 1e-14);
    }
}

// A filter the tools do not have passes the plane through, in place and out
// of place, so that a caller never reads a plane that was not written.
TEST(SharpenTools, MissingFiltersCopyTheSource) {
    enum Call { kUnsharpMask, kReblur };
    struct Case {
        const char* what;
        int s;            // Gaussian of s + 4 samples a side in a 20 x 20 plane
        int kernelWidth;  // blur kernel given to SetBlurKernel, 0 for none
        Call call;
    } cases[] = {
        {"Gaussian larger than the plane", 31, 4, kUnsharpMask}, {"Gaussian larger than the plane", 31, 4, kReblur},
        {"Gaussian one sample too wide", 17, 4, kUnsharpMask},   {"no blur kernel given", 7, 0, kReblur},
        {"blur kernel wider than the plane", 7, 21, kReblur},
    };
    const int W = 20, H = 20, n = W * H;
    const Plane wide(21 * 3, 1.0 / 63);
    for (const Case& c : cases)
        for (bool inPlace : {false, true}) {
            SCOPED_TRACE(testing::Message() << c.what << (c.call == kUnsharpMask ? ", Sharpen" : ", blur")
                                            << (inPlace ? ", in place" : ""));
            CImageSharpeningTools tools;
            const SharpeningParams params = {W, H, c.s};
            EXPECT_EQ(tools.Init(&params), 0);
            if (c.kernelWidth == 4) tools.SetBlurKernel(kBlur, 4, 3);
            if (c.kernelWidth == 21) tools.SetBlurKernel(wide.data(), 21, 3);
            const Plane src = testref::RandomPlane(n, 5);
            Plane dst = inPlace ? src : Plane(n, -7.0);
            const double* from = inPlace ? dst.data() : src.data();
            EXPECT_EQ(c.call == kUnsharpMask ? tools.Sharpen(from, dst.data(), 0.25)
                                             : tools.ApplyBlurKernel(from, dst.data()),
                      0);
            EXPECT_EQ(dst, src);
        }
}
