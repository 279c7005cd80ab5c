#include "engine/sharpen/SharpeningTools.h"

#include <cstdlib>
#include <cstring>

#include <fftw3.h>

#include "engine/math/ImageMath.h"
#include "platform/mathkit/mathkit.h"

namespace {

ComplexValue* AllocSpectrum(size_t n)
{
    return static_cast<ComplexValue*>(std::malloc(n * sizeof(ComplexValue)));
}

}  // namespace

CImageSharpeningTools::CImageSharpeningTools()
    : m_pPaddedGaussian(nullptr),
      m_nWidth(0),
      m_nHeight(0),
      m_pForwardFFT(nullptr),
      m_pBackwardFFT(nullptr),
      m_pGaussianSpectrum(nullptr),
      m_pWorkSpectrum(nullptr),
      m_pBlurKernelSpectrum(nullptr)
{
}

CImageSharpeningTools::~CImageSharpeningTools()
{
    if (m_pPaddedGaussian != nullptr) {
        fftw_free(m_pPaddedGaussian);
        m_pPaddedGaussian = nullptr;
    }
    std::free(m_pGaussianSpectrum);
    m_pGaussianSpectrum = nullptr;
    std::free(m_pWorkSpectrum);
    m_pWorkSpectrum = nullptr;
    std::free(m_pBlurKernelSpectrum);
    m_pBlurKernelSpectrum = nullptr;
    delete m_pForwardFFT;
    m_pForwardFFT = nullptr;
    delete m_pBackwardFFT;
    m_pBackwardFFT = nullptr;
}

int CImageSharpeningTools::Init(const SharpeningParams* params)
{
    const int W = params->nWidth;
    const int H = params->nHeight;
    const int s = params->nKernelSize;
    const int side = s + 4;
    // The Gaussian must fit in the plane; otherwise the tools stay unset and
    // filter nothing.
    if (W <= 0 || H <= 0 || s <= 0 || side > W || side > H || m_pForwardFFT != nullptr)
        return 0;

    m_nWidth = W;
    m_nHeight = H;
    const double sigma = s / 6.0;
    m_pPaddedGaussian = CreatePaddedGaussian(side, side, sigma, W, H);

    m_pForwardFFT = CreateFFTProcessor(W, H, FFT_R2C, 1);
    m_pBackwardFFT = CreateFFTProcessor(W, H, FFT_C2R, 1);

    FFTShift(m_pPaddedGaussian, m_pPaddedGaussian, W, H, 0);

    const size_t n = static_cast<size_t>(W) * H;
    m_pGaussianSpectrum = AllocSpectrum(n);
    m_pForwardFFT->SetRealInput(m_pPaddedGaussian, 0);
    m_pForwardFFT->Execute();
    m_pForwardFFT->GetComplexOutput(m_pGaussianSpectrum, 0);

    m_pWorkSpectrum = AllocSpectrum(n);
    return 0;
}

int CImageSharpeningTools::SetBlurKernel(const double* kernel, int kernelWidth, int kernelHeight)
{
    if (m_pForwardFFT == nullptr || kernel == nullptr || kernelWidth <= 0 || kernelHeight <= 0 ||
        kernelWidth > m_nWidth || kernelHeight > m_nHeight)
        return 0;

    const unsigned W = static_cast<unsigned>(m_nWidth);
    const unsigned H = static_cast<unsigned>(m_nHeight);
    if (m_pBlurKernelSpectrum == nullptr)
        m_pBlurKernelSpectrum = AllocSpectrum(static_cast<size_t>(W) * H);

    double* extended = PadToSize(kernel, kernelWidth, kernelHeight, W, H, 0);
    FFTShift(extended, extended, W, H, 0);
    m_pForwardFFT->SetRealInput(extended, 0);
    m_pForwardFFT->Execute();
    m_pForwardFFT->GetComplexOutput(m_pBlurKernelSpectrum, 0);
    fftw_free(extended);
    return 0;
}

// Only the half spectrum takes part in the filtering, so only it is moved
// between the transform buffers and the work spectrum.
void CImageSharpeningTools::TransformToWork(const double* plane)
{
    m_pForwardFFT->SetRealInput(plane, 0);
    m_pForwardFFT->Execute();
    m_pForwardFFT->GetComplexOutput(m_pWorkSpectrum, 1);
}

void CImageSharpeningTools::TransformFromWork(double* plane)
{
    m_pBackwardFFT->SetComplexInput(m_pWorkSpectrum, 1);
    m_pBackwardFFT->Execute();
    m_pBackwardFFT->GetRealOutput(plane, 0);
}

int CImageSharpeningTools::Sharpen(const double* source, double* destination, double amount)
{
    if (m_pForwardFFT == nullptr)
        return 0;

    const int n = m_nWidth * m_nHeight;
    double* temporary = nullptr;
    double* blurred = destination;
    if (source == destination) {
        temporary = static_cast<double*>(std::malloc(static_cast<size_t>(n) * sizeof(double)));
        blurred = temporary;
    }

    TransformToWork(source);
    ComplexMultiply(m_pWorkSpectrum, m_pGaussianSpectrum, m_pWorkSpectrum, m_nWidth, m_nHeight,
                    1);
    TransformFromWork(blurred);

    vdSub(n, source, blurred, blurred);
    cblas_dscal(n, amount, blurred, 1);
    vdAdd(n, source, blurred, destination);

    std::free(temporary);
    return 0;
}

int CImageSharpeningTools::ApplyBlurKernel(const double* source, double* destination)
{
    if (m_pBlurKernelSpectrum == nullptr)
        return 0;
    TransformToWork(source);
    ComplexMultiply(m_pWorkSpectrum, m_pBlurKernelSpectrum, m_pWorkSpectrum, m_nWidth, m_nHeight,
                    1);
    TransformFromWork(destination);
    return 0;
}
