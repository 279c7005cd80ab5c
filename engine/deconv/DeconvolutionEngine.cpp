#include "engine/deconv/DeconvolutionEngine.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fftw3.h>

#include "engine/math/ImageMath.h"
#include "engine/math/Release.h"
#include "platform/mathkit/mathkit.h"

namespace {

double* AllocPlane(size_t n) { return static_cast<double*>(std::malloc(n * sizeof(double))); }

double* FftwPlane(size_t n, bool zero)
{
    double* p = static_cast<double*>(fftw_malloc(n * sizeof(double)));
    if (zero && n != 0)
        std::memset(p, 0, n * sizeof(double));
    return p;
}

ComplexValue* FftwSpectrum(size_t n, bool zero)
{
    ComplexValue* p = static_cast<ComplexValue*>(fftw_malloc(n * sizeof(ComplexValue)));
    if (zero && n != 0)
        std::memset(p, 0, n * sizeof(ComplexValue));
    return p;
}

// Soft shrinkage of one gradient: sign(g) * max(|g| - t, 0), the sign of 0
// taken as +1.
inline double Shrink(double g, double t)
{
    double magnitude = std::fabs(g) - t;
    magnitude = magnitude > 0.0 ? magnitude : 0.0;
    return g < 0.0 ? -magnitude : magnitude;
}

// The passes below carry the element work of every inner iteration. They are
// built for the widest vector unit the processor has; each vector lane does
// exactly the scalar arithmetic, with every product and sum rounded on its
// own (no fused multiply-add), so the results do not depend on the unit.
#pragma GCC diagnostic ignored "-Wpsabi"  // vectors pass between inlined helpers only
#define ENGINE_HOT_PASS \
    __attribute__((target_clones("avx512f", "avx2", "default"), optimize("fp-contract=off")))

// Helpers that take or return vectors are always inlined, so that no vector
// crosses a call between code built for different vector units.
#define ENGINE_VEC_INLINE inline __attribute__((always_inline))

typedef double Vec8 __attribute__((vector_size(64)));
typedef double Vec4 __attribute__((vector_size(32)));

ENGINE_VEC_INLINE Vec8 Load8(const double* p)
{
    Vec8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
ENGINE_VEC_INLINE Vec4 Load4(const double* p)
{
    Vec4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
ENGINE_VEC_INLINE void Store8(double* p, Vec8 v) { std::memcpy(p, &v, sizeof v); }
ENGINE_VEC_INLINE void Store4(double* p, Vec4 v) { std::memcpy(p, &v, sizeof v); }

// Shrink, lane by lane: |g| - t clamped at 0, negated where g < 0.
ENGINE_VEC_INLINE Vec8 Shrink8(Vec8 g, double t)
{
    const Vec8 zero = {};
    const Vec8 magnitude = (g < zero ? -g : g) - t;
    const Vec8 clamped = magnitude > zero ? magnitude : zero;
    return g < zero ? -clamped : clamped;
}

// Eight reals into eight complex elements with imaginary parts 0.
ENGINE_VEC_INLINE void StoreAsComplex(ComplexValue* out, Vec8 v)
{
    const Vec8 zero = {};
    Store8(&out[0][0], __builtin_shufflevector(v, zero, 0, 8, 1, 9, 2, 10, 3, 11));
    Store8(&out[4][0], __builtin_shufflevector(v, zero, 4, 12, 5, 13, 6, 14, 7, 15));
}

// Four complex products a * b, formed as ComplexMultiply forms them:
// re = a.re b.re - a.im b.im, im = a.im b.re + a.re b.im.
ENGINE_VEC_INLINE Vec8 ComplexMultiply4(Vec8 a, Vec8 b)
{
    const Vec8 swapped = __builtin_shufflevector(a, a, 1, 0, 3, 2, 5, 4, 7, 6);
    const Vec8 bRe = __builtin_shufflevector(b, b, 0, 0, 2, 2, 4, 4, 6, 6);
    const Vec8 bIm = __builtin_shufflevector(b, b, 1, 1, 3, 3, 5, 5, 7, 7);
    const Vec8 sign = {-1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0};
    return a * bRe + sign * (swapped * bIm);
}

// input[i] = (plane[i], 0), as SetRealInput of a complex transform loads it.
ENGINE_HOT_PASS void LoadRealPlane(const double* plane, ComplexValue* input, size_t n)
{
    size_t i = 0;
    for (; i + 8 <= n; i += 8)
        StoreAsComplex(input + i, Load8(plane + i));
    for (; i < n; ++i) {
        input[i][0] = plane[i];
        input[i][1] = 0.0;
    }
}

// input = (shrink(x(c + 1, r) - x(c, r)), 0), the difference 0 in the last
// column: ForwardDiffX and the shrinkage, loaded as SetRealInput loads.
ENGINE_HOT_PASS void LoadShrunkDiffX(const double* x, ComplexValue* input, unsigned W,
                                     unsigned H, double t)
{
    for (unsigned r = 0; r < H; ++r) {
        const double* row = x + static_cast<size_t>(r) * W;
        ComplexValue* in = input + static_cast<size_t>(r) * W;
        unsigned c = 0;
        for (; c + 8 < W; c += 8)
            StoreAsComplex(in + c, Shrink8(Load8(row + c + 1) - Load8(row + c), t));
        for (; c + 1 < W; ++c) {
            in[c][0] = Shrink(row[c + 1] - row[c], t);
            in[c][1] = 0.0;
        }
        in[W - 1][0] = Shrink(0.0, t);
        in[W - 1][1] = 0.0;
    }
}

// input = (shrink(x(c, r + 1) - x(c, r)), 0), the difference 0 in the last
// row: ForwardDiffY and the shrinkage.
ENGINE_HOT_PASS void LoadShrunkDiffY(const double* x, ComplexValue* input, unsigned W,
                                     unsigned H, double t)
{
    const size_t inner = static_cast<size_t>(W) * (H - 1);
    size_t i = 0;
    for (; i + 8 <= inner; i += 8)
        StoreAsComplex(input + i, Shrink8(Load8(x + i + W) - Load8(x + i), t));
    for (; i < inner; ++i) {
        input[i][0] = Shrink(x[i + W] - x[i], t);
        input[i][1] = 0.0;
    }
    for (i = inner; i < inner + W; ++i) {
        input[i][0] = Shrink(0.0, t);
        input[i][1] = 0.0;
    }
}

// kept = spectrum; product = factor * spectrum, as ComplexMultiply forms it.
ENGINE_HOT_PASS void KeepSpectrumAndProduct(const ComplexValue* spectrum,
                                            const ComplexValue* factor, ComplexValue* kept,
                                            ComplexValue* product, size_t n)
{
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const Vec8 b = Load8(&spectrum[k][0]);
        Store8(&kept[k][0], b);
        Store8(&product[k][0], ComplexMultiply4(Load8(&factor[k][0]), b));
    }
    for (; k < n; ++k) {
        const double bre = spectrum[k][0];
        const double bim = spectrum[k][1];
        kept[k][0] = bre;
        kept[k][1] = bim;
        product[k][0] = factor[k][0] * bre - factor[k][1] * bim;
        product[k][1] = factor[k][1] * bre + factor[k][0] * bim;
    }
}

// The x step of one inner iteration, element by element:
// out = (c * (Wx^ conj(Dx^) + Wy^ conj(Dy^)) + conj(K^) B^)
//       / (c * (|Dx^|^2 + |Dy^|^2) + |K^|^2),
// the products as ComplexMultiply, the sum as ComplexAdd, the denominator
// as the scaled gradient power plus the kernel power (vdAdd).
ENGINE_HOT_PASS void SolveSpectrum(const ComplexValue* wx, const ComplexValue* conjDx,
                                   const ComplexValue* wy, const ComplexValue* conjDy,
                                   const ComplexValue* conjKB, const double* gradientPower,
                                   const double* kernelPower, double c, ComplexValue* out,
                                   size_t n)
{
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const Vec8 px = ComplexMultiply4(Load8(&wx[k][0]), Load8(&conjDx[k][0]));
        const Vec8 py = ComplexMultiply4(Load8(&wy[k][0]), Load8(&conjDy[k][0]));
        const Vec8 sum = px + py;
        const Vec4 denominator = c * Load4(gradientPower + k) + Load4(kernelPower + k);
        const Vec8 pairs =
            __builtin_shufflevector(denominator, denominator, 0, 0, 1, 1, 2, 2, 3, 3);
        Store8(&out[k][0], (c * sum + Load8(&conjKB[k][0])) / pairs);
    }
    for (; k < n; ++k) {
        const double xre = wx[k][0] * conjDx[k][0] - wx[k][1] * conjDx[k][1];
        const double xim = wx[k][1] * conjDx[k][0] + wx[k][0] * conjDx[k][1];
        const double yre = wy[k][0] * conjDy[k][0] - wy[k][1] * conjDy[k][1];
        const double yim = wy[k][1] * conjDy[k][0] + wy[k][0] * conjDy[k][1];
        const double sre = xre + yre;
        const double sim = xim + yim;
        const double scaled = c * gradientPower[k];
        const double denominator = scaled + kernelPower[k];
        out[k][0] = (c * sre + conjKB[k][0]) / denominator;
        out[k][1] = (c * sim + conjKB[k][1]) / denominator;
    }
}

// SolveSpectrum for gradient spectra that vary along one direction each:
// conj(Dx^) is one row, conj(Dy^) one column, and the gradient power is
// formed from them as SumOfSquaredMagnitudes forms it.
ENGINE_HOT_PASS void SolveSpectrumSeparable(const ComplexValue* wx, const ComplexValue* conjDxRow,
                                            const ComplexValue* wy,
                                            const ComplexValue* conjDyColumn,
                                            const ComplexValue* conjKB, const double* kernelPower,
                                            double c, ComplexValue* out, unsigned W, unsigned H)
{
    for (unsigned y = 0; y < H; ++y) {
        const size_t row = static_cast<size_t>(y) * W;
        const double dyRe = conjDyColumn[y][0];
        const double dyIm = conjDyColumn[y][1];
        const double powerY = dyRe * dyRe + dyIm * dyIm;
        const Vec8 dy = {dyRe, dyIm, dyRe, dyIm, dyRe, dyIm, dyRe, dyIm};
        unsigned x = 0;
        for (; x + 4 <= W; x += 4) {
            const size_t k = row + x;
            const Vec8 dx = Load8(&conjDxRow[x][0]);
            const Vec8 px = ComplexMultiply4(Load8(&wx[k][0]), dx);
            const Vec8 py = ComplexMultiply4(Load8(&wy[k][0]), dy);
            const Vec8 sum = px + py;
            const Vec4 dxRe = __builtin_shufflevector(dx, dx, 0, 2, 4, 6);
            const Vec4 dxIm = __builtin_shufflevector(dx, dx, 1, 3, 5, 7);
            const Vec4 power = (dxRe * dxRe + dxIm * dxIm) + powerY;
            const Vec4 denominator = c * power + Load4(kernelPower + k);
            const Vec8 pairs =
                __builtin_shufflevector(denominator, denominator, 0, 0, 1, 1, 2, 2, 3, 3);
            Store8(&out[k][0], (c * sum + Load8(&conjKB[k][0])) / pairs);
        }
        for (; x < W; ++x) {
            const size_t k = row + x;
            const double* dx = conjDxRow[x];
            const double xre = wx[k][0] * dx[0] - wx[k][1] * dx[1];
            const double xim = wx[k][1] * dx[0] + wx[k][0] * dx[1];
            const double yre = wy[k][0] * dyRe - wy[k][1] * dyIm;
            const double yim = wy[k][1] * dyRe + wy[k][0] * dyIm;
            const double sre = xre + yre;
            const double sim = xim + yim;
            const double power = (dx[0] * dx[0] + dx[1] * dx[1]) + powerY;
            const double scaled = c * power;
            const double denominator = scaled + kernelPower[k];
            out[k][0] = (c * sre + conjKB[k][0]) / denominator;
            out[k][1] = (c * sim + conjKB[k][1]) / denominator;
        }
    }
}

// next = real parts of the backward transform divided by divisor (as the
// backward object's Execute divides); returns in change and norm the sums of
// (next - x)^2 and next^2, each taken in index order (NormOfDifference,
// VectorNorm, before their square roots).
ENGINE_HOT_PASS void TakeEstimate(const ComplexValue* transformed, double divisor,
                                  const double* x, double* next, size_t n, double* change,
                                  double* norm)
{
    double sumChange = 0.0;
    double sumNorm = 0.0;
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const Vec8 t = Load8(&transformed[k][0]);
        const Vec4 v = __builtin_shufflevector(t, t, 0, 2, 4, 6) / divisor;
        Store4(next + k, v);
        const Vec4 d = v - Load4(x + k);
        const Vec4 dd = d * d;
        const Vec4 vv = v * v;
        for (int j = 0; j < 4; ++j) {
            sumChange += dd[j];
            sumNorm += vv[j];
        }
    }
    for (; k < n; ++k) {
        const double v = transformed[k][0] / divisor;
        next[k] = v;
        const double d = v - x[k];
        sumChange += d * d;
        sumNorm += v * v;
    }
    *change = sumChange;
    *norm = sumNorm;
}

}  // namespace

void SumOfSquaredMagnitudes(const ComplexValue* a, const ComplexValue* b, double* value)
{
    *value = ((*a)[0] * (*a)[0] + (*a)[1] * (*a)[1]) + ((*b)[0] * (*b)[0] + (*b)[1] * (*b)[1]);
}

CImageDeconvolutionEngine::CImageDeconvolutionEngine()
    : m_pForwardFFT(nullptr),
      m_pBackwardFFT(nullptr),
      m_pBlurred(nullptr),
      m_pResult(nullptr),
      m_nWidth(0),
      m_nHeight(0),
      m_nReserved(0),
      m_dTolerance(0.0),
      m_nMaxIter(0),
      m_dBetaLimit(0.0),
      m_dBetaMax(0.0),
      m_dBetaStart(0.0),
      m_dBetaRate(0.0),
      m_pConjDx(nullptr),
      m_pConjDy(nullptr),
      m_pConjKB(nullptr),
      m_pConjK(nullptr),
      m_pBlurredSpectrum(nullptr),
      m_pKernelPower(nullptr),
      m_pGradientPower(nullptr),
      m_pKernel(nullptr),
      m_nKernelWidth(0),
      m_nKernelHeight(0),
      m_pConjDxRow(nullptr),
      m_pConjDyColumn(nullptr),
      m_pWorkPlaneA(nullptr),
      m_pWorkPlaneB(nullptr),
      m_pWorkSpectrum(nullptr),
      m_bKernelSpectra(false)
{
}

CImageDeconvolutionEngine::~CImageDeconvolutionEngine()
{
    ReleaseSetup();
    FreeAndClear(m_pKernel);
}

void CImageDeconvolutionEngine::ReleaseWorkPlanes()
{
    FftwFreeAndClear(m_pConjDxRow);
    FftwFreeAndClear(m_pConjDyColumn);
    FreeAndClear(m_pWorkPlaneA);
    FreeAndClear(m_pWorkPlaneB);
    FftwFreeAndClear(m_pWorkSpectrum);
}

void CImageDeconvolutionEngine::ReleaseSetup()
{
    ReleaseWorkPlanes();
    FreeAndClear(m_pResult);
    DeleteAndClear(m_pForwardFFT);
    DeleteAndClear(m_pBackwardFFT);
    FftwFreeAndClear(m_pConjDx);
    FftwFreeAndClear(m_pConjDy);
    FftwFreeAndClear(m_pConjKB);
    FftwFreeAndClear(m_pConjK);
    FftwFreeAndClear(m_pBlurredSpectrum);
    FftwFreeAndClear(m_pKernelPower);
    FftwFreeAndClear(m_pGradientPower);
}

void CImageDeconvolutionEngine::ForwardTransform(const double* plane, ComplexValue* spectrum)
{
    m_pForwardFFT->SetRealInput(plane, 0);
    m_pForwardFFT->Execute();
    m_pForwardFFT->GetComplexOutput(spectrum, 0);
}

void CImageDeconvolutionEngine::BackwardTransform(const ComplexValue* spectrum, double* plane)
{
    m_pBackwardFFT->SetComplexInput(spectrum, 0);
    m_pBackwardFFT->Execute();
    m_pBackwardFFT->GetRealOutput(plane, 0);
}

int CImageDeconvolutionEngine::Setup(double* observed, int width, int height, int reserved)
{
    ReleaseSetup();
    // The kernel spectra are made anew (zero) below; the kernel copy alone
    // cannot stand for them.
    m_bKernelSpectra = false;

    m_pBlurred = observed;
    m_nWidth = width;
    m_nHeight = height;
    m_nReserved = reserved;

    m_pResult = AllocPlane(static_cast<size_t>(width) * height);
    m_pForwardFFT = CreateFFTProcessor(width, height, FFT_C2C_FORWARD, 1);
    m_pBackwardFFT = CreateFFTProcessor(width, height, FFT_C2C_BACKWARD, 1);

    InitParameters();
    PrepareGradientSpectra();
    return 0;
}

void CImageDeconvolutionEngine::PrepareGradientSpectra()
{
    const unsigned W = static_cast<unsigned>(m_nWidth);
    const unsigned H = static_cast<unsigned>(m_nHeight);
    const size_t n = static_cast<size_t>(W) * H;

    // Centred, the filters are the circular forward differences
    // x[i+1] - x[i]. Returns a filter's spectrum and sets conjugate to its
    // conjugate.
    auto spectrumOf = [&](double* filter, ComplexValue*& conjugate) {
        ComplexValue* spectrum = FftwSpectrum(n, false);
        m_pForwardFFT->TransformCentredKernel(filter, spectrum);
        conjugate = FftwSpectrum(n, false);
        ComplexConjugate(spectrum, conjugate, W, H, 0);
        return spectrum;
    };
    double* filterX = CreatePaddedDiffKernelX(W, H);
    ComplexValue* spectrumX = spectrumOf(filterX, m_pConjDx);
    double* filterY = CreatePaddedDiffKernelY(W, H);
    ComplexValue* spectrumY = spectrumOf(filterY, m_pConjDy);

    m_pGradientPower = FftwPlane(n, false);
    ForEachComplexPairToReal(spectrumX, spectrumY, m_pGradientPower, SumOfSquaredMagnitudes, W, H,
                             0);

    // Zeroed so that nothing undefined is read before the observed plane and
    // the kernel are given.
    m_pBlurredSpectrum = FftwSpectrum(n, true);
    if (m_pBlurred != nullptr)
        ForwardTransform(m_pBlurred, m_pBlurredSpectrum);

    fftw_free(spectrumX);
    fftw_free(spectrumY);
    fftw_free(filterX);
    fftw_free(filterY);

    m_pConjKB = FftwSpectrum(n, true);
    m_pKernelPower = FftwPlane(n, true);
    m_pConjK = FftwSpectrum(n, true);

    FindSeparableGradients();
}

// The horizontal difference filter's spectrum varies along a row only and
// the vertical one's down a column only. When the transforms gave exactly
// that (every row of conj(Dx^) equal to the first, every column of conj(Dy^)
// equal to the first, bit for bit, and the gradient power equal to their
// magnitudes summed as SumOfSquaredMagnitudes sums them), the inner
// iterations read one row and one column instead of three whole planes.
void CImageDeconvolutionEngine::FindSeparableGradients()
{
    FftwFreeAndClear(m_pConjDxRow);
    FftwFreeAndClear(m_pConjDyColumn);
    const size_t W = static_cast<size_t>(m_nWidth);
    const size_t H = static_cast<size_t>(m_nHeight);
    auto same = [](const double* a, const double* b) { return std::memcmp(a, b, sizeof(double)) == 0; };
    for (size_t y = 0; y < H; ++y)
        for (size_t x = 0; x < W; ++x) {
            const ComplexValue& dx = m_pConjDx[y * W + x];
            const ComplexValue& dy = m_pConjDy[y * W + x];
            const ComplexValue& dxRow = m_pConjDx[x];
            const ComplexValue& dyColumn = m_pConjDy[y * W];
            if (!same(&dx[0], &dxRow[0]) || !same(&dx[1], &dxRow[1]) || !same(&dy[0], &dyColumn[0]) ||
                !same(&dy[1], &dyColumn[1]))
                return;
            double power;
            SumOfSquaredMagnitudes(&dx, &dy, &power);
            if (!same(&power, &m_pGradientPower[y * W + x]))
                return;
        }
    m_pConjDxRow = FftwSpectrum(W, false);
    m_pConjDyColumn = FftwSpectrum(H, false);
    for (size_t x = 0; x < W; ++x) {
        m_pConjDxRow[x][0] = m_pConjDx[x][0];
        m_pConjDxRow[x][1] = m_pConjDx[x][1];
    }
    for (size_t y = 0; y < H; ++y) {
        m_pConjDyColumn[y][0] = m_pConjDy[y * W][0];
        m_pConjDyColumn[y][1] = m_pConjDy[y * W][1];
    }
}

int CImageDeconvolutionEngine::SetKernel(const double* kernel, int kernelWidth, int kernelHeight)
{
    // A kernel that cannot be placed in the plane is not taken; the previous
    // one stays.
    if (m_pForwardFFT == nullptr || kernel == nullptr || kernelWidth <= 0 || kernelHeight <= 0 ||
        kernelWidth > m_nWidth || kernelHeight > m_nHeight)
        return 0;

    const unsigned W = static_cast<unsigned>(m_nWidth);
    const unsigned H = static_cast<unsigned>(m_nHeight);
    const size_t kernelCount = static_cast<size_t>(kernelWidth) * kernelHeight;

    std::free(m_pKernel);
    m_pKernel = AllocPlane(kernelCount);
    std::memcpy(m_pKernel, kernel, kernelCount * sizeof(double));
    m_nKernelWidth = kernelWidth;
    m_nKernelHeight = kernelHeight;

    // K^ goes straight into m_pConjK: its power first, then it is conjugated
    // in place. (A kernel of the plane's size is zero-extended by nothing.)
    double* extended = PadToSize(kernel, kernelWidth, kernelHeight, W, H, 0);
    m_pForwardFFT->TransformCentredKernel(extended, m_pConjK);
    fftw_free(extended);
    ForEachComplexToReal(m_pConjK, m_pKernelPower, SquaredMagnitude, W, H, 0);
    ComplexConjugate(m_pConjK, m_pConjK, W, H, 0);
    ComplexMultiply(m_pConjK, m_pBlurredSpectrum, m_pConjKB, W, H, 0);
    m_bKernelSpectra = true;
    return 0;
}

int CImageDeconvolutionEngine::SetBlurredImage(double* observed)
{
    m_pBlurred = observed;
    if (observed == nullptr || m_pForwardFFT == nullptr)
        return 0;
    const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
    // B^ = the forward transform of the plane, and conj(K^) * B^, in one pass
    // over the transform's output (the products as ComplexMultiply forms them).
    LoadRealPlane(observed, static_cast<ComplexValue*>(m_pForwardFFT->GetInputBuffer()), n);
    m_pForwardFFT->Execute();
    const ComplexValue* spectrum =
        static_cast<const ComplexValue*>(m_pForwardFFT->GetOutputBuffer());
    KeepSpectrumAndProduct(spectrum, m_pConjK, m_pBlurredSpectrum, m_pConjKB, n);
    return 0;
}

// The inner iterations run as few passes over memory as the arithmetic
// allows, each element computed exactly as the plain steps compute it
// (ForwardDiffX/Y, shrinkage, the transforms, ComplexMultiply, ComplexAdd,
// the division by the denominator, NormOfDifference and VectorNorm):
//   1. wx from x, straight into the forward transform's input; transform;
//   2. wy likewise, transformed into the work spectrum;
//   3. one pass forms X^ into the backward transform's input;
//   4. backward transform; one pass takes the real parts divided by W * H
//      (as the backward object's Execute divides) and both norms.
// The working planes are kept from one call to the next, so that a frame
// does not fault in fresh memory.
int CImageDeconvolutionEngine::Deconvolve(double lambda)
{
    // Nothing to work on before Setup and an observed plane; without a
    // kernel there is no blur to remove (and the zero kernel spectra of a
    // set-up would divide by zero).
    if (m_pResult == nullptr || m_pBlurred == nullptr)
        return 0;
    const unsigned W = static_cast<unsigned>(m_nWidth);
    const unsigned H = static_cast<unsigned>(m_nHeight);
    const size_t n = static_cast<size_t>(W) * H;
    if (!m_bKernelSpectra) {
        std::memcpy(m_pResult, m_pBlurred, n * sizeof(double));
        return 0;
    }

    const double weight = lambda > 1e-12 ? lambda : 1e-12;
    const double mu = 0.05 / weight;
    m_dBetaLimit = 100.0 * mu <= m_dBetaMax ? 100.0 * mu : m_dBetaMax;
    double beta = m_dBetaStart;
    const int innerLimit = m_nMaxIter / 2;

    if (m_pWorkPlaneA == nullptr) {
        m_pWorkPlaneA = AllocPlane(n);
        m_pWorkPlaneB = AllocPlane(n);
        m_pWorkSpectrum = FftwSpectrum(n, false);  // a transform writes it
    }
    ComplexValue* forwardIn = static_cast<ComplexValue*>(m_pForwardFFT->GetInputBuffer());
    const ComplexValue* spectrumWx =
        static_cast<const ComplexValue*>(m_pForwardFFT->GetOutputBuffer());
    ComplexValue* spectrumWy = m_pWorkSpectrum;
    ComplexValue* backwardIn = static_cast<ComplexValue*>(m_pBackwardFFT->GetInputBuffer());
    const ComplexValue* backwardOut =
        static_cast<const ComplexValue*>(m_pBackwardFFT->GetOutputBuffer());
    const double divisor = m_pBackwardFFT->PlaneSizeDivisor();

    // The estimate starts as the observed plane, which is only read; new
    // estimates take turns in the two working planes.
    const double* x = m_pBlurred;
    double* next = m_pWorkPlaneA;

    while (beta <= m_dBetaLimit) {
        const double c = beta / mu;
        const double ratio = m_dBetaLimit / beta;
        const double tolerance = ratio * ratio * m_dTolerance;
        const double threshold = 1.0 / beta;

        for (int iteration = 0; iteration < innerLimit; ++iteration) {
            // w step: shrink each gradient direction by itself.
            LoadShrunkDiffX(x, forwardIn, W, H, threshold);
            m_pForwardFFT->Execute();
            LoadShrunkDiffY(x, forwardIn, W, H, threshold);
            fftw_execute_dft(m_pForwardFFT->Plan(), forwardIn, spectrumWy);

            // x step, exact in the Fourier domain:
            // X^ = (c * (Wx^ conj(Dx^) + Wy^ conj(Dy^)) + conj(K^) B^)
            //      / (c * (|Dx^|^2 + |Dy^|^2) + |K^|^2).
            if (m_pConjDxRow != nullptr)
                SolveSpectrumSeparable(spectrumWx, m_pConjDxRow, spectrumWy, m_pConjDyColumn,
                                       m_pConjKB, m_pKernelPower, c, backwardIn, W, H);
            else
                SolveSpectrum(spectrumWx, m_pConjDx, spectrumWy, m_pConjDy, m_pConjKB,
                              m_pGradientPower, m_pKernelPower, c, backwardIn, n);
            fftw_execute(m_pBackwardFFT->Plan());

            double change = 0.0;
            double norm = 0.0;
            TakeEstimate(backwardOut, divisor, x, next, n, &change, &norm);
            x = next;
            next = x == m_pWorkPlaneA ? m_pWorkPlaneB : m_pWorkPlaneA;

            // A quotient that is not a number (all-zero estimate) never passes.
            if (std::sqrt(change) / std::sqrt(norm) < tolerance)
                break;
        }

        const double following = beta * m_dBetaRate;
        if (!(following > beta))  // a rate that does not grow beta would never end
            break;
        beta = following;
    }

    std::memcpy(m_pResult, x, n * sizeof(double));
    return 0;
}

int CImageDeconvolutionEngine::Reserved1(int, int, int) { return 0; }
int CImageDeconvolutionEngine::Reserved2(int, int, int, int, int, int, int) { return 0; }
int CImageDeconvolutionEngine::Reserved3(int, int, int, int, int, int, int) { return 0; }
int CImageDeconvolutionEngine::Reserved4(int, int, int, int, int, int) { return 0; }
int CImageDeconvolutionEngine::Reserved5() { return 0; }
int CImageDeconvolutionEngine::Reserved6(int) { return 0; }

void CImageDeconvolutionEngine::InitParameters()
{
    m_nMaxIter = 50;
    m_dTolerance = 0.0005;
    m_dBetaMax = 1048576.0;
    m_dBetaStart = 1.0;
    m_dBetaRate = 2.0;
}
