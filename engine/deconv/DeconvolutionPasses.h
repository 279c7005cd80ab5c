// The element passes of the deconvolution's inner iterations: each reads
// and writes whole planes and spectra in one go, fusing the plain steps
// (differences, shrinkage, element-wise products and sums, the division,
// the norms) while computing every element exactly as they do. Spectra are
// full (W x H complex elements).
#pragma once

#include <cstddef>

#include "engine/math/ImageTypes.h"

namespace DeconvolutionPasses {

// input[i] = (plane[i], 0), as SetRealInput of a complex transform loads it.
void LoadRealPlane(const double* plane, ComplexValue* input, size_t n);

// input = (shrink(x(c + 1, r) - x(c, r)), 0), the difference 0 in the last
// column: ForwardDiffX and the shrinkage, loaded as SetRealInput loads.
void LoadShrunkDiffX(const double* x, ComplexValue* input, unsigned W, unsigned H, double t);

// input = (shrink(x(c, r + 1) - x(c, r)), 0), the difference 0 in the last
// row: ForwardDiffY and the shrinkage.
void LoadShrunkDiffY(const double* x, ComplexValue* input, unsigned W, unsigned H, double t);

// kept = spectrum; product = factor * spectrum, as ComplexMultiply forms it.
void KeepSpectrumAndProduct(const ComplexValue* spectrum, const ComplexValue* factor, ComplexValue* kept,
                            ComplexValue* product, size_t n);

// The x step of one inner iteration, element by element:
// out = (c * (Wx^ conj(Dx^) + Wy^ conj(Dy^)) + conj(K^) B^)
//       / (c * (|Dx^|^2 + |Dy^|^2) + |K^|^2),
// the products as ComplexMultiply, the sum as ComplexAdd, the denominator
// as the scaled gradient power plus the kernel power (vdAdd).
void SolveSpectrum(const ComplexValue* wx, const ComplexValue* conjDx, const ComplexValue* wy,
                   const ComplexValue* conjDy, const ComplexValue* conjKB, const double* gradientPower,
                   const double* kernelPower, double c, ComplexValue* out, size_t n);

// SolveSpectrum for gradient spectra that vary along one direction each:
// conj(Dx^) is one row, conj(Dy^) one column, and the gradient power is
// formed from them as SumOfSquaredMagnitudes forms it.
void SolveSpectrumSeparable(const ComplexValue* wx, const ComplexValue* conjDxRow, const ComplexValue* wy,
                            const ComplexValue* conjDyColumn, const ComplexValue* conjKB, const double* kernelPower,
                            double c, ComplexValue* out, unsigned W, unsigned H);

// next = real parts of the backward transform divided by divisor (as the
// backward object's Execute divides); returns in change and norm the sums of
// (next - x)^2 and next^2, each taken in index order (NormOfDifference,
// VectorNorm, before their square roots).
void TakeEstimate(const ComplexValue* transformed, double divisor, const double* x, double* next, size_t n,
                  double* change, double* norm);

}  // namespace DeconvolutionPasses
