#include "engine/driver/SRVideoEngine2.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include <sys/resource.h>
#include <unistd.h>

#include "engine/deconv/VideoSRDeconvolutionEngine.h"
#include "engine/math/ImageMath.h"
#include "engine/sharpen/SharpeningTools.h"
#include "platform/imaging/ximage.h"
#include "platform/mathkit/mathkit.h"

namespace {

const double kDeconvolutionWeight = 0.00002;
const double kPreBlend = 0.9;
const double kBlend = 0.7;

// Row stride of a frame pixel buffer: 3 bytes a pixel, padded to 4.
inline size_t FrameStride(int width) { return ((size_t)width * 3 + 3) & ~(size_t)3; }

// A number from the first line of a file, or -1.
double ReadNumber(const char* path) {
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    double v = -1;
    if (std::fscanf(f, "%lf", &v) != 1) v = -1;
    std::fclose(f);
    return v;
}

// Memory this process can still take, in bytes: what the system reports as
// available, narrowed by a memory limit on the process or its control group.
double AvailableMemory() {
    double avail = -1;
    if (FILE* f = std::fopen("/proc/meminfo", "r")) {
        char line[256];
        while (std::fgets(line, sizeof line, f)) {
            double kb;
            if (std::sscanf(line, "MemAvailable: %lf kB", &kb) == 1) {
                avail = kb * 1024.0;
                break;
            }
        }
        std::fclose(f);
    }
    if (avail < 0) {
        long pages = sysconf(_SC_AVPHYS_PAGES), size = sysconf(_SC_PAGESIZE);
        if (pages > 0 && size > 0) avail = (double)pages * (double)size;
    }
    const double cgMax = ReadNumber("/sys/fs/cgroup/memory.max");
    const double cgCur = ReadNumber("/sys/fs/cgroup/memory.current");
    if (cgMax > 0 && cgCur >= 0) {
        const double left = cgMax - cgCur;
        if (avail < 0 || left < avail) avail = left;
    }
    struct rlimit rl;
    for (int res : {RLIMIT_AS, RLIMIT_DATA})
        if (getrlimit(res, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY)
            if (avail < 0 || (double)rl.rlim_cur < avail) avail = (double)rl.rlim_cur;
    return avail;  // -1: unknown
}

// v clamped to [0, 1], scaled to a byte and truncated toward zero.
inline uint8_t UnitToByte(double v) {
    if (!(v >= 0.0)) v = 0.0;  // below 0, and a value that is not a number
    if (v > 1.0) v = 1.0;
    return (uint8_t)(int)(v * 255.0);
}

}  // namespace

CSRVideoEngine2::CSRVideoEngine2()
    : m_nInputWidth(0),
      m_nInputHeight(0),
      m_nOutputWidth(0),
      m_nOutputHeight(0),
      m_nMagnification(0),
      m_nBorderWidth(12),
      m_pDeconvEngine(nullptr),
      m_pResizedPlanes(nullptr),
      m_pEstimate(nullptr),
      m_pDifference(nullptr),
      m_pSharpeningTools(nullptr) {}

CSRVideoEngine2::~CSRVideoEngine2() { Release(); }

void CSRVideoEngine2::Release() {
    std::free(m_pResizedPlanes);
    m_pResizedPlanes = nullptr;
    std::free(m_pEstimate);
    m_pEstimate = nullptr;
    std::free(m_pDifference);
    m_pDifference = nullptr;
    delete m_pDeconvEngine;
    m_pDeconvEngine = nullptr;
    delete m_pSharpeningTools;
    m_pSharpeningTools = nullptr;
}

double CSRVideoEngine2::MemoryNeeded(double W, double H) {
    // Bytes per enlarged pixel held by a set-up: the driver's five planes
    // (40), the deconvolution engine's result plane, spectra and power
    // planes (104) and its two complex transform objects (64), the
    // sharpening tools' Gaussian, three spectra and two transform objects
    // (104). At the peak of a frame: one deconvolution's working planes
    // (160) and the two enlarged kit images (6).
    const double perPixel = 40 + 104 + 64 + 104 + 160 + 6;
    const double fixed = 32.0 * 1024 * 1024;  // transform plans, small images
    return perPixel * W * H + fixed;
}

int CSRVideoEngine2::Init(int width, int height, int magnification, double sigma) {
    Release();
    m_nInputWidth = m_nInputHeight = m_nOutputWidth = m_nOutputHeight = m_nMagnification = 0;

    if (magnification != 2 && magnification != 4) return kInitBadMagnification;
    if (width < 1 || height < 1) return kInitBadSize;
    const long long W = (long long)width * magnification;
    const long long H = (long long)height * magnification;
    const int minSide = magnification == 2 ? 35 : 45;
    if (W < minSide || H < minSide) return kInitTooSmall;
    // Plane lengths are counted in int by the vector operations.
    if (W * H > INT_MAX / 2 || W > (1 << 23) || H > (1 << 23)) return kInitTooLarge;
    if (!(sigma > 0.0) || !std::isfinite(sigma) || 6.0 * sigma + 6.0 > (double)INT_MAX)
        return kInitBadSigma;
    const int e = (int)(6.0 * sigma + 6.0);
    if (e > W || e > H) return kInitBadSigma;
    const double avail = AvailableMemory();
    if (avail >= 0 && MemoryNeeded((double)W, (double)H) > avail) return kInitNoMemory;

    const size_t n = (size_t)W * (size_t)H;
    double* kernel = CreateGaussianKernel(e, e, sigma);
    m_pDeconvEngine = new (std::nothrow) CVideoSRDeconvolutionEngine();
    m_pSharpeningTools = new (std::nothrow) CImageSharpeningTools();
    m_pResizedPlanes = (double*)std::malloc(3 * n * sizeof(double));
    m_pEstimate = (double*)std::malloc(n * sizeof(double));
    m_pDifference = (double*)std::malloc(n * sizeof(double));
    if (!kernel || !m_pDeconvEngine || !m_pSharpeningTools || !m_pResizedPlanes || !m_pEstimate ||
        !m_pDifference) {
        std::free(kernel);
        Release();
        return kInitNoMemory;
    }

    m_pDeconvEngine->Setup(nullptr, (int)W, (int)H, 0);
    m_pDeconvEngine->SetKernel(kernel, e, e);

    SharpeningParams params;
    params.nWidth = (int)W;
    params.nHeight = (int)H;
    params.nKernelSize = magnification == 2 ? 31 : 41;
    m_pSharpeningTools->Init(&params);
    m_pSharpeningTools->SetBlurKernel(kernel, e, e);
    std::free(kernel);

    m_nInputWidth = width;
    m_nInputHeight = height;
    m_nOutputWidth = (int)W;
    m_nOutputHeight = (int)H;
    m_nMagnification = magnification;
    return kInitOk;
}

int CSRVideoEngine2::ProcessFrame(const unsigned char* input, unsigned char* output, int mode) {
    if (!IsReady() || !input || !output) return kFrameNotSetUp;
    const int w = m_nInputWidth, h = m_nInputHeight;
    const int W = m_nOutputWidth, H = m_nOutputHeight;

    CxImage source(0);
    if (!source.Create(w, h, 24, 0)) return kFrameNoMemory;
    const size_t inStride = FrameStride(w);
    for (int r = 0; r < h; ++r) {
        const unsigned char* row = input + (size_t)r * inStride;
        for (int c = 0; c < w; ++c) {
            RGBQUAD colour;
            colour.rgbRed = row[3 * c];
            colour.rgbGreen = row[3 * c + 1];
            colour.rgbBlue = row[3 * c + 2];
            colour.rgbReserved = 0;
            source.SetPixelColor(c, r, colour, false);
        }
    }

    CxImage target(0);
    if (!target.Create(W, H, 24, 0)) return kFrameNoMemory;
    target.Clear(0);

    const int status = UpscaleImage(&source, &target, mode == 2 ? 'B' : 'C');
    if (status != 0) return status;

    const size_t outStride = FrameStride(W);
    for (int r = 0; r < H; ++r) {
        unsigned char* row = output + (size_t)r * outStride;
        for (int c = 0; c < W; ++c) {
            RGBQUAD colour = target.GetPixelColor(c, r, true);
            row[3 * c] = colour.rgbRed;
            row[3 * c + 1] = colour.rgbGreen;
            row[3 * c + 2] = colour.rgbBlue;
        }
    }
    return 0;
}

void CSRVideoEngine2::RestoreBorder(double* x, const double* from) const {
    const int W = m_nOutputWidth, H = m_nOutputHeight, b = m_nBorderWidth;
    const size_t row = (size_t)W;
    std::memcpy(x, from, sizeof(double) * row * b);
    std::memcpy(x + row * (H - b), from + row * (H - b), sizeof(double) * row * b);
    for (int r = b; r < H - b; ++r) {
        std::memcpy(x + row * r, from + row * r, sizeof(double) * b);
        std::memcpy(x + row * r + W - b, from + row * r + W - b, sizeof(double) * b);
    }
}

int CSRVideoEngine2::UpscaleImage(CxImage* source, CxImage* target, char letter) {
    const int W = m_nOutputWidth, H = m_nOutputHeight;
    const int n = W * H;

    CxImage::InterpolationMethod method;
    switch (letter) {
        case 'C': method = CxImage::IM_LANCZOS; break;
        case 'A': method = CxImage::IM_BICUBIC; break;
        case 'D': method = CxImage::IM_BSPLINE; break;
        case 'E': method = CxImage::IM_SINC; break;
        case 'F': method = CxImage::IM_HAMMING; break;
        case 'G': method = CxImage::IM_MITCHELL; break;
        default: method = CxImage::IM_BILINEAR; break;
    }
    CxImage resized(*source, true, true, true);
    if (!resized.IsValid() ||
        !resized.Resample2(W, H, method, CxImage::OM_REPEAT, nullptr, false))
        return kFrameNoMemory;

    double* Yr = m_pResizedPlanes;
    double* Ur = Yr + n;
    double* Vr = Ur + n;
    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            const RGBQUAD yuv = CxImage::RGBtoYUV(resized.GetPixelColor(c, r, true));
            const int k = r * W + c;
            Yr[k] = yuv.rgbRed / 255.0;
            Ur[k] = yuv.rgbGreen / 255.0;
            Vr[k] = yuv.rgbBlue / 255.0;
        }

    double* X = m_pEstimate;
    double* D = m_pDifference;
    std::memcpy(X, Yr, sizeof(double) * n);
    const auto start = std::chrono::steady_clock::now();

    const int iterations = m_nMagnification == 4 ? 8 : 2;
    const bool preBlend = m_nMagnification == 4;
    for (int i = 0; i < iterations; ++i) {
        m_pDeconvEngine->SetBlurredImage(X);
        m_pDeconvEngine->Deconvolve(kDeconvolutionWeight);
        std::memcpy(X, m_pDeconvEngine->m_pResult, sizeof(double) * n);
        if (i == iterations - 1) {
            RestoreBorder(X, Yr);
            m_pSharpeningTools->Sharpen(X, X, m_nMagnification == 2 ? 0.25 : 0.35);
            break;
        }
        if (preBlend) {
            vdSub(n, X, Yr, D);
            cblas_dscal(n, kPreBlend, D, 1);
            vdAdd(n, Yr, D, X);
        }
        m_pSharpeningTools->ApplyBlurKernel(X, X);
        RestoreBorder(X, Yr);
        vdSub(n, X, Yr, D);
        cblas_dscal(n, kBlend, D, 1);
        vdAdd(n, Yr, D, X);
    }

    for (int r = 0; r < H; ++r)
        for (int c = 0; c < W; ++c) {
            const int k = r * W + c;
            RGBQUAD yuv;
            yuv.rgbRed = UnitToByte(X[k]);
            yuv.rgbGreen = UnitToByte(Ur[k]);
            yuv.rgbBlue = UnitToByte(Vr[k]);
            yuv.rgbReserved = 0;
            target->SetPixelColor(c, r, CxImage::YUVtoRGB(yuv), false);
        }

    const auto end = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    std::printf("time cost: %f\n", ms / 1000.0);
    std::fflush(stdout);
    return 0;
}
