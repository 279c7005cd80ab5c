// The deconvolution that the frame driver runs many times per frame works in
// fused passes over the transform buffers and keeps its working planes from
// one call to the next. Its results must be bit for bit those of the plain
// steps: differences, shrinkage, one transform per plane, element-wise
// products and sums, the division, the norms. The plain steps are written out
// here from the engine's own functions and compared on several shapes,
// weights and parameter sets, over repeated calls and a second set-up; so are
// the re-blur and the unsharp mask of the sharpening tools.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/deconv/VideoSRDeconvolutionEngine.h"
#include "engine/fft/FFTProcessor.h"
#include "engine/math/ImageMath.h"
#include "engine/sharpen/SharpeningTools.h"
#include "platform/mathkit/mathkit.h"
#include "tests/engine/test_math_helpers.h"

namespace {

typedef std::vector<double> Plane;
typedef std::vector<double> Spectrum;  // interleaved

using testref::RandomPlane;
using testref::Shrink;

ComplexValue* C(Spectrum& s) { return reinterpret_cast<ComplexValue*>(s.data()); }

// The deconvolution as separate steps, on the spectra the engine prepared.
Plane PlainDeconvolve(const CImageDeconvolutionEngine& e, const double* observed, double lambda) {
    const unsigned W = e.m_nWidth, H = e.m_nHeight;
    const size_t n = (size_t)W * H;
    CFFTProcessor* fwd = CreateFFTProcessor(W, H, FFT_C2C_FORWARD, 1);
    CFFTProcessor* bwd = CreateFFTProcessor(W, H, FFT_C2C_BACKWARD, 1);
    auto forward = [&](const double* plane, Spectrum& out) {
        fwd->SetRealInput(plane, 0);
        fwd->Execute();
        fwd->GetComplexOutput(C(out), 0);
    };

    const double weight = lambda > 1e-12 ? lambda : 1e-12;
    const double mu = 0.05 / weight;
    const double limit = 100.0 * mu <= e.m_dBetaMax ? 100.0 * mu : e.m_dBetaMax;
    double beta = e.m_dBetaStart;
    const int inner = e.m_nMaxIter / 2;

    Spectrum B(2 * n), KB(2 * n);
    forward(observed, B);
    ComplexMultiply(e.m_pConjK, C(B), C(KB), W, H, 0);

    Plane x(observed, observed + n), previous(n), gx(n), gy(n), wx(n), wy(n), scaled(n), den(n);
    Spectrum Wx(2 * n), Wy(2 * n), Px(2 * n), Py(2 * n), S(2 * n), X(2 * n);
    while (beta <= limit) {
        const double c = beta / mu;
        for (size_t i = 0; i < n; ++i) scaled[i] = c * e.m_pGradientPower[i];
        vdAdd((int)n, scaled.data(), e.m_pKernelPower, den.data());
        const double ratio = limit / beta;
        const double tolerance = ratio * ratio * e.m_dTolerance;
        const double t = 1.0 / beta;
        for (int it = 0; it < inner; ++it) {
            ForwardDiffX(x.data(), gx.data(), W, H);
            ForwardDiffY(x.data(), gy.data(), W, H);
            for (size_t i = 0; i < n; ++i) {
                wx[i] = Shrink(gx[i], t);
                wy[i] = Shrink(gy[i], t);
            }
            previous = x;
            forward(wx.data(), Wx);
            forward(wy.data(), Wy);
            ComplexMultiply(C(Wx), e.m_pConjDx, C(Px), W, H, 0);
            ComplexMultiply(C(Wy), e.m_pConjDy, C(Py), W, H, 0);
            ComplexAdd(C(Px), C(Py), C(S), W, H, 0);
            for (size_t i = 0; i < n; ++i) {
                X[2 * i] = (c * S[2 * i] + KB[2 * i]) / den[i];
                X[2 * i + 1] = (c * S[2 * i + 1] + KB[2 * i + 1]) / den[i];
            }
            bwd->SetComplexInput(C(X), 0);
            bwd->Execute();
            bwd->GetRealOutput(x.data(), 0);
            if (NormOfDifference(x.data(), previous.data(), W * H) / VectorNorm(x.data(), W * H) < tolerance) break;
        }
        beta *= e.m_dBetaRate;
    }
    delete fwd;
    delete bwd;
    return x;
}

int BitDifferences(const double* a, const double* b, size_t n) {
    int d = 0;
    for (size_t i = 0; i < n; ++i) d += std::memcmp(&a[i], &b[i], sizeof(double)) != 0;
    return d;
}

// The inner iterations read the difference filters' spectra as one row and
// one column when the transforms gave them exactly separable, and as whole
// planes otherwise; which one a set-up gets depends on the plan FFTW's
// measuring planner picked. The test picks the path itself.
enum GradientPath { kWholePlanes, kRowAndColumn };

void UseGradientPath(CImageDeconvolutionEngine& e, GradientPath path) {
    if (path == kWholePlanes) {
        fftw_free(e.m_pConjDxRow);
        fftw_free(e.m_pConjDyColumn);
        e.m_pConjDxRow = nullptr;
        e.m_pConjDyColumn = nullptr;
        return;
    }
    // Exactly separable spectra: every row of conj(Dx^) the first row, every
    // column of conj(Dy^) the first column, the power summed from them.
    const size_t W = e.m_nWidth, H = e.m_nHeight;
    for (size_t y = 0; y < H; ++y)
        for (size_t x = 0; x < W; ++x) {
            ComplexValue& dx = e.m_pConjDx[y * W + x];
            ComplexValue& dy = e.m_pConjDy[y * W + x];
            dx[0] = e.m_pConjDx[x][0];
            dx[1] = e.m_pConjDx[x][1];
            dy[0] = e.m_pConjDy[y * W][0];
            dy[1] = e.m_pConjDy[y * W][1];
            SumOfSquaredMagnitudes(&dx, &dy, &e.m_pGradientPower[y * W + x]);
        }
    e.FindSeparableGradients();
    ASSERT_NE(e.m_pConjDxRow, nullptr) << W << " x " << H;
    ASSERT_NE(e.m_pConjDyColumn, nullptr) << W << " x " << H;
}

}  // namespace

TEST(DriverFastPath, DeconvolutionMatchesThePlainStepsBitForBit) {
    struct Case {
        int W, H, kernel;
        double sigma, lambda;
        bool video;
    } cases[] = {
        {36, 36, 12, 1.0, 0.00002, true},  // the driver's call at x2
        {48, 44, 15, 1.5, 0.00002, true},  // speed-first kernel
        {24, 18, 3, 0.5, 0.0, true},       // smallest weight: full inner iterations
        {15, 11, 5, 0.8, 0.001, true},     // odd sizes
        {20, 16, 7, 1.0, 0.00002, false},  // still-image parameters: eighteen betas
    };
    for (const Case& c : cases)
        for (GradientPath path : {kWholePlanes, kRowAndColumn}) {
            SCOPED_TRACE(testing::Message() << c.W << " x " << c.H << " lambda " << c.lambda
                                            << (path == kWholePlanes ? ", whole planes" : ", row and column"));
            const size_t n = (size_t)c.W * c.H;
            CImageDeconvolutionEngine* e =
                c.video ? new CVideoSRDeconvolutionEngine() : new CImageDeconvolutionEngine();
            e->Setup(nullptr, c.W, c.H, 0);
            UseGradientPath(*e, path);
            double* kernel = CreateGaussianKernel(c.kernel, c.kernel, c.sigma);
            e->SetKernel(kernel, c.kernel, c.kernel);
            std::free(kernel);
            // Several planes in a row: nothing of one call may reach the next.
            for (unsigned seed = 1; seed <= 3; ++seed) {
                Plane observed = RandomPlane(n, seed * 31 + c.W);
                e->SetBlurredImage(observed.data());
                e->Deconvolve(c.lambda);
                const Plane expected = PlainDeconvolve(*e, observed.data(), c.lambda);
                EXPECT_EQ(BitDifferences(e->m_pResult, expected.data(), n), 0) << "plane " << seed;
            }
            delete e;
        }
}

// The data term the engine keeps for an observed plane is conj(K^) B^, and
// B^ itself is kept for a later kernel.
TEST(DriverFastPath, ObservedSpectrumAndDataTermMatchThePlainSteps) {
    const int W = 30, H = 22;
    const size_t n = (size_t)W * H;
    CVideoSRDeconvolutionEngine e;
    e.Setup(nullptr, W, H, 0);
    double* kernel = CreateGaussianKernel(12, 12, 1.0);
    e.SetKernel(kernel, 12, 12);
    std::free(kernel);
    Plane observed = RandomPlane(n, 5);
    e.SetBlurredImage(observed.data());

    CFFTProcessor* fwd = CreateFFTProcessor(W, H, FFT_C2C_FORWARD, 1);
    Spectrum B(2 * n), KB(2 * n);
    fwd->SetRealInput(observed.data(), 0);
    fwd->Execute();
    fwd->GetComplexOutput(C(B), 0);
    ComplexMultiply(e.m_pConjK, C(B), C(KB), W, H, 0);
    delete fwd;
    EXPECT_EQ(BitDifferences(&e.m_pBlurredSpectrum[0][0], B.data(), 2 * n), 0);
    EXPECT_EQ(BitDifferences(&e.m_pConjKB[0][0], KB.data(), 2 * n), 0);
}

// A second set-up of another size takes working planes of the new size.
TEST(DriverFastPath, SecondSetUpResizesTheWorkingPlanes) {
    CVideoSRDeconvolutionEngine e;
    double* kernel = CreateGaussianKernel(12, 12, 1.0);
    for (int size : {40, 64, 36}) {
        const size_t n = (size_t)size * size;
        e.Setup(nullptr, size, size, 0);
        e.SetKernel(kernel, 12, 12);
        Plane observed = RandomPlane(n, size);
        e.SetBlurredImage(observed.data());
        e.Deconvolve(0.00002);
        const Plane expected = PlainDeconvolve(e, observed.data(), 0.00002);
        EXPECT_EQ(BitDifferences(e.m_pResult, expected.data(), n), 0) << size;
    }
    std::free(kernel);
}

namespace {

// The filters of the sharpening tools as separate steps: forward transform,
// half-spectrum product, backward transform.
struct PlainFilters {
    int W, H;
    CFFTProcessor* fwd;
    CFFTProcessor* bwd;
    Spectrum gaussian, blur;

    PlainFilters(int w, int h, int s, const double* kernel, int e)
        : W(w), H(h), gaussian(2 * (size_t)w * h), blur(2 * (size_t)w * h) {
        fwd = CreateFFTProcessor(W, H, FFT_R2C, 1);
        bwd = CreateFFTProcessor(W, H, FFT_C2R, 1);
        double* g = CreatePaddedGaussian(s + 4, s + 4, s / 6.0, W, H);
        FFTShift(g, g, W, H, 0);
        Forward(g, gaussian);
        fftw_free(g);
        double* k = PadToSize(kernel, e, e, W, H, 0);
        FFTShift(k, k, W, H, 0);
        Forward(k, blur);
        fftw_free(k);
    }
    ~PlainFilters() {
        delete fwd;
        delete bwd;
    }
    void Forward(const double* plane, Spectrum& out) {
        fwd->SetRealInput(plane, 0);
        fwd->Execute();
        fwd->GetComplexOutput(C(out), 0);
    }
    Plane Filter(const Plane& source, Spectrum& spectrum) {
        Spectrum work(2 * (size_t)W * H);
        fwd->SetRealInput(source.data(), 0);
        fwd->Execute();
        fwd->GetComplexOutput(C(work), 1);
        ComplexMultiply(C(work), C(spectrum), C(work), W, H, 1);
        bwd->SetComplexInput(C(work), 1);
        bwd->Execute();
        Plane out(source.size());
        bwd->GetRealOutput(out.data(), 0);
        return out;
    }
    Plane Sharpen(const Plane& source, double amount) {
        Plane blurred = Filter(source, gaussian), out(source.size());
        const int n = (int)source.size();
        vdSub(n, source.data(), blurred.data(), blurred.data());
        cblas_dscal(n, amount, blurred.data(), 1);
        vdAdd(n, source.data(), blurred.data(), out.data());
        return out;
    }
};

}  // namespace

// The re-blur and the unsharp mask, in place and out of place, give the
// plain steps' planes bit for bit.
TEST(DriverFastPath, SharpeningFiltersMatchThePlainStepsBitForBit) {
    struct Case {
        int W, H, s, e;
        double sigma;
    } cases[] = {{36, 36, 31, 12, 1.0}, {52, 48, 41, 15, 1.5}, {45, 47, 41, 12, 1.0}};
    for (const Case& c : cases) {
        const size_t n = (size_t)c.W * c.H;
        double* kernel = CreateGaussianKernel(c.e, c.e, c.sigma);
        CImageSharpeningTools tools;
        SharpeningParams params = {c.W, c.H, c.s};
        tools.Init(&params);
        tools.SetBlurKernel(kernel, c.e, c.e);
        PlainFilters plain(c.W, c.H, c.s, kernel, c.e);
        std::free(kernel);

        const Plane source = RandomPlane(n, c.W + c.H);
        const Plane blurred = plain.Filter(source, plain.blur);
        const Plane sharpened = plain.Sharpen(source, 0.35);
        Plane out(n), inPlace = source;
        tools.ApplyBlurKernel(source.data(), out.data());
        EXPECT_EQ(BitDifferences(out.data(), blurred.data(), n), 0) << c.W << " x " << c.H;
        tools.ApplyBlurKernel(inPlace.data(), inPlace.data());
        EXPECT_EQ(BitDifferences(inPlace.data(), blurred.data(), n), 0) << c.W << " x " << c.H;
        tools.Sharpen(source.data(), out.data(), 0.35);
        EXPECT_EQ(BitDifferences(out.data(), sharpened.data(), n), 0) << c.W << " x " << c.H;
        inPlace = source;
        tools.Sharpen(inPlace.data(), inPlace.data(), 0.35);
        EXPECT_EQ(BitDifferences(inPlace.data(), sharpened.data(), n), 0) << c.W << " x " << c.H;
    }
}
