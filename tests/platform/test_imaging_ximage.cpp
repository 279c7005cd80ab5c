// The imaging kit: storage and pixel access, the two colour conversions, and
// the Lanczos and bilinear resizes, checked against values worked out by hand
// (single-precision weights, truncation) and against a plain transcription of
// the resize formulas over whole images.
#include "platform/imaging/ximage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

RGBQUAD Bgr(int b, int g, int r) {
    RGBQUAD c;
    c.rgbBlue = (uint8_t)b;
    c.rgbGreen = (uint8_t)g;
    c.rgbRed = (uint8_t)r;
    c.rgbReserved = 0;
    return c;
}

// Fills every pixel with the colour f(x, y).
template <class F>
void Fill(CxImage& img, F f) {
    for (long y = 0; y < (long)img.GetHeight(); ++y)
        for (long x = 0; x < (long)img.GetWidth(); ++x) img.SetPixelColor(x, y, f(x, y));
}

void ExpectPixel(const CxImage& img, long x, long y, int b, int g, int r) {
    RGBQUAD c = img.GetPixelColor(x, y);
    EXPECT_EQ(c.rgbBlue, b) << "blue at (" << x << ", " << y << ")";
    EXPECT_EQ(c.rgbGreen, g) << "green at (" << x << ", " << y << ")";
    EXPECT_EQ(c.rgbRed, r) << "red at (" << x << ", " << y << ")";
}

}  // namespace

TEST(ImagingStorage, CreateRejectsWhatTheKitCannotHold) {
    CxImage img(0);
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(img.Create(4, 4, 8, 0), nullptr);
    EXPECT_EQ(img.Create(0, 4, 24, 0), nullptr);
    EXPECT_EQ(img.Create(4, 0, 24, 0), nullptr);
    EXPECT_EQ(img.Create(1u << 30, 1u << 30, 24, 0), nullptr);
    EXPECT_FALSE(img.IsValid());
    EXPECT_EQ(img.GetWidth(), 0u);
    ASSERT_NE(img.Create(5, 3, 24, 0), nullptr);
    EXPECT_EQ(img.GetWidth(), 5u);
    EXPECT_EQ(img.GetHeight(), 3u);
    EXPECT_EQ(img.GetBpp(), 24u);
    EXPECT_EQ(img.GetEffWidth(), 16u);  // 15 bytes padded to 16
    // A failed Create leaves the image empty, not half made.
    EXPECT_EQ(img.Create(4, 4, 32, 0), nullptr);
    EXPECT_FALSE(img.IsValid());
}

TEST(ImagingStorage, PixelsAreStoredTopDownAndReadBackAsWritten) {
    CxImage img(0);
    ASSERT_NE(img.Create(3, 2, 24, 0), nullptr);
    img.Clear(0);
    img.SetPixelColor(2, 1, Bgr(10, 20, 30), false);
    img.SetPixelColor(0, 0, Bgr(1, 2, 3), false);
    // Row 1 is the second stored row; bytes are blue, green, red.
    const uint8_t* row1 = img.GetBits(1);
    ASSERT_NE(row1, nullptr);
    EXPECT_EQ(row1[6], 10);
    EXPECT_EQ(row1[7], 20);
    EXPECT_EQ(row1[8], 30);
    ExpectPixel(img, 2, 1, 10, 20, 30);
    ExpectPixel(img, 0, 0, 1, 2, 3);
    ExpectPixel(img, 1, 0, 0, 0, 0);
    // Outside the image: writes are ignored, reads give 0.
    img.SetPixelColor(3, 0, Bgr(9, 9, 9), false);
    img.SetPixelColor(-1, 0, Bgr(9, 9, 9), false);
    img.SetPixelColor(0, 2, Bgr(9, 9, 9), false);
    ExpectPixel(img, 3, 0, 0, 0, 0);
    ExpectPixel(img, 0, -1, 0, 0, 0);
    EXPECT_EQ(img.GetBits(2), nullptr);
}

TEST(ImagingStorage, ClearAndCopyAreIndependent) {
    CxImage img(0);
    ASSERT_NE(img.Create(7, 5, 24, 0), nullptr);
    img.Clear(0xAB);
    for (uint32_t y = 0; y < 5; ++y)
        for (uint32_t i = 0; i < img.GetEffWidth(); ++i) ASSERT_EQ(img.GetBits(y)[i], 0xAB);
    Fill(img, [](long x, long y) { return Bgr(x, y, x + y); });
    CxImage copy(img, true, true, true);
    ASSERT_TRUE(copy.IsValid());
    EXPECT_EQ(copy.GetWidth(), 7u);
    img.SetPixelColor(3, 3, Bgr(99, 99, 99), false);
    ExpectPixel(copy, 3, 3, 3, 3, 6);
    ExpectPixel(copy, 6, 4, 6, 4, 10);
    CxImage empty(0);
    CxImage emptyCopy(empty, true, true, true);
    EXPECT_FALSE(emptyCopy.IsValid());
    copy.Destroy();
    EXPECT_FALSE(copy.IsValid());
}

// Expected values worked out from the conversion formulas with the
// single-precision constants, truncation toward zero and clamping.
TEST(ImagingColour, RGBtoYUVMatchesHandValues) {
    struct Case {
        int r, g, b, y, u, v;
    } cases[] = {
        {255, 255, 255, 255, 128, 128}, {0, 0, 0, 0, 128, 128},    {255, 0, 0, 76, 85, 255},
        {0, 255, 0, 149, 43, 21},       {0, 0, 255, 29, 255, 107}, {12, 200, 77, 129, 98, 44},
        {201, 33, 140, 95, 153, 203},
    };
    for (const Case& c : cases) {
        RGBQUAD out = CxImage::RGBtoYUV(Bgr(c.b, c.g, c.r));
        EXPECT_EQ(out.rgbRed, c.y) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(out.rgbGreen, c.u) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(out.rgbBlue, c.v) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(out.rgbReserved, 0);
    }
}

TEST(ImagingColour, YUVtoRGBMatchesHandValuesAndClamps) {
    struct Case {
        int y, u, v, r, g, b;
    } cases[] = {
        {255, 128, 128, 255, 255, 255}, {128, 128, 128, 128, 128, 128},
        {0, 0, 0, 0, 135, 0},            // R and B below 0 clamp to 0
        {255, 255, 255, 255, 120, 255},  // R and B above 255 clamp to 255
        {100, 30, 220, 229, 68, 0},     {60, 200, 90, 6, 62, 187},
    };
    for (const Case& c : cases) {
        RGBQUAD out = CxImage::YUVtoRGB(Bgr(c.v, c.u, c.y));
        EXPECT_EQ(out.rgbRed, c.r) << c.y << "," << c.u << "," << c.v;
        EXPECT_EQ(out.rgbGreen, c.g) << c.y << "," << c.u << "," << c.v;
        EXPECT_EQ(out.rgbBlue, c.b) << c.y << "," << c.u << "," << c.v;
        EXPECT_EQ(out.rgbReserved, 0);
    }
}

// The row forms run on vector units; they must give the single-pixel forms'
// bytes for every colour (here a lattice of them, ends included).
TEST(ImagingColour, RowConversionsMatchThePixelForms) {
    std::vector<uint8_t> bgr, a, b, c, back;
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 3)
            for (int bl = 0; bl < 256; bl += 5) {
                bgr.push_back((uint8_t)bl);
                bgr.push_back((uint8_t)g);
                bgr.push_back((uint8_t)r);
            }
    const size_t n = bgr.size() / 3;
    a.resize(n);
    b.resize(n);
    c.resize(n);
    back.resize(3 * n);
    CxImage::RGBtoYUVRow(bgr.data(), a.data(), b.data(), c.data(), n);
    // Reuse the colour lattice as Y, U, V bytes for the way back.
    std::vector<uint8_t> y(n), u(n), v(n);
    for (size_t i = 0; i < n; ++i) {
        y[i] = bgr[3 * i + 2];
        u[i] = bgr[3 * i + 1];
        v[i] = bgr[3 * i];
    }
    CxImage::YUVtoRGBRow(y.data(), u.data(), v.data(), back.data(), n);
    int wrong = 0;
    for (size_t i = 0; i < n; ++i) {
        const RGBQUAD yuv = CxImage::RGBtoYUV(Bgr(bgr[3 * i], bgr[3 * i + 1], bgr[3 * i + 2]));
        wrong += yuv.rgbRed != a[i] || yuv.rgbGreen != b[i] || yuv.rgbBlue != c[i];
        const RGBQUAD rgb = CxImage::YUVtoRGB(Bgr(v[i], u[i], y[i]));
        wrong += rgb.rgbRed != back[3 * i + 2] || rgb.rgbGreen != back[3 * i + 1] || rgb.rgbBlue != back[3 * i];
    }
    EXPECT_EQ(wrong, 0);
}

// ---- resizing -------------------------------------------------------------

TEST(ImagingResize, UniformImagesStayUniform) {
    const CxImage::InterpolationMethod methods[] = {CxImage::IM_LANCZOS, CxImage::IM_BILINEAR};
    for (CxImage::InterpolationMethod method : methods)
        for (int m : {2, 4})
            for (int v : {0, 1, 77, 128, 254, 255}) {
                CxImage img(0);
                ASSERT_NE(img.Create(13, 9, 24, 0), nullptr);
                Fill(img, [v](long, long) { return Bgr(v, v, v); });
                ASSERT_TRUE(img.Resample2(13 * m, 9 * m, method, CxImage::OM_REPEAT, nullptr, false));
                ASSERT_EQ(img.GetWidth(), 13u * m);
                ASSERT_EQ(img.GetHeight(), 9u * m);
                for (long y = 0; y < 9 * m; ++y)
                    for (long x = 0; x < 13 * m; ++x) {
                        RGBQUAD c = img.GetPixelColor(x, y);
                        ASSERT_TRUE(c.rgbBlue == v && c.rgbGreen == v && c.rgbRed == v)
                            << "method " << method << " x" << m << " value " << v << " at (" << x << ", " << y << ")";
                    }
            }
}

// 3 x 2 source:  a b c    enlarged bilinearly to 6 x 4 (x2) and 12 x 8 (x4).
//                d e f
TEST(ImagingResize, BilinearPixelsWorkedByHand) {
    CxImage img(0);
    ASSERT_NE(img.Create(3, 2, 24, 0), nullptr);
    const int a = 10, b = 200, c = 37, d = 21, e = 250, f = 3;
    img.SetPixelColor(0, 0, Bgr(a, 255 - a, 7), false);
    img.SetPixelColor(1, 0, Bgr(b, 255 - b, 7), false);
    img.SetPixelColor(2, 0, Bgr(c, 255 - c, 7), false);
    img.SetPixelColor(0, 1, Bgr(d, 255 - d, 7), false);
    img.SetPixelColor(1, 1, Bgr(e, 255 - e, 7), false);
    img.SetPixelColor(2, 1, Bgr(f, 255 - f, 7), false);

    CxImage x2(img, true, true, true);
    ASSERT_TRUE(x2.Resample2(6, 4, CxImage::IM_BILINEAR, CxImage::OM_REPEAT, nullptr, false));
    // (1, 1): x = y = 0.25, inside: w00 144, w10 48, w01 48, w11 16 (units of 1/256).
    int v = (144 * a + 48 * b + 48 * d + 16 * e) >> 8;
    ExpectPixel(x2, 1, 1, v, ((144 * (255 - a) + 48 * (255 - b) + 48 * (255 - d) + 16 * (255 - e)) >> 8), 7);
    // (4, 2): x = 1.75, y = 0.75: wx 192, wy 192, w11 144, w10 48, w01 48, w00 16.
    ExpectPixel(x2, 4, 2, (16 * b + 48 * c + 48 * e + 144 * f) >> 8,
                (16 * (255 - b) + 48 * (255 - c) + 48 * (255 - e) + 144 * (255 - f)) >> 8, 7);
    // (0, 0): every tap repeats a.
    ExpectPixel(x2, 0, 0, a, 255 - a, 7);
    // (0, 1): x = -0.25 lies outside; fy = 0.25: 0.75 a + 0.25 d, truncated.
    ExpectPixel(x2, 0, 1, (int)(0.75 * a + 0.25 * d), (int)(0.75 * (255 - a) + 0.25 * (255 - d)), 7);
    // (5, 3): bottom-right corner repeats f.
    ExpectPixel(x2, 5, 3, f, 255 - f, 7);
    // (3, 0): y = -0.25 outside; x = 1.25: 0.75 b + 0.25 c.
    ExpectPixel(x2, 3, 0, (int)(0.75 * b + 0.25 * c), (int)(0.75 * (255 - b) + 0.25 * (255 - c)), 7);

    CxImage x4(img, true, true, true);
    ASSERT_TRUE(x4.Resample2(12, 8, CxImage::IM_BILINEAR, CxImage::OM_REPEAT, nullptr, false));
    // (2, 5): x = 0.125, y = 0.875: wx 32, wy 224, w11 28, w10 4, w01 196, w00 28.
    ExpectPixel(x4, 2, 5, (28 * a + 4 * b + 196 * d + 28 * e) >> 8,
                (28 * (255 - a) + 4 * (255 - b) + 196 * (255 - d) + 28 * (255 - e)) >> 8, 7);
    // (7, 3): x = 1.375, y = 0.375: wx 96, wy 96, w11 36, w10 60, w01 60, w00 100.
    ExpectPixel(x4, 7, 3, (100 * b + 60 * c + 60 * e + 36 * f) >> 8,
                (100 * (255 - b) + 60 * (255 - c) + 60 * (255 - e) + 36 * (255 - f)) >> 8, 7);
}

// A single bright pixel at (8, 8) of a 16 x 16 black image: each output pixel
// near it is its one weight times the value, weight = single-precision product
// of the two single-precision Lanczos factors; negative lobes clamp to 0.
TEST(ImagingResize, LanczosImpulsePixelsWorkedByHand) {
    struct Case {
        int m;
        long x, y;
        int b, g, r;
    } cases[] = {
        // x2: factors L(0.25) = 0.8977474, L(0.75) = 0.2924514, L(1.25) = -0.1674803,
        // L(1.75) = -0.1113594.
        {2, 16, 16, 205, 80, 5},
        {2, 17, 16, 205, 80, 5},
        {2, 15, 17, 66, 26, 1},
        {2, 18, 18, 21, 8, 0},
        {2, 14, 16, 0, 0, 0},
        {2, 13, 13, 3, 1, 0},
        // x4: L(0.375) = 0.7791840, L(0.125) = 0.9737998, L(0.875) = 0.1343943,
        // L(0.625) = 0.4621745, L(1.375) = -0.1021234.
        {4, 32, 32, 154, 60, 4},
        {4, 33, 34, 241, 94, 6},
        {4, 35, 30, 26, 10, 0},
        {4, 29, 31, 0, 0, 0},
        {4, 36, 36, 54, 21, 1},
    };
    for (int m : {2, 4}) {
        CxImage img(0);
        ASSERT_NE(img.Create(16, 16, 24, 0), nullptr);
        img.Clear(0);
        img.SetPixelColor(8, 8, Bgr(255, 100, 7), false);
        ASSERT_TRUE(img.Resample2(16 * m, 16 * m, CxImage::IM_LANCZOS, CxImage::OM_REPEAT, nullptr, false));
        for (const Case& c : cases)
            if (c.m == m) ExpectPixel(img, c.x, c.y, c.b, c.g, c.r);
    }
}

namespace {

double RefLanczos(double t) {
    if (t == 0.0) return 1.0;
    if (std::fabs(t) > 6.0) return 0.0;
    const double pi = 3.14159265358979323846;
    return std::sin(pi * t) / (pi * t) * (std::sin(pi * t / 6.0) / (pi * t / 6.0));
}

// The Lanczos resize written straight from its formulas, one pixel at a time.
void ReferenceLanczos(const CxImage& src, long W, long H, std::vector<uint8_t>* out) {
    const long w = src.GetWidth(), h = src.GetHeight();
    const float rx = (float)w / (float)W, ry = (float)h / (float)H;
    out->assign((size_t)W * H * 3, 0);
    for (long q = 0; q < H; ++q) {
        const float y = ((float)q + 0.5f) * ry - 0.5f;
        const long fy = (long)std::floor(y);
        for (long p = 0; p < W; ++p) {
            const float x = ((float)p + 0.5f) * rx - 0.5f;
            const long fx = (long)std::floor(x);
            float acc[3] = {0, 0, 0};
            for (long row = fy - 5; row <= fy + 6; ++row) {
                const float ly = (float)RefLanczos((double)((float)row - y));
                for (long col = fx - 5; col <= fx + 6; ++col) {
                    const float lx = (float)RefLanczos((double)((float)col - x));
                    const float wgt = lx * ly;
                    RGBQUAD c =
                        src.GetPixelColor(std::min(std::max(col, 0L), w - 1), std::min(std::max(row, 0L), h - 1));
                    const float px[3] = {(float)c.rgbBlue, (float)c.rgbGreen, (float)c.rgbRed};
                    for (int k = 0; k < 3; ++k) {
                        const float term = wgt * px[k];
                        acc[k] = acc[k] + term;
                    }
                }
            }
            for (int k = 0; k < 3; ++k) {
                float v = acc[k] < 0 ? 0 : (acc[k] > 255 ? 255 : acc[k]);
                (*out)[((size_t)q * W + p) * 3 + k] = (uint8_t)(int)v;
            }
        }
    }
}

}  // namespace

// Whole images of several shapes (narrow, odd widths, one row) against the
// transcription above: every lane, phase and edge of the resizer.
TEST(ImagingResize, LanczosMatchesTheFormulasOnWholeImages) {
    std::mt19937 rng(7);
    struct Shape {
        long w, h;
    } shapes[] = {{1, 1}, {1, 5}, {7, 1}, {5, 4}, {19, 11}, {40, 3}};
    for (const Shape& s : shapes)
        for (int m : {2, 4}) {
            CxImage img(0);
            ASSERT_NE(img.Create(s.w, s.h, 24, 0), nullptr);
            Fill(img, [&](long, long) { return Bgr(rng() & 255, rng() & 255, rng() & 255); });
            std::vector<uint8_t> ref;
            ReferenceLanczos(img, s.w * m, s.h * m, &ref);
            ASSERT_TRUE(img.Resample2(s.w * m, s.h * m, CxImage::IM_LANCZOS, CxImage::OM_REPEAT, nullptr, false));
            int mismatches = 0;
            for (long y = 0; y < s.h * m; ++y)
                for (long x = 0; x < s.w * m; ++x) {
                    RGBQUAD c = img.GetPixelColor(x, y);
                    const uint8_t* r = &ref[((size_t)y * s.w * m + x) * 3];
                    if (c.rgbBlue != r[0] || c.rgbGreen != r[1] || c.rgbRed != r[2]) ++mismatches;
                }
            EXPECT_EQ(mismatches, 0) << s.w << " x " << s.h << " at x" << m;
        }
}

TEST(ImagingResize, DestinationImageLeavesTheSourceAndPaddingIsZero) {
    CxImage img(0);
    ASSERT_NE(img.Create(3, 3, 24, 0), nullptr);
    Fill(img, [](long x, long y) { return Bgr(x * 40, y * 40, 90); });
    CxImage dst(0);
    ASSERT_TRUE(img.Resample2(9, 9, CxImage::IM_LANCZOS, CxImage::OM_REPEAT, &dst, false));
    EXPECT_EQ(img.GetWidth(), 3u);
    ExpectPixel(img, 2, 2, 80, 80, 90);
    ASSERT_EQ(dst.GetWidth(), 9u);
    ASSERT_EQ(dst.GetEffWidth(), 28u);
    for (uint32_t y = 0; y < 9; ++y) EXPECT_EQ(dst.GetBits(y)[27], 0);

    // A destination that already has the new size keeps its memory and gets
    // exactly what a fresh one gets, for other pixels and the other filter.
    const uint8_t* memory = dst.GetBits(0);
    Fill(img, [](long x, long y) { return Bgr(200 - x * 30, y * 70, x * y * 20); });
    CxImage fresh(0);
    ASSERT_TRUE(img.Resample2(9, 9, CxImage::IM_BILINEAR, CxImage::OM_REPEAT, &fresh, false));
    ASSERT_TRUE(img.Resample2(9, 9, CxImage::IM_BILINEAR, CxImage::OM_REPEAT, &dst, false));
    EXPECT_EQ(dst.GetBits(0), memory);
    for (uint32_t y = 0; y < 9; ++y) EXPECT_EQ(std::memcmp(dst.GetBits(y), fresh.GetBits(y), 28), 0) << "row " << y;
}

TEST(ImagingResize, RefusesWhatItCannotDoAndKeepsTheImage) {
    CxImage empty(0);
    EXPECT_FALSE(empty.Resample2(4, 4, CxImage::IM_LANCZOS, CxImage::OM_REPEAT, nullptr, false));
    CxImage img(0);
    ASSERT_NE(img.Create(2, 2, 24, 0), nullptr);
    img.Clear(5);
    EXPECT_FALSE(img.Resample2(0, 4, CxImage::IM_BILINEAR, CxImage::OM_REPEAT, nullptr, false));
    EXPECT_FALSE(img.Resample2(4, -1, CxImage::IM_BILINEAR, CxImage::OM_REPEAT, nullptr, false));
    EXPECT_FALSE(img.Resample2(1L << 30, 1L << 30, CxImage::IM_BILINEAR, CxImage::OM_REPEAT, nullptr, false));
    EXPECT_EQ(img.GetWidth(), 2u);
    ExpectPixel(img, 1, 1, 5, 5, 5);
}

// Methods the frame driver never passes are accepted; an unknown method
// resizes bilinearly.
TEST(ImagingResize, OtherMethodsAreAcceptedAndUnknownOnesAreBilinear) {
    CxImage src(0);
    ASSERT_NE(src.Create(6, 5, 24, 0), nullptr);
    Fill(src, [](long x, long y) { return Bgr(x * 30, y * 50, (x * y) & 255); });
    const int others[] = {3, 4, 9, 10, 15};
    for (int m : others) {
        CxImage out(0);
        EXPECT_TRUE(src.Resample2(12, 10, (CxImage::InterpolationMethod)m, CxImage::OM_REPEAT, &out, false)) << m;
        EXPECT_EQ(out.GetWidth(), 12u);
        EXPECT_EQ(out.GetHeight(), 10u);
    }
    CxImage bilinear(0), unknown(0);
    ASSERT_TRUE(src.Resample2(12, 10, CxImage::IM_BILINEAR, CxImage::OM_REPEAT, &bilinear, false));
    ASSERT_TRUE(src.Resample2(12, 10, (CxImage::InterpolationMethod)99, CxImage::OM_REPEAT, &unknown, false));
    for (uint32_t y = 0; y < 10; ++y)
        EXPECT_EQ(std::memcmp(bilinear.GetBits(y), unknown.GetBits(y), 36), 0) << "row " << y;
}
