#include "engine/deconv/DeconvolutionEngine.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fftw3.h>

#include "engine/math/ImageMath.h"
#include "platform/mathkit/mathkit.h"

namespace {

double* AllocPlane(size_t n) { return static_cast<double*>(std::malloc(n * sizeof(double))); }

ComplexValue* AllocSpectrum(size_t n)
{
    return static_cast<ComplexValue*>(std::malloc(n * sizeof(ComplexValue)));
}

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

template <typename T>
void FftwRelease(T*& p)
{
    if (p != nullptr) {
        fftw_free(p);
        p = nullptr;
    }
}

// Soft shrinkage of one gradient: sign(g) * max(|g| - t, 0), the sign of 0
// taken as +1.
inline double Shrink(double g, double t)
{
    double magnitude = std::fabs(g) - t;
    magnitude = magnitude > 0.0 ? magnitude : 0.0;
    return g < 0.0 ? -magnitude : magnitude;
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
      m_nKernelHeight(0)
{
}

CImageDeconvolutionEngine::~CImageDeconvolutionEngine()
{
    std::free(m_pResult);
    m_pResult = nullptr;
    delete m_pForwardFFT;
    m_pForwardFFT = nullptr;
    delete m_pBackwardFFT;
    m_pBackwardFFT = nullptr;
    FftwRelease(m_pConjDx);
    FftwRelease(m_pConjDy);
    FftwRelease(m_pConjKB);
    FftwRelease(m_pBlurredSpectrum);
    FftwRelease(m_pKernelPower);
    FftwRelease(m_pGradientPower);
    std::free(m_pKernel);
    m_pKernel = nullptr;
    FftwRelease(m_pConjK);
}

void CImageDeconvolutionEngine::ReleaseSetup()
{
    std::free(m_pResult);
    m_pResult = nullptr;
    delete m_pForwardFFT;
    m_pForwardFFT = nullptr;
    delete m_pBackwardFFT;
    m_pBackwardFFT = nullptr;
    FftwRelease(m_pConjDx);
    FftwRelease(m_pConjDy);
    FftwRelease(m_pConjKB);
    FftwRelease(m_pConjK);
    FftwRelease(m_pBlurredSpectrum);
    FftwRelease(m_pKernelPower);
    FftwRelease(m_pGradientPower);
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

    // Shifted, the filters are the circular forward differences x[i+1] - x[i].
    double* filterX = CreatePaddedDiffKernelX(W, H);
    FFTShift(filterX, filterX, W, H, 0);
    ComplexValue* spectrumX = FftwSpectrum(n, false);
    ForwardTransform(filterX, spectrumX);
    m_pConjDx = FftwSpectrum(n, false);
    ComplexConjugate(spectrumX, m_pConjDx, W, H, 0);

    double* filterY = CreatePaddedDiffKernelY(W, H);
    FFTShift(filterY, filterY, W, H, 0);
    ComplexValue* spectrumY = FftwSpectrum(n, false);
    ForwardTransform(filterY, spectrumY);
    m_pConjDy = FftwSpectrum(n, false);
    ComplexConjugate(spectrumY, m_pConjDy, W, H, 0);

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

    // Centre the kernel on the origin.
    const bool padded = kernelWidth < m_nWidth || kernelHeight < m_nHeight;
    double* shifted;
    if (padded) {
        shifted = PadToSize(kernel, kernelWidth, kernelHeight, W, H, 0);
    } else {
        shifted = AllocPlane(kernelCount);
        std::memcpy(shifted, kernel, kernelCount * sizeof(double));
    }
    FFTShift(shifted, shifted, W, H, 0);

    // K^ goes straight into m_pConjK: its power first, then it is conjugated
    // in place.
    ForwardTransform(shifted, m_pConjK);
    ForEachComplexToReal(m_pConjK, m_pKernelPower, SquaredMagnitude, W, H, 0);
    ComplexConjugate(m_pConjK, m_pConjK, W, H, 0);
    ComplexMultiply(m_pConjK, m_pBlurredSpectrum, m_pConjKB, W, H, 0);

    if (padded)
        fftw_free(shifted);
    else
        std::free(shifted);
    return 0;
}

int CImageDeconvolutionEngine::SetBlurredImage(double* observed)
{
    m_pBlurred = observed;
    if (observed == nullptr || m_pForwardFFT == nullptr)
        return 0;
    const unsigned W = static_cast<unsigned>(m_nWidth);
    const unsigned H = static_cast<unsigned>(m_nHeight);
    ForwardTransform(observed, m_pBlurredSpectrum);
    ComplexMultiply(m_pConjK, m_pBlurredSpectrum, m_pConjKB, W, H, 0);
    return 0;
}

int CImageDeconvolutionEngine::Deconvolve(double lambda)
{
    // Nothing to work on before Setup and an observed plane; without a
    // kernel there is no blur to remove.
    if (m_pResult == nullptr || m_pBlurred == nullptr)
        return 0;
    const unsigned W = static_cast<unsigned>(m_nWidth);
    const unsigned H = static_cast<unsigned>(m_nHeight);
    const size_t n = static_cast<size_t>(W) * H;
    if (m_pKernel == nullptr) {
        std::memcpy(m_pResult, m_pBlurred, n * sizeof(double));
        return 0;
    }
    const int count = static_cast<int>(n);

    const double weight = lambda > 1e-12 ? lambda : 1e-12;
    const double mu = 0.05 / weight;
    m_dBetaLimit = 100.0 * mu <= m_dBetaMax ? 100.0 * mu : m_dBetaMax;
    double beta = m_dBetaStart;
    const int innerLimit = m_nMaxIter / 2;

    double* denominator = AllocPlane(n);
    double* x = AllocPlane(n);
    double* previous = AllocPlane(n);
    double* gx = AllocPlane(n);
    double* gy = AllocPlane(n);
    double* wx = AllocPlane(n);
    double* wy = AllocPlane(n);
    double* scaledGradientPower = AllocPlane(n);
    ComplexValue* spectrumWx = AllocSpectrum(n);
    ComplexValue* spectrumWy = AllocSpectrum(n);
    ComplexValue* productX = AllocSpectrum(n);
    ComplexValue* productY = AllocSpectrum(n);
    ComplexValue* sum = AllocSpectrum(n);
    ComplexValue* solution = AllocSpectrum(n);

    std::memcpy(x, m_pBlurred, n * sizeof(double));

    while (beta <= m_dBetaLimit) {
        const double c = beta / mu;
        for (size_t i = 0; i < n; ++i)
            scaledGradientPower[i] = c * m_pGradientPower[i];
        vdAdd(count, scaledGradientPower, m_pKernelPower, denominator);

        const double ratio = m_dBetaLimit / beta;
        const double tolerance = ratio * ratio * m_dTolerance;
        const double threshold = 1.0 / beta;

        for (int iteration = 0; iteration < innerLimit; ++iteration) {
            // w step: shrink each gradient direction by itself.
            ForwardDiffX(x, gx, W, H);
            ForwardDiffY(x, gy, W, H);
            for (size_t i = 0; i < n; ++i) {
                wx[i] = Shrink(gx[i], threshold);
                wy[i] = Shrink(gy[i], threshold);
            }

            // x step, exact in the Fourier domain:
            // X^ = (c * (Wx^ conj(Dx^) + Wy^ conj(Dy^)) + conj(K^) B^) / denominator.
            // The new estimate is written over the buffer of the previous one,
            // which becomes the previous estimate.
            double* swap = previous;
            previous = x;
            x = swap;

            ForwardTransform(wx, spectrumWx);
            ForwardTransform(wy, spectrumWy);
            ComplexMultiply(spectrumWx, m_pConjDx, productX, W, H, 0);
            ComplexMultiply(spectrumWy, m_pConjDy, productY, W, H, 0);
            ComplexAdd(productX, productY, sum, W, H, 0);
            for (size_t i = 0; i < n; ++i) {
                solution[i][0] = (c * sum[i][0] + m_pConjKB[i][0]) / denominator[i];
                solution[i][1] = (c * sum[i][1] + m_pConjKB[i][1]) / denominator[i];
            }
            BackwardTransform(solution, x);

            // A quotient that is not a number (all-zero estimate) never passes.
            if (NormOfDifference(x, previous, W * H) / VectorNorm(x, W * H) < tolerance)
                break;
        }

        const double next = beta * m_dBetaRate;
        if (!(next > beta))  // a rate that does not grow beta would never end
            break;
        beta = next;
    }

    std::memcpy(m_pResult, x, n * sizeof(double));

    std::free(denominator);
    std::free(x);
    std::free(previous);
    std::free(gx);
    std::free(gy);
    std::free(wx);
    std::free(wy);
    std::free(scaledGradientPower);
    std::free(spectrumWx);
    std::free(spectrumWy);
    std::free(productX);
    std::free(productY);
    std::free(sum);
    std::free(solution);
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
