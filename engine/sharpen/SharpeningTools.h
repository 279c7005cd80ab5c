// Fourier-domain filters over planes of one fixed size W x H: an unsharp
// mask with a large normalised Gaussian, and the blur by a given kernel.
// Both are circular convolutions (real-to-complex transform, element-wise
// product with a spectrum prepared once, complex-to-real transform), so near
// an edge they mix in samples from the opposite edge.
//
// Use: construct on the heap, Init once, SetBlurKernel once, then any number
// of Sharpen and ApplyBlurKernel calls. One thread at a time.
#pragma once

#include "engine/fft/FFTProcessor.h"
#include "engine/math/ImageTypes.h"

// Set-up record of CImageSharpeningTools::Init.
struct SharpeningParams {
    int nWidth;       // plane width W
    int nHeight;      // plane height H
    int nKernelSize;  // s: the Gaussian has (s + 4) x (s + 4) samples, sigma s / 6
};

class CImageSharpeningTools {
public:
    CImageSharpeningTools();
    virtual ~CImageSharpeningTools();

    // Builds the sharpening Gaussian and its spectrum and the two transform
    // objects. W and H must be at least s + 4: a Gaussian that does not fit
    // is refused, and the tools then keep only the plane size (Sharpen and
    // ApplyBlurKernel copy their source). A second Init is ignored. Returns 0.
    // When the calling thread's planning stop is found set between its
    // transform plans (SetFFTPlanningStop), the tools are left as before
    // Init, with nothing allocated.
    int Init(const SharpeningParams* params);

    // Prepares the spectrum of the blur kernel (kernelWidth x kernelHeight,
    // row-major, no larger than the plane; a larger one is refused); the
    // caller keeps its kernel. Returns 0.
    int SetBlurKernel(const double* kernel, int kernelWidth, int kernelHeight);

    // destination = source + amount * (source - Gaussian * source); without
    // a Gaussian (Init refused it) destination = source. source and
    // destination may be the same plane. Returns 0.
    int Sharpen(const double* source, double* destination, double amount);

    // destination = blur kernel * source (circular convolution); without a
    // blur kernel destination = source. source and destination may be the
    // same plane. Returns 0.
    int ApplyBlurKernel(const double* source, double* destination);

private:
    // destination = source filtered by the given half spectrum (circular
    // convolution), in the fewest passes over memory.
    void Filter(const double* source, const ComplexValue* spectrum, double* destination);
    // destination = source, for a filter the tools do not have, so that no
    // caller reads a plane that was never written.
    void PassThrough(const double* source, double* destination) const;

    double* m_pPaddedGaussian;  // W x H, centred at the origin (fftw_malloc)
    int m_nWidth;
    int m_nHeight;
    CFFTProcessor* m_pForwardFFT;       // real to complex
    CFFTProcessor* m_pBackwardFFT;      // complex to real, divides by W * H
    ComplexValue* m_pGaussianSpectrum;  // W * H elements (malloc), half spectrum used
    // Filtering works in the transform objects' own buffers, which serve as
    // its working spectrum.
    ComplexValue* m_pBlurKernelSpectrum;  // W * H elements (malloc)

public:
    CImageSharpeningTools(const CImageSharpeningTools&) = delete;
    CImageSharpeningTools& operator=(const CImageSharpeningTools&) = delete;
};
