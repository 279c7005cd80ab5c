// Plane and spectrum functions: kernels, zero-extension, circular shift,
// forward differences, norms and element-wise spectrum arithmetic.
//
// All functions are stateless. Planes and spectra pass as pointers to their
// first element; sources and operands are only read. Sizes and counts are
// unsigned. None of the functions checks its arguments: every array must hold
// the elements the function reads or writes.
//
// Spectrum functions and traversals take the plane width W, height H and a
// half-spectrum flag: the flag 1 selects H * (W / 2 + 1) elements (the half
// spectrum of a real-to-complex transform), every other value H * W. The
// counted elements are one sequence from the start of each array; elements
// past the count are neither read nor written.
#pragma once

#include "engine/math/ImageTypes.h"

// Number of complex elements a spectrum function visits.
inline unsigned SpectrumElementCount(unsigned W, unsigned H, int halfSpectrum) {
    return halfSpectrum == 1 ? H * (W / 2 + 1) : H * W;
}

// --- Kernels and planes --------------------------------------------------

// Normalised Gaussian of width x height samples centred on
// ((width - 1) / 2, (height - 1) / 2) in floating point; sums to 1.
// Allocated with malloc; the caller releases it with free. With a width or
// height of 0 nothing is computed and the (empty) allocation is returned.
double* CreateGaussianKernel(unsigned width, unsigned height, double sigma);

// New W x H plane (fftw_malloc; release with fftw_free), zero except for the
// w x h source, whose first sample lands at column (W - w + 1) / 2 and row
// (H - h + 1) / 2. Requires w <= W and h <= H. A release flag of exactly 1
// frees a non-null source with free (it must then come from malloc).
double* PadToSize(const double* source, unsigned w, unsigned h, unsigned W, unsigned H, int release);

// Normalised Gaussian of w x h samples zero-extended to W x H (PadToSize).
double* CreatePaddedGaussian(unsigned w, unsigned h, double sigma, unsigned W, unsigned H);

// The two-sample difference filters {1, -1} (side by side, or one above the
// other) zero-extended to W x H. After FFTShift they are the circular forward
// differences along a row and along a column.
double* CreatePaddedDiffKernelX(unsigned W, unsigned H);
double* CreatePaddedDiffKernelY(unsigned W, unsigned H);

// Circular shift by (W / 2, H / 2): the sample at (x, y) moves to
// ((x + W / 2) mod W, (y + H / 2) mod H). The source may be the destination
// (then pass release 0). A release flag of exactly 1 frees a non-null source
// with free.
void FFTShift(const double* source, double* destination, unsigned W, unsigned H, int release);

// destination(x, y) = source(x + 1, y) - source(x, y), and 0 in the last
// column. The source may be the destination. W and H at least 1.
void ForwardDiffX(const double* source, double* destination, unsigned W, unsigned H);

// destination(x, y) = source(x, y + 1) - source(x, y), and 0 in the last row.
// The source may be the destination. W and H at least 1.
void ForwardDiffY(const double* source, double* destination, unsigned W, unsigned H);

// Euclidean norm of a - b, and of a, over n elements (0 for n = 0).
double NormOfDifference(const double* a, const double* b, unsigned n);
double VectorNorm(const double* a, unsigned n);

// --- Spectrum arithmetic ---------------------------------------------------

// destination = conj(source); the source may be the destination.
void ComplexConjugate(const ComplexValue* source, ComplexValue* destination, unsigned W, unsigned H, int halfSpectrum);

// r = a * b, element by element; r may be a or b.
void ComplexMultiply(const ComplexValue* a, const ComplexValue* b, ComplexValue* r, unsigned W, unsigned H,
                     int halfSpectrum);

// r = a + b, element by element; r may be a or b.
void ComplexAdd(const ComplexValue* a, const ComplexValue* b, ComplexValue* r, unsigned W, unsigned H,
                int halfSpectrum);

// --- Traversals with a per-element callback ---------------------------------

typedef void (*ComplexToRealCallback)(const ComplexValue* element, double* value);
typedef void (*RealToComplexCallback)(double value, ComplexValue* element);
typedef void (*ComplexPairToRealCallback)(const ComplexValue* a, const ComplexValue* b, double* value);

// value = re^2 + im^2 of the element.
inline void SquaredMagnitude(const ComplexValue* element, double* value) {
    *value = (*element)[0] * (*element)[0] + (*element)[1] * (*element)[1];
}

// value = re of the element.
inline void CopyRealPart(const ComplexValue* element, double* value) { *value = (*element)[0]; }

// re of the element = value; the imaginary part is left as it was.
inline void SetRealPart(double value, ComplexValue* element) { (*element)[0] = value; }

// The traversals call the callback once per counted element, k from 0 up,
// with the k-th element of each array. They are defined here so that a call
// with a known callback compiles to a plain element loop.

inline void ForEachComplexToReal(const ComplexValue* spectrum, double* values, ComplexToRealCallback callback,
                                 unsigned W, unsigned H, int halfSpectrum) {
    const unsigned n = SpectrumElementCount(W, H, halfSpectrum);
    for (unsigned k = 0; k < n; ++k) callback(spectrum + k, values + k);
}

inline void ForEachRealToComplex(const double* values, ComplexValue* spectrum, RealToComplexCallback callback,
                                 unsigned W, unsigned H, int halfSpectrum) {
    const unsigned n = SpectrumElementCount(W, H, halfSpectrum);
    for (unsigned k = 0; k < n; ++k) callback(values[k], spectrum + k);
}

inline void ForEachComplexPairToReal(const ComplexValue* a, const ComplexValue* b, double* values,
                                     ComplexPairToRealCallback callback, unsigned W, unsigned H, int halfSpectrum) {
    const unsigned n = SpectrumElementCount(W, H, halfSpectrum);
    for (unsigned k = 0; k < n; ++k) callback(a + k, b + k, values + k);
}
