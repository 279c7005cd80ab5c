// Total-variation deconvolution of one W x H plane by a known blur kernel.
//
// Given an observed plane B and a kernel k, Deconvolve approaches the sharp
// plane x that minimises (mu / 2) * |k * x - B|^2 + sum(|dx x| + |dy x|)
// (anisotropic total variation, forward differences) by half-quadratic
// splitting: an auxiliary gradient pair is shrunk element by element, and the
// quadratic step is solved exactly in the Fourier domain, with a penalty
// weight beta that grows from one outer iteration to the next. The Fourier
// step treats the plane as periodic.
//
// Use: construct on the heap, Setup, SetKernel, then any number of
// SetBlurredImage + Deconvolve passes (kernel and observed plane in either
// order), reading W * H doubles from m_pResult after each Deconvolve.
// The engine never owns the observed plane: the caller keeps it alive and
// unchanged until each Deconvolve has returned. One thread at a time.
#pragma once

#include "engine/fft/FFTProcessor.h"
#include "engine/math/ImageTypes.h"

class CImageDeconvolutionEngine {
public:
    CImageDeconvolutionEngine();
    virtual ~CImageDeconvolutionEngine();

    // Deconvolves the observed plane with the regularisation weight lambda
    // (values up to 1e-12 count as 1e-12) into m_pResult. Without a kernel
    // (none taken by SetKernel since the latest Setup) the result is the
    // observed plane; without an observed plane (or before Setup) nothing is
    // done. Returns 0.
    virtual int Deconvolve(double lambda);

    // Makes the W x H plane the observed one; when it is not nullptr its
    // spectrum and the data term are computed. nullptr clears the observed plane
    // and leaves every spectrum as it was. Returns 0.
    virtual int SetBlurredImage(double* observed);

    // Deconvolves at lambda and at the doubled weights of further levels and
    // subtracts the weighted, bilateral-grid-smoothed detail layers from the
    // base result, leaving it in m_pResult. levels counts the deconvolutions
    // (-1 means 6); layerWeights holds levels - 1 weights; when keep is 1 the
    // last four arguments receive malloc'd copies (smoothed detail layers,
    // detail layers, base result, further results). Returns 0.
    virtual int DeconvolveMultiScale(double lambda, int unused1, int unused2, int levels, double* layerWeights,
                                     int keep, double** smoothedDetails, double** details, double** baseResult,
                                     double** levelResults);

    // Placeholders: ignore their arguments and return 0.
    virtual int Reserved1(int, int, int);
    virtual int Reserved2(int, int, int, int, int, int, int);
    virtual int Reserved3(int, int, int, int, int, int, int);
    virtual int Reserved4(int, int, int, int, int, int);
    virtual int Reserved5();
    virtual int Reserved6(int);

    // Loads this class's parameter set.
    virtual void InitParameters();

    // Sizes the engine for width x height planes: transform objects, spectra,
    // parameters and the difference-filter spectra. observed may be nullptr.
    // Setting up again first releases the previous set-up: the kernel copy
    // stays, but the engine has no kernel again until SetKernel is called
    // (Deconvolve gives the observed plane until then). Returns 0; 1 when
    // the calling thread's planning stop was found set between its steps
    // (SetFFTPlanningStop): the engine is then not set up, as before any
    // Setup, and what the set-up made is freed.
    int Setup(double* observed, int width, int height, int reserved);

    // Loads the blur kernel (kernelWidth x kernelHeight, row-major, no larger
    // than the plane) and computes its spectra; the caller keeps its kernel.
    // Returns 0.
    int SetKernel(const double* kernel, int kernelWidth, int kernelHeight);

    // Part of Setup: spectra of the two difference filters and their power.
    // False, with nothing kept, when the calling thread's planning stop is
    // found set after the two spectra.
    bool PrepareGradientSpectra();

    // Part of Setup: fills m_pConjDxRow and m_pConjDyColumn when the
    // difference filters' spectra allow it, and clears them otherwise.
    void FindSeparableGradients();

    CFFTProcessor* m_pForwardFFT;   // complex forward, W x H
    CFFTProcessor* m_pBackwardFFT;  // complex backward, W x H, divides by W * H
    double* m_pBlurred;             // observed plane B (not owned), or nullptr
    double* m_pResult;              // result plane, W * H doubles (malloc)
    int m_nWidth;
    int m_nHeight;
    int m_nReserved;                   // fourth argument of Setup, kept
    double m_dTolerance;               // relative-change tolerance of the inner iterations
    int m_nMaxIter;                    // inner iterations per beta: at most half of it
    double m_dBetaLimit;               // beta limit of the latest Deconvolve
    double m_dBetaMax;                 // upper bound of the beta limit
    double m_dBetaStart;               // first beta of every Deconvolve
    double m_dBetaRate;                // growth of beta per outer iteration
    ComplexValue* m_pConjDx;           // conj(Dx^), horizontal difference filter
    ComplexValue* m_pConjDy;           // conj(Dy^), vertical difference filter
    ComplexValue* m_pConjKB;           // conj(K^) * B^, the data term
    ComplexValue* m_pConjK;            // conj(K^)
    ComplexValue* m_pBlurredSpectrum;  // B^
    double* m_pKernelPower;            // |K^|^2
    double* m_pGradientPower;          // |Dx^|^2 + |Dy^|^2
    double* m_pKernel;                 // copy of the caller's kernel (malloc)
    int m_nKernelWidth;
    int m_nKernelHeight;
    // conj(Dx^) as one row (W) and conj(Dy^) as one column (H), when the
    // planes are exactly that; otherwise nullptr (fftw_malloc).
    ComplexValue* m_pConjDxRow;
    ComplexValue* m_pConjDyColumn;

private:
    // Forward transform of a real plane into a full spectrum.
    void ForwardTransform(const double* plane, ComplexValue* spectrum);
    // Backward transform of a full spectrum; real parts into the plane.
    void BackwardTransform(const ComplexValue* spectrum, double* plane);
    // Frees what Setup allocated (not the kernel copy).
    void ReleaseSetup();
    // Frees the working planes that Deconvolve keeps from one call to the next.
    void ReleaseWorkPlanes();

    double* m_pWorkPlaneA;  // estimates, taking turns (W x H, malloc)
    double* m_pWorkPlaneB;
    ComplexValue* m_pWorkSpectrum;  // Wy^ (W x H, fftw_malloc)
    bool m_bKernelSpectra;          // SetKernel has filled the kernel spectra of this set-up

public:
    CImageDeconvolutionEngine(const CImageDeconvolutionEngine&) = delete;
    CImageDeconvolutionEngine& operator=(const CImageDeconvolutionEngine&) = delete;
};

// Callback for ForEachComplexPairToReal: value = |a|^2 + |b|^2.
void SumOfSquaredMagnitudes(const ComplexValue* a, const ComplexValue* b, double* value);
