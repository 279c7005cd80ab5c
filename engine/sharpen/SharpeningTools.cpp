/*
 * Runs an unsharp mask and a kernel blur over W x H planes, both as circular convolutions through
 * the private Filter. Init fixes the plane size and builds the padded Gaussian, its spectrum and
 * the forward and backward transform objects. SetBlurKernel then fills a second spectrum, reusing
 * its buffer on later calls. Sharpen and ApplyBlurKernel pass a plane through Filter with one of
 * these spectra, and each copies its source instead when its spectrum or the transforms were never
 * made. The transform objects' buffers serve as shared working space, so calls must not overlap.
 */
#include "engine/sharpen/SharpeningTools.h"

#include <cstdlib>
#include <cstring>

#include <fftw3.h>

#include "engine/math/ImageMath.h"
#include "engine/math/ReleaseAndClear.h"
#include "platform/mathkit/mathkit.h"

namespace {

// Spectra are sized for the full W * H elements, although Filter reads only the half spectrum;
// they are released with free through FreeAndClear.
ComplexValue* AllocSpectrum(size_t n) { return static_cast<ComplexValue*>(std::malloc(n * sizeof(ComplexValue))); }

}  // namespace

CImageSharpeningTools::CImageSharpeningTools()
    : m_pPaddedGaussian(nullptr),
      m_nWidth(0),
      m_nHeight(0),
      m_pForwardFFT(nullptr),
      m_pBackwardFFT(nullptr),
      m_pGaussianSpectrum(nullptr),
      m_pBlurKernelSpectrum(nullptr) {}

// Each release handles null and clears its member, so tools whose Init was refused or abandoned
// release only what exists.
CImageSharpeningTools::~CImageSharpeningTools() {
    FftwFreeAndClear(m_pPaddedGaussian);
    FreeAndClear(m_pGaussianSpectrum);
    FreeAndClear(m_pBlurKernelSpectrum);
    DeleteAndClear(m_pForwardFFT);
    DeleteAndClear(m_pBackwardFFT);
}

int CImageSharpeningTools::Init(const SharpeningParams* params) {
    // Only a completed set-up blocks a later Init. One refused for its size leaves m_pForwardFFT
    // null, so another Init is taken in full.
    if (m_pForwardFFT != nullptr)  // set up already
        return 0;
    const int W = params->nWidth;
    const int H = params->nHeight;
    const int s = params->nKernelSize;
    const int side = s + 4;
    // A non-positive size leaves m_nWidth and m_nHeight at 0, so PassThrough later copies nothing.
    if (W <= 0 || H <= 0) return 0;
    m_nWidth = W;
    m_nHeight = H;
    // The Gaussian must fit in the plane; otherwise the tools stay unset and
    // pass planes through.
    if (s <= 0 || side > W || side > H) return 0;

    // Worked example: s = 30 gives a 34 x 34 Gaussian with sigma 5, so the plane must be at least
    // 34 x 34. Half the side (17) is 3.4 sigma.
    const double sigma = s / 6.0;
    m_pPaddedGaussian = CreatePaddedGaussian(side, side, sigma, W, H);

    m_pForwardFFT = CreateFFTProcessor(W, H, FFT_R2C, 1);
    // The stop is tested after the forward plan, so the backward plan is not made once the stop is
    // set. It is tested again because the stop may be set while the backward plan is being made.
    if (!FFTPlanningStopped()) m_pBackwardFFT = CreateFFTProcessor(W, H, FFT_C2R, 1);
    if (FFTPlanningStopped()) {  // abandoned: nothing stays
        FftwFreeAndClear(m_pPaddedGaussian);
        DeleteAndClear(m_pForwardFFT);
        DeleteAndClear(m_pBackwardFFT);
        return 0;
    }

    m_pGaussianSpectrum = AllocSpectrum(static_cast<size_t>(W) * H);
    // Transformed once; every Sharpen call reuses this spectrum for the tools' whole life.
    m_pForwardFFT->TransformCentredKernel(m_pPaddedGaussian, m_pGaussianSpectrum);

    return 0;
}

int CImageSharpeningTools::SetBlurKernel(const double* kernel, int kernelWidth, int kernelHeight) {
    // Before a completed Init, or for a kernel larger than the plane, nothing is prepared, and
    // ApplyBlurKernel keeps copying its source.
    if (m_pForwardFFT == nullptr || kernel == nullptr || kernelWidth <= 0 || kernelHeight <= 0 ||
        kernelWidth > m_nWidth || kernelHeight > m_nHeight)
        return 0;

    const unsigned W = static_cast<unsigned>(m_nWidth);
    const unsigned H = static_cast<unsigned>(m_nHeight);
    // A later call reuses this buffer and overwrites the previous kernel's spectrum.
    if (m_pBlurKernelSpectrum == nullptr) m_pBlurKernelSpectrum = AllocSpectrum(static_cast<size_t>(W) * H);

    // PadToSize returns a zero-padded W x H copy of the kernel, which is released with fftw_free
    // as soon as it has been transformed.
    double* extended = PadToSize(kernel, kernelWidth, kernelHeight, W, H, 0);
    m_pForwardFFT->TransformCentredKernel(extended, m_pBlurKernelSpectrum);
    fftw_free(extended);
    return 0;
}

// destination = backward transform of (forward transform of source times
// spectrum). Only the half spectrum takes part, and it never leaves the
// transform buffers: the product (as ComplexMultiply forms it) goes straight
// from the forward output into the backward input, and the backward object's
// division by W * H is taken while the result is copied out.
void CImageSharpeningTools::Filter(const double* source, const ComplexValue* spectrum, double* destination) {
    m_pForwardFFT->SetRealInput(source, 0);
    m_pForwardFFT->Execute();
    const ComplexValue* a = static_cast<const ComplexValue*>(m_pForwardFFT->GetOutputBuffer());
    ComplexValue* r = static_cast<ComplexValue*>(m_pBackwardFFT->GetInputBuffer());
    const unsigned half = SpectrumElementCount(m_nWidth, m_nHeight, 1);
    // Each element is (a + bi)(c + di) = (ac - bd) + (bc + ad)i. For example, (1 + 2i)(3 + 4i)
    // gives -5 + 10i.
    for (unsigned k = 0; k < half; ++k) {
        const double re = a[k][0] * spectrum[k][0] - a[k][1] * spectrum[k][1];
        const double im = a[k][1] * spectrum[k][0] + a[k][0] * spectrum[k][1];
        r[k][0] = re;
        r[k][1] = im;
    }
    // Runs the backward plan directly on the input buffer filled above.
    fftw_execute(m_pBackwardFFT->Plan());
    m_pBackwardFFT->DivideByPlaneSize(static_cast<const double*>(m_pBackwardFFT->GetOutputBuffer()), destination,
                                      static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight));
}

void CImageSharpeningTools::PassThrough(const double* source, double* destination) const {
    const size_t n = static_cast<size_t>(m_nWidth) * static_cast<size_t>(m_nHeight);
    // Copies nothing when both pointers name the same plane, or when n is 0 because no Init ever
    // had a positive size.
    if (source != destination && n != 0) std::memcpy(destination, source, n * sizeof(double));
}

int CImageSharpeningTools::Sharpen(const double* source, double* destination, double amount) {
    if (m_pForwardFFT == nullptr) {
        PassThrough(source, destination);
        return 0;
    }

    const int n = m_nWidth * m_nHeight;
    double* temporary = nullptr;
    double* blurred = destination;
    // In place, the blur must go to a separate plane: writing it into destination would overwrite
    // the source before the difference reads it.
    if (source == destination) {
        temporary = static_cast<double*>(std::malloc(static_cast<size_t>(n) * sizeof(double)));
        blurred = temporary;
    }

    Filter(source, m_pGaussianSpectrum, blurred);

    // blurred becomes source - blurred, is scaled by amount and is added back. Example: source
    // 0.5, blur 0.4 and amount 2 give 0.5 + 2 * 0.1 = 0.7. Nothing clamps the result to [0, 1],
    // and amount 0 returns the source unchanged.
    vdSub(n, source, blurred, blurred);
    cblas_dscal(n, amount, blurred, 1);
    vdAdd(n, source, blurred, destination);

    std::free(temporary);
    return 0;
}

int CImageSharpeningTools::ApplyBlurKernel(const double* source, double* destination) {
    // Tests the blur spectrum, which exists only after a completed Init and an accepted
    // SetBlurKernel.
    if (m_pBlurKernelSpectrum == nullptr) {
        PassThrough(source, destination);
        return 0;
    }
    Filter(source, m_pBlurKernelSpectrum, destination);
    return 0;
}
