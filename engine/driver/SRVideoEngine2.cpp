#include "engine/driver/SRVideoEngine2.h"

#include <chrono>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/deconv/VideoSRDeconvolutionEngine.h"
#include "engine/driver/AvailableMemory.h"
#include "engine/fft/FFTProcessor.h"
#include "engine/driver/SRVideoEngineBridge.h"
#include "engine/math/ImageMath.h"
#include "engine/math/ReleaseAndClear.h"
#include "engine/sharpen/SharpeningTools.h"
#include "platform/imaging/ximage.h"
#include "platform/mathkit/vector_clones.h"

namespace {

const double kDeconvolutionWeight = 0.00002;
const double kPreBlend = 0.9;
const double kBlend = 0.7;

// Row stride of a frame pixel buffer: 3 bytes a pixel, padded to 4.
inline size_t FrameStride(int width) { return ((size_t)width * 3 + 3) & ~(size_t)3; }

// byte / 255.0 for every byte value.
struct ByteUnitTable {
    double value[256];
    ByteUnitTable() {
        for (int b = 0; b < 256; ++b) value[b] = b / 255.0;
    }
    double operator[](uint8_t b) const { return value[b]; }
};

// The blend x = y + keep * (x - y), element by element, as the three vector
// steps D = x - y (vdSub), D = keep * D (cblas_dscal), x = y + D (vdAdd)
// compute it, in one pass.
ZARN_VECTOR_CLONES __attribute__((optimize("tree-vectorize"))) void PullTowards(double* x, const double* y, double keep,
                                                                                int n) {
    for (int k = 0; k < n; ++k) {
        double d = x[k] - y[k];
        d *= keep;
        x[k] = y[k] + d;
    }
}

// Each value clamped to [0, 1] (below 0, and a value that is not a number,
// give 0), scaled to a byte and truncated toward zero.
ZARN_VECTOR_CLONES __attribute__((optimize("tree-vectorize"))) void UnitsToBytes(const double* values, uint8_t* bytes,
                                                                                 int n) {
    for (int i = 0; i < n; ++i) {
        double v = values[i];
        v = v >= 0.0 ? v : 0.0;
        v = v > 1.0 ? 1.0 : v;
        bytes[i] = (uint8_t)(int)(v * 255.0);
    }
}

// Names the stop flag to the transform planner of this thread for a scope.
class PlanningStopScope {
public:
    explicit PlanningStopScope(const std::atomic<bool>* stop) { SetFFTPlanningStop(stop); }
    ~PlanningStopScope() { SetFFTPlanningStop(nullptr); }
    PlanningStopScope(const PlanningStopScope&) = delete;
    PlanningStopScope& operator=(const PlanningStopScope&) = delete;
};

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
      m_pSharpeningTools(nullptr),
      m_pSourceImage(nullptr),
      m_pTargetImage(nullptr),
      m_pResizedImage(nullptr),
      m_pRowBytes(nullptr),
      m_pStop(nullptr) {}

CSRVideoEngine2::~CSRVideoEngine2() { Release(); }

void CSRVideoEngine2::Release() {
    FreeAndClear(m_pResizedPlanes);
    FreeAndClear(m_pEstimate);
    FreeAndClear(m_pDifference);
    DeleteAndClear(m_pDeconvEngine);
    DeleteAndClear(m_pSharpeningTools);
    DeleteAndClear(m_pSourceImage);
    DeleteAndClear(m_pTargetImage);
    DeleteAndClear(m_pResizedImage);
    FreeAndClear(m_pRowBytes);
}

double CSRVideoEngine2::MemoryNeeded(double W, double H) {
    // Bytes per enlarged pixel: the driver's five planes (40) and three kit
    // images (9), the deconvolution engine's result plane, spectra and power
    // planes (104), its two complex transform objects (64) and the working
    // planes its Deconvolve keeps (32), the sharpening tools' Gaussian, two
    // spectra and two transform objects (88).
    const double perPixel = 40 + 9 + 104 + 64 + 32 + 88;
    const double fixed = 32.0 * 1024 * 1024;  // transform plans, input-size images
    return perPixel * W * H + fixed;
}

int CSRVideoEngine2::AbandonSetup() {
    Release();
    return kInitStopped;
}

int CSRVideoEngine2::Init(int width, int height, int magnification, double sigma) {
    Release();
    m_nInputWidth = m_nInputHeight = m_nOutputWidth = m_nOutputHeight = m_nMagnification = 0;
    if (StopRequested()) return kInitStopped;

    if (magnification != 2 && magnification != 4) return kInitBadMagnification;
    if (width < 1 || height < 1) return kInitBadSize;
    const long long W = (long long)width * magnification;
    const long long H = (long long)height * magnification;
    const int minSide = SRVideoEngineSmallestSide(magnification);
    if (W < minSide || H < minSide) return kInitTooSmall;
    // Plane lengths are counted in int by the vector operations.
    if (W * H > INT_MAX / 2 || W > (1 << 23) || H > (1 << 23)) return kInitTooLarge;
    if (!(sigma > 0.0) || !std::isfinite(sigma) || 6.0 * sigma + 6.0 > (double)INT_MAX) return kInitBadSigma;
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
    m_pSourceImage = new (std::nothrow) CxImage(0);
    m_pTargetImage = new (std::nothrow) CxImage(0);
    m_pResizedImage = new (std::nothrow) CxImage(0);
    m_pRowBytes = (unsigned char*)std::malloc(3 * (size_t)W);
    if (!kernel || !m_pDeconvEngine || !m_pSharpeningTools || !m_pResizedPlanes || !m_pEstimate || !m_pDifference ||
        !m_pSourceImage || !m_pTargetImage || !m_pResizedImage || !m_pRowBytes ||
        !m_pSourceImage->Create(width, height, 24, 0) || !m_pTargetImage->Create((uint32_t)W, (uint32_t)H, 24, 0) ||
        !m_pResizedImage->Create((uint32_t)W, (uint32_t)H, 24, 0)) {
        std::free(kernel);
        Release();
        return kInitNoMemory;
    }

    // Each step below plans transforms or fills spectra: seconds at large
    // sizes. A stop found after one of them gives everything back at once.
    PlanningStopScope planningStop(m_pStop);
    m_pDeconvEngine->Setup(nullptr, (int)W, (int)H, 0);
    if (!StopRequested()) m_pDeconvEngine->SetKernel(kernel, e, e);
    if (StopRequested()) {
        std::free(kernel);
        return AbandonSetup();
    }

    SharpeningParams params;
    params.nWidth = (int)W;
    params.nHeight = (int)H;
    params.nKernelSize = minSide - 4;  // the Gaussian's s + 4 samples fill the smallest side
    m_pSharpeningTools->Init(&params);
    if (!StopRequested()) m_pSharpeningTools->SetBlurKernel(kernel, e, e);
    std::free(kernel);
    if (StopRequested()) return AbandonSetup();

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

    // Bytes 0, 1, 2 of a pixel are red, green, blue; the image keeps blue,
    // green, red.
    CxImage& source = *m_pSourceImage;
    const size_t inStride = FrameStride(w);
    for (int r = 0; r < h; ++r) {
        const unsigned char* in = input + (size_t)r * inStride;
        uint8_t* px = source.GetBits(r);
        for (int c = 0; c < w; ++c) {
            px[3 * c] = in[3 * c + 2];
            px[3 * c + 1] = in[3 * c + 1];
            px[3 * c + 2] = in[3 * c];
        }
    }

    // Every pixel of the target is set by the pipeline, so it needs no
    // clearing first.
    CxImage& target = *m_pTargetImage;
    const int status = UpscaleImage(&source, &target, mode == 2 ? 'B' : 'C');
    if (status != 0) return status;

    const size_t outStride = FrameStride(W);
    for (int r = 0; r < H; ++r) {
        unsigned char* out = output + (size_t)r * outStride;
        const uint8_t* px = target.GetBits(r);
        for (int c = 0; c < W; ++c) {
            out[3 * c] = px[3 * c + 2];
            out[3 * c + 1] = px[3 * c + 1];
            out[3 * c + 2] = px[3 * c];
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
    if (!IsReady() || !source || !target || (int)source->GetWidth() != m_nInputWidth ||
        (int)source->GetHeight() != m_nInputHeight || (int)target->GetWidth() != W || (int)target->GetHeight() != H)
        return kFrameNotSetUp;

    CxImage::InterpolationMethod method;
    switch (letter) {
        case 'C':
            method = CxImage::IM_LANCZOS;
            break;
        case 'A':
            method = CxImage::IM_BICUBIC;
            break;
        case 'D':
            method = CxImage::IM_BSPLINE;
            break;
        case 'E':
            method = CxImage::IM_SINC;
            break;
        case 'F':
            method = CxImage::IM_HAMMING;
            break;
        case 'G':
            method = CxImage::IM_MITCHELL;
            break;
        default:
            method = CxImage::IM_BILINEAR;
            break;
    }
    // The resized copy of the source goes into the kept image.
    if (!m_pResizedImage || !source->Resample2(W, H, method, CxImage::OM_REPEAT, m_pResizedImage, false))
        return kFrameNoMemory;
    const CxImage& resized = *m_pResizedImage;

    static const ByteUnitTable unit;
    double* Yr = m_pResizedPlanes;
    double* Ur = Yr + n;
    double* Vr = Ur + n;
    uint8_t* rowY = m_pRowBytes;
    uint8_t* rowU = rowY + W;
    uint8_t* rowV = rowU + W;
    for (int r = 0; r < H; ++r) {
        CxImage::RGBtoYUVRow(resized.GetBits(r), rowY, rowU, rowV, W);
        const int k = r * W;
        for (int c = 0; c < W; ++c) {
            Yr[k + c] = unit[rowY[c]];
            Ur[k + c] = unit[rowU[c]];
            Vr[k + c] = unit[rowV[c]];
        }
    }

    double* X = m_pEstimate;
    double* D = m_pDifference;
    std::memcpy(X, Yr, sizeof(double) * n);
    const auto start = std::chrono::steady_clock::now();

    const int iterations = m_nMagnification == 4 ? 8 : 2;
    const bool preBlend = m_nMagnification == 4;
    for (int i = 0; i < iterations; ++i) {
        // Each iteration takes a tenth of a second to seconds at large sizes.
        if (StopRequested()) return kFrameStopped;
        m_pDeconvEngine->SetBlurredImage(X);
        m_pDeconvEngine->Deconvolve(kDeconvolutionWeight);
        std::memcpy(X, m_pDeconvEngine->m_pResult, sizeof(double) * n);
        if (i == iterations - 1) {
            RestoreBorder(X, Yr);
            // The sharpened luma goes to D: out of place, the tools need no
            // temporary plane.
            m_pSharpeningTools->Sharpen(X, D, m_nMagnification == 2 ? 0.25 : 0.35);
            X = D;
            break;
        }
        if (preBlend) PullTowards(X, Yr, kPreBlend, n);
        m_pSharpeningTools->ApplyBlurKernel(X, X);
        RestoreBorder(X, Yr);
        PullTowards(X, Yr, kBlend, n);
    }

    for (int r = 0; r < H; ++r) {
        const int k = r * W;
        UnitsToBytes(X + k, rowY, W);
        UnitsToBytes(Ur + k, rowU, W);
        UnitsToBytes(Vr + k, rowV, W);
        CxImage::YUVtoRGBRow(rowY, rowU, rowV, target->GetBits(r), W);
    }

    const auto end = std::chrono::steady_clock::now();
    const double ms = std::chrono::duration<double, std::milli>(end - start).count();
    std::printf("time cost: %f\n", ms / 1000.0);
    std::fflush(stdout);
    return 0;
}
