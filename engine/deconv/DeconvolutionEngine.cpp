#include "engine/deconv/DeconvolutionEngine.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fftw3.h>

#include "engine/deconv/DeconvolutionPasses.h"
#include "engine/math/ImageMath.h"
#include "engine/math/ReleaseAndClear.h"
#include "platform/mathkit/mathkit.h"

using namespace DeconvolutionPasses;

namespace {

double* AllocPlane(size_t n) { return static_cast<double*>(std::malloc(n * sizeof(double))); }

double* FftwPlane(size_t n, bool zero) {
    double* p = static_cast<double*>(fftw_malloc(n * sizeof(double)));
    if (zero && n != 0) std::memset(p, 0, n * sizeof(double));
    return p;
}

ComplexValue* FftwSpectrum(size_t n, bool zero) {
    ComplexValue* p = static_cast<ComplexValue*>(fftw_malloc(n * sizeof(ComplexValue)));
    if (zero && n != 0) std::memset(p, 0, n * sizeof(ComplexValue));
    return p;
}

}  // namespace

void SumOfSquaredMagnitudes(const ComplexValue* a, const ComplexValue* b, double* value) {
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
      m_bKernelSpectra(false) {}

CImageDeconvolutionEngine::~CImageDeconvolutionEngine() {
    ReleaseSetup();
    FreeAndClear(m_pKernel);
}

void CImageDeconvolutionEngine::ReleaseWorkPlanes() {
    FftwFreeAndClear(m_pConjDxRow);
    FftwFreeAndClear(m_pConjDyColumn);
    FreeAndClear(m_pWorkPlaneA);
    FreeAndClear(m_pWorkPlaneB);
    FftwFreeAndClear(m_pWorkSpectrum);
}

void CImageDeconvolutionEngine::ReleaseSetup() {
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

void CImageDeconvolutionEngine::ForwardTransform(const double* plane, ComplexValue* spectrum) {
    m_pForwardFFT->SetRealInput(plane, 0);
    m_pForwardFFT->Execute();
    m_pForwardFFT->GetComplexOutput(spectrum, 0);
}

void CImageDeconvolutionEngine::BackwardTransform(const ComplexValue* spectrum, double* plane) {
    m_pBackwardFFT->SetComplexInput(spectrum, 0);
    m_pBackwardFFT->Execute();
    m_pBackwardFFT->GetRealOutput(plane, 0);
}

int CImageDeconvolutionEngine::Setup(double* observed, int width, int height, int reserved) {
    ReleaseSetup();
    // The kernel spectra are made anew (zero) below; the kernel copy alone
    // cannot stand for them.
    m_bKernelSpectra = false;

    m_pBlurred = observed;
    m_nWidth = width;
    m_nHeight = height;
    m_nReserved = reserved;

    m_pResult = AllocPlane(static_cast<size_t>(width) * height);
    // Each step takes seconds at large sizes: an abandoned set-up ends
    // after the one in progress.
    m_pForwardFFT = CreateFFTProcessor(width, height, FFT_C2C_FORWARD, 1);
    if (!FFTPlanningStopped()) m_pBackwardFFT = CreateFFTProcessor(width, height, FFT_C2C_BACKWARD, 1);

    InitParameters();
    if (FFTPlanningStopped() || !PrepareGradientSpectra()) {
        ReleaseSetup();
        return 1;
    }
    return 0;
}

bool CImageDeconvolutionEngine::PrepareGradientSpectra() {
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
    if (FFTPlanningStopped()) {
        fftw_free(spectrumX);
        fftw_free(spectrumY);
        fftw_free(filterX);
        fftw_free(filterY);
        return false;
    }

    m_pGradientPower = FftwPlane(n, false);
    ForEachComplexPairToReal(spectrumX, spectrumY, m_pGradientPower, SumOfSquaredMagnitudes, W, H, 0);

    // Zeroed so that nothing undefined is read before the observed plane and
    // the kernel are given.
    m_pBlurredSpectrum = FftwSpectrum(n, true);
    if (m_pBlurred != nullptr) ForwardTransform(m_pBlurred, m_pBlurredSpectrum);

    fftw_free(spectrumX);
    fftw_free(spectrumY);
    fftw_free(filterX);
    fftw_free(filterY);

    m_pConjKB = FftwSpectrum(n, true);
    m_pKernelPower = FftwPlane(n, true);
    m_pConjK = FftwSpectrum(n, true);

    FindSeparableGradients();
    return true;
}

// The horizontal difference filter's spectrum varies along a row only and
// the vertical one's down a column only. When the transforms gave exactly
// that (every row of conj(Dx^) equal to the first, every column of conj(Dy^)
// equal to the first, bit for bit, and the gradient power equal to their
// magnitudes summed as SumOfSquaredMagnitudes sums them), the inner
// iterations read one row and one column instead of three whole planes.
void CImageDeconvolutionEngine::FindSeparableGradients() {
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
            if (!same(&power, &m_pGradientPower[y * W + x])) return;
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

int CImageDeconvolutionEngine::SetKernel(const double* kernel, int kernelWidth, int kernelHeight) {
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

int CImageDeconvolutionEngine::SetBlurredImage(double* observed) {
    m_pBlurred = observed;
    if (observed == nullptr || m_pForwardFFT == nullptr) return 0;
    const size_t n = static_cast<size_t>(m_nWidth) * m_nHeight;
    // B^ = the forward transform of the plane, and conj(K^) * B^, in one pass
    // over the transform's output (the products as ComplexMultiply forms them).
    LoadRealPlane(observed, static_cast<ComplexValue*>(m_pForwardFFT->GetInputBuffer()), n);
    m_pForwardFFT->Execute();
    const ComplexValue* spectrum = static_cast<const ComplexValue*>(m_pForwardFFT->GetOutputBuffer());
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
int CImageDeconvolutionEngine::Deconvolve(double lambda) {
    // Nothing to work on before Setup and an observed plane; without a
    // kernel there is no blur to remove (and the zero kernel spectra of a
    // set-up would divide by zero).
    if (m_pResult == nullptr || m_pBlurred == nullptr) return 0;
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
    const ComplexValue* spectrumWx = static_cast<const ComplexValue*>(m_pForwardFFT->GetOutputBuffer());
    ComplexValue* spectrumWy = m_pWorkSpectrum;
    ComplexValue* backwardIn = static_cast<ComplexValue*>(m_pBackwardFFT->GetInputBuffer());
    const ComplexValue* backwardOut = static_cast<const ComplexValue*>(m_pBackwardFFT->GetOutputBuffer());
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
                SolveSpectrumSeparable(spectrumWx, m_pConjDxRow, spectrumWy, m_pConjDyColumn, m_pConjKB, m_pKernelPower,
                                       c, backwardIn, W, H);
            else
                SolveSpectrum(spectrumWx, m_pConjDx, spectrumWy, m_pConjDy, m_pConjKB, m_pGradientPower, m_pKernelPower,
                              c, backwardIn, n);
            fftw_execute(m_pBackwardFFT->Plan());

            double change = 0.0;
            double norm = 0.0;
            TakeEstimate(backwardOut, divisor, x, next, n, &change, &norm);
            x = next;
            next = x == m_pWorkPlaneA ? m_pWorkPlaneB : m_pWorkPlaneA;

            // A quotient that is not a number (all-zero estimate) never passes.
            if (std::sqrt(change) / std::sqrt(norm) < tolerance) break;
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

void CImageDeconvolutionEngine::InitParameters() {
    m_nMaxIter = 50;
    m_dTolerance = 0.0005;
    m_dBetaMax = 1048576.0;
    m_dBetaStart = 1.0;
    m_dBetaRate = 2.0;
}
