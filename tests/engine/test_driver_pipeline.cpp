// The frame pipeline: iterations and re-blurs per frame at x2 and x4, the
// time line per frame, chroma carried unchanged from the resize that the mode
// selects, byte order, luma clamping, uniform frames, and a fixed frame whose
// output bytes must not change.
#include "engine/driver/SRVideoEngineBridge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/driver/SRVideoEngine2.h"
#include "platform/imaging/ximage.h"
#include "tests/engine/test_driver_frames.h"
#include "tests/support/FftCounter.h"

namespace {

struct Engine {
    SRVideoEngineHandle h = CreateSRVideoEngine();
    ~Engine() { ReleaseSRVideoEngine(h); }
};

int CountLines(const std::string& text, const std::string& prefix) {
    int n = 0;
    size_t pos = 0;
    while ((pos = text.find(prefix, pos)) != std::string::npos) {
        ++n;
        pos += prefix.size();
    }
    return n;
}

}  // namespace

// Transforms per frame tell the iterations apart: every deconvolution takes
// one complex forward transform of its observed plane plus two forward and
// one backward per inner step; every re-blur and the final unsharp mask take
// one real-to-complex and one complex-to-real transform each.
TEST(DriverPipeline, IterationsAndReblursPerFrame) {
    struct Case {
        int w, h, m, mode, iterations;
    } cases[] = {{18, 18, 2, 1, 2}, {18, 18, 2, 2, 2}, {12, 12, 4, 1, 8}, {12, 12, 4, 2, 8}};
    for (const Case& c : cases) {
        Engine e;
        ASSERT_EQ(InitSRVideoEngine(e.h, c.w, c.h, c.m, 1.0, c.mode), 0);
        std::vector<unsigned char> in = Frame(c.w, c.h, 9);
        std::vector<unsigned char> out(Stride(c.w * c.m) * c.h * c.m);
        for (int frame = 0; frame < 2; ++frame) {
            FftCounterReset();
            testing::internal::CaptureStdout();
            ASSERT_EQ(ProcessSRVideoFrame(e.h, in.data(), out.data(), c.mode), 0);
            const std::string printed = testing::internal::GetCapturedStdout();
            const FftCounts n = FftCounterGet();
            EXPECT_EQ(n.count[kFftR2C], c.iterations) << "x" << c.m << " mode " << c.mode;
            EXPECT_EQ(n.count[kFftC2R], c.iterations) << "x" << c.m << " mode " << c.mode;
            EXPECT_EQ(n.count[kFftC2CForward] - 2 * n.count[kFftC2CBackward], c.iterations)
                << "x" << c.m << " mode " << c.mode;
            EXPECT_GE(n.count[kFftC2CBackward], 4 * c.iterations);  // at least 4 betas each
            EXPECT_EQ(CountLines(printed, "time cost: "), 1) << printed;
            double seconds = -1;
            EXPECT_EQ(std::sscanf(printed.c_str(), "time cost: %lf\n", &seconds), 1);
            EXPECT_GE(seconds, 0.0);
            EXPECT_EQ(printed.back(), '\n');
        }
    }
}

// Nothing of one frame reaches the next: a frame gives the same bytes after
// other frames (and the other mode) as it gave first, on the same engine.
TEST(DriverPipeline, AFrameGivesTheSameBytesWhateverCameBefore) {
    for (int m : {2, 4}) {
        const int w = m == 2 ? 20 : 12, h = m == 2 ? 18 : 12, W = w * m, H = h * m;
        Engine e;
        ASSERT_EQ(InitSRVideoEngine(e.h, w, h, m, 1.0, 1), 0);
        std::vector<unsigned char> a = Frame(w, h, 21), b = Frame(w, h, 22);
        std::vector<unsigned char> first(Stride(W) * H), other(first.size()), again(first.size());
        testing::internal::CaptureStdout();
        ASSERT_EQ(ProcessSRVideoFrame(e.h, a.data(), first.data(), 1), 0);
        ASSERT_EQ(ProcessSRVideoFrame(e.h, b.data(), other.data(), 1), 0);
        ASSERT_EQ(ProcessSRVideoFrame(e.h, b.data(), other.data(), 2), 0);
        ASSERT_EQ(ProcessSRVideoFrame(e.h, a.data(), again.data(), 1), 0);
        testing::internal::GetCapturedStdout();
        EXPECT_TRUE(first == again) << "x" << m;
        EXPECT_FALSE(first == other) << "x" << m;
    }
}

// Every output pixel is YUVtoRGB of some luma with the U and V bytes of the
// resized frame: the chroma passes unchanged, from the Lanczos resize in
// every mode but 2 and from the bilinear resize in mode 2, and bytes 0, 1, 2
// are read and written as red, green, blue.
TEST(DriverPipeline, ChromaComesUnchangedFromTheModesResize) {
    const int w = 18, h = 18, W = 36, H = 36;
    struct Case {
        int mode;
        CxImage::InterpolationMethod method;
    } cases[] = {
        {1, CxImage::IM_LANCZOS}, {0, CxImage::IM_LANCZOS}, {3, CxImage::IM_LANCZOS}, {2, CxImage::IM_BILINEAR}};
    std::vector<unsigned char> in = Frame(w, h, 11);
    CxImage src(0);
    ASSERT_NE(src.Create(w, h, 24, 0), nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &in[y * Stride(w) + 3 * x];
            RGBQUAD c = {p[2], p[1], p[0], 0};  // blue, green, red
            src.SetPixelColor(x, y, c, false);
        }
    for (const Case& c : cases) {
        CxImage resized(0);
        ASSERT_TRUE(src.Resample2(W, H, c.method, CxImage::OM_REPEAT, &resized, false));
        Engine e;
        ASSERT_EQ(InitSRVideoEngine(e.h, w, h, 2, 1.0, c.mode), 0);
        std::vector<unsigned char> out(Stride(W) * H);
        testing::internal::CaptureStdout();
        ASSERT_EQ(ProcessSRVideoFrame(e.h, in.data(), out.data(), c.mode), 0);
        testing::internal::GetCapturedStdout();
        int unexplained = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const RGBQUAD yuv = CxImage::RGBtoYUV(resized.GetPixelColor(x, y));
                const unsigned char* o = &out[y * Stride(W) + 3 * x];
                bool found = false;
                for (int luma = 0; luma < 256 && !found; ++luma) {
                    RGBQUAD q = {yuv.rgbBlue, yuv.rgbGreen, (uint8_t)luma, 0};
                    RGBQUAD rgb = CxImage::YUVtoRGB(q);
                    found = rgb.rgbRed == o[0] && rgb.rgbGreen == o[1] && rgb.rgbBlue == o[2];
                }
                if (!found) ++unexplained;
            }
        EXPECT_EQ(unexplained, 0) << "mode " << c.mode;
    }
}

// A grey frame with a sharp vertical step from black to white: the output
// stays grey, the overshoot of the sharpened luma clamps to 255 on the white
// side and the undershoot to 0 on the black side, and nothing wraps around.
TEST(DriverPipeline, LumaIsClampedBeforeTheConversionBack) {
    for (int m : {2, 4}) {
        const int w = 24, h = 20, W = w * m, H = h * m;
        std::vector<unsigned char> in(Stride(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) in[y * Stride(w) + 3 * x + c] = x < w / 2 ? 0 : 255;
        Engine e;
        ASSERT_EQ(InitSRVideoEngine(e.h, w, h, m, 1.0, 1), 0);
        std::vector<unsigned char> out(Stride(W) * H);
        testing::internal::CaptureStdout();
        ASSERT_EQ(ProcessSRVideoFrame(e.h, in.data(), out.data(), 1), 0);
        testing::internal::GetCapturedStdout();
        int at255 = 0, at0 = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const unsigned char* o = &out[y * Stride(W) + 3 * x];
                ASSERT_TRUE(o[0] == o[1] && o[1] == o[2]) << "(" << x << ", " << y << ") x" << m;
                if (x < W / 2 - 4 * m) {
                    ASSERT_LE(o[0], 40) << "(" << x << ", " << y << ") x" << m;
                }
                if (x >= W / 2 + 4 * m) {
                    ASSERT_GE(o[0], 215) << "(" << x << ", " << y << ") x" << m;
                }
                if (std::abs(x - W / 2) < 4 * m) {
                    at255 += o[0] == 255;
                    at0 += o[0] == 0;
                }
            }
        EXPECT_GT(at255, 0) << "x" << m;
        EXPECT_GT(at0, 0) << "x" << m;
    }
}

// A uniform frame stays within a byte of its value (the deconvolution and
// filters keep a constant plane up to rounding; the conversion truncates).
TEST(DriverPipeline, UniformFramesStayUniform) {
    struct Case {
        int m, mode, r, g, b;
    } cases[] = {{2, 1, 90, 90, 90}, {2, 2, 200, 120, 40}, {4, 1, 10, 250, 128}, {4, 2, 255, 255, 255}};
    for (const Case& c : cases) {
        const int w = 12 * (c.m == 2 ? 2 : 1), h = w, W = w * c.m, H = h * c.m;
        std::vector<unsigned char> in(Stride(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                in[y * Stride(w) + 3 * x] = c.r;
                in[y * Stride(w) + 3 * x + 1] = c.g;
                in[y * Stride(w) + 3 * x + 2] = c.b;
            }
        RGBQUAD rgb = {(uint8_t)c.b, (uint8_t)c.g, (uint8_t)c.r, 0};
        const RGBQUAD expected = CxImage::YUVtoRGB(CxImage::RGBtoYUV(rgb));
        Engine e;
        ASSERT_EQ(InitSRVideoEngine(e.h, w, h, c.m, 1.0, c.mode), 0);
        std::vector<unsigned char> out(Stride(W) * H);
        testing::internal::CaptureStdout();
        ASSERT_EQ(ProcessSRVideoFrame(e.h, in.data(), out.data(), c.mode), 0);
        testing::internal::GetCapturedStdout();
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const unsigned char* o = &out[y * Stride(W) + 3 * x];
                ASSERT_LE(std::abs(o[0] - expected.rgbRed), 2) << x << "," << y;
                ASSERT_LE(std::abs(o[1] - expected.rgbGreen), 2) << x << "," << y;
                ASSERT_LE(std::abs(o[2] - expected.rgbBlue), 2) << x << "," << y;
            }
    }
}

// Output bytes of fixed frames, recorded from the straightforward pipeline.
// Any change to the engine's speed must leave them as they are, up to the
// rare difference of 1 that timing-picked transform plans can bring.
// Set ZARN_WRITE_DRIVER_GOLDEN=1 to record them again.
TEST(DriverPipeline, FixedFramesKeepTheirOutputBytes) {
    struct Case {
        int w, h, m, mode;
    } cases[] = {{18, 18, 2, 1}, {19, 18, 2, 2}, {12, 12, 4, 1}, {12, 13, 4, 2}};
    std::string dir = __FILE__;
    dir = dir.substr(0, dir.find_last_of('/')) + "/data/";
    const bool write = std::getenv("ZARN_WRITE_DRIVER_GOLDEN") != nullptr;
    for (const Case& c : cases) {
        const int W = c.w * c.m, H = c.h * c.m;
        const std::string path = dir + "driver_frame_" + std::to_string(c.w) + "x" + std::to_string(c.h) + "_x" +
                                 std::to_string(c.m) + "_mode" + std::to_string(c.mode) + ".bin";
        std::vector<unsigned char> in = Frame(c.w, c.h, 13), out(Stride(W) * H, 0);
        Engine e;
        ASSERT_EQ(InitSRVideoEngine(e.h, c.w, c.h, c.m, 1.0, c.mode), 0);
        testing::internal::CaptureStdout();
        ASSERT_EQ(ProcessSRVideoFrame(e.h, in.data(), out.data(), c.mode), 0);
        testing::internal::GetCapturedStdout();
        if (write) {
            std::ofstream(path, std::ios::binary).write((const char*)out.data(), out.size());
            continue;
        }
        std::ifstream file(path, std::ios::binary);
        ASSERT_TRUE(file.good()) << "missing " << path;
        std::vector<unsigned char> golden((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_EQ(golden.size(), out.size()) << path;
        int differing = 0;
        for (size_t i = 0; i < out.size(); ++i)
            if (out[i] != golden[i]) {
                ++differing;
                EXPECT_LE(std::abs((int)out[i] - (int)golden[i]), 1) << path << " byte " << i;
            }
        EXPECT_LE(differing, (int)(out.size() / 1000) + 2) << path;
    }
}
