// The element passes of the deconvolution's inner iterations, built for the
// widest vector unit the processor has. Each vector lane does exactly the
// scalar arithmetic, every product and sum rounded on its own, so the
// results do not depend on the unit.
#include "engine/deconv/DeconvolutionPasses.h"

#include <cmath>
#include <cstring>

#include "platform/mathkit/vector_clones.h"

namespace {

// Soft shrinkage of one gradient: sign(g) * max(|g| - t, 0), the sign of 0
// taken as +1.
inline double Shrink(double g, double t) {
    // Worked values: g = -3, t = 1 gives magnitude 2 and result -2; g = 0.5, t = 1 clamps to +0; g
    // = 0 is not below 0, so it keeps the positive sign.
    double magnitude = std::fabs(g) - t;
    magnitude = magnitude > 0.0 ? magnitude : 0.0;
    return g < 0.0 ? -magnitude : magnitude;
}

#pragma GCC diagnostic ignored "-Wpsabi"  // vectors pass between inlined helpers only

// Helpers that take or return vectors are always inlined, so that no vector
// crosses a call between code built for different vector units.
#define ENGINE_VEC_INLINE inline __attribute__((always_inline))

// Vec8 holds eight reals or four complex elements as re, im pairs; Vec4 holds four reals, one per
// complex element of a Vec8.
typedef double Vec8 __attribute__((vector_size(64)));
typedef double Vec4 __attribute__((vector_size(32)));

// memcpy reads the doubles with no alignment or aliasing demand on p, so any element offset may be
// loaded.
ENGINE_VEC_INLINE Vec8 Load8(const double* p) {
    Vec8 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
ENGINE_VEC_INLINE Vec4 Load4(const double* p) {
    Vec4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
ENGINE_VEC_INLINE void Store8(double* p, Vec8 v) { std::memcpy(p, &v, sizeof v); }
ENGINE_VEC_INLINE void Store4(double* p, Vec4 v) { std::memcpy(p, &v, sizeof v); }

// Shrink, lane by lane: |g| - t clamped at 0, negated where g < 0.
ENGINE_VEC_INLINE Vec8 Shrink8(Vec8 g, double t) {
    const Vec8 zero = {};
    // Negating the lanes where g is below 0 forms |g| as fabs does; the last select mirrors
    // Shrink, so a zero lane keeps the positive sign.
    const Vec8 magnitude = (g < zero ? -g : g) - t;
    const Vec8 clamped = magnitude > zero ? magnitude : zero;
    return g < zero ? -clamped : clamped;
}

// Eight reals into eight complex elements with imaginary parts 0.
ENGINE_VEC_INLINE void StoreAsComplex(ComplexValue* out, Vec8 v) {
    const Vec8 zero = {};
    // Indices 8 to 15 pick zeros, so this store writes (v0,0) to (v3,0) into out[0..3] and the
    // next writes v4..v7 into out[4..7].
    Store8(&out[0][0], __builtin_shufflevector(v, zero, 0, 8, 1, 9, 2, 10, 3, 11));
    Store8(&out[4][0], __builtin_shufflevector(v, zero, 4, 12, 5, 13, 6, 14, 7, 15));
}

// Four complex products a * b, formed as ComplexMultiply forms them:
// re = a.re b.re - a.im b.im, im = a.im b.re + a.re b.im.
ENGINE_VEC_INLINE Vec8 ComplexMultiply4(Vec8 a, Vec8 b) {
    // Per pair a = (ar, ai), b = (br, bi): a * bRe gives (ar br, ai br), swapped * bIm gives (ai
    // bi, ar bi); the exact sign product makes the real lane ar br - ai bi and leaves ai br + ar
    // bi.
    const Vec8 swapped = __builtin_shufflevector(a, a, 1, 0, 3, 2, 5, 4, 7, 6);
    const Vec8 bRe = __builtin_shufflevector(b, b, 0, 0, 2, 2, 4, 4, 6, 6);
    const Vec8 bIm = __builtin_shufflevector(b, b, 1, 1, 3, 3, 5, 5, 7, 7);
    const Vec8 sign = {-1.0, 1.0, -1.0, 1.0, -1.0, 1.0, -1.0, 1.0};
    return a * bRe + sign * (swapped * bIm);
}

}  // namespace

namespace DeconvolutionPasses {

ZARN_VECTOR_CLONES
void LoadRealPlane(const double* plane, ComplexValue* input, size_t n) {
    size_t i = 0;
    // Whole blocks of eight first, then the remainder one by one: for n = 21, indices 0..15 go
    // through vectors and 16..20 through the scalar loop.
    for (; i + 8 <= n; i += 8) StoreAsComplex(input + i, Load8(plane + i));
    for (; i < n; ++i) {
        input[i][0] = plane[i];
        input[i][1] = 0.0;
    }
}

ZARN_VECTOR_CLONES
void LoadShrunkDiffX(const double* x, ComplexValue* input, unsigned W, unsigned H, double t) {
    for (unsigned r = 0; r < H; ++r) {
        const double* row = x + static_cast<size_t>(r) * W;
        ComplexValue* in = input + static_cast<size_t>(r) * W;
        unsigned c = 0;
        // The strict bound keeps the read row[c + 1 .. c + 8] inside the row: for W = 10 one block
        // fills columns 0..7, the scalar loop column 8.
        for (; c + 8 < W; c += 8) StoreAsComplex(in + c, Shrink8(Load8(row + c + 1) - Load8(row + c), t));
        for (; c + 1 < W; ++c) {
            in[c][0] = Shrink(row[c + 1] - row[c], t);
            in[c][1] = 0.0;
        }
        // The last column has no right neighbour; written after the loops so it is set even when W
        // = 1 skips both, and Shrink(0, t) is 0 for any t >= 0.
        in[W - 1][0] = Shrink(0.0, t);
        in[W - 1][1] = 0.0;
    }
}

ZARN_VECTOR_CLONES
void LoadShrunkDiffY(const double* x, ComplexValue* input, unsigned W, unsigned H, double t) {
    const size_t inner = static_cast<size_t>(W) * (H - 1);
    size_t i = 0;
    // Rows are contiguous, so the vertical difference is x[i + W] - x[i] over one flat index; i +
    // 8 <= inner keeps the highest read, x[i + 7 + W], below W * H.
    for (; i + 8 <= inner; i += 8) StoreAsComplex(input + i, Shrink8(Load8(x + i + W) - Load8(x + i), t));
    for (; i < inner; ++i) {
        input[i][0] = Shrink(x[i + W] - x[i], t);
        input[i][1] = 0.0;
    }
    // The last row has no lower neighbour, so every element of it gets the shrunk zero difference.
    for (i = inner; i < inner + W; ++i) {
        input[i][0] = Shrink(0.0, t);
        input[i][1] = 0.0;
    }
}

ZARN_VECTOR_CLONES
void KeepSpectrumAndProduct(const ComplexValue* spectrum, const ComplexValue* factor, ComplexValue* kept,
                            ComplexValue* product, size_t n) {
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        // One load of four complex elements serves both the copy and the product.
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

ZARN_VECTOR_CLONES
void SolveSpectrum(const ComplexValue* wx, const ComplexValue* conjDx, const ComplexValue* wy,
                   const ComplexValue* conjDy, const ComplexValue* conjKB, const double* gradientPower,
                   const double* kernelPower, double c, ComplexValue* out, size_t n) {
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const Vec8 px = ComplexMultiply4(Load8(&wx[k][0]), Load8(&conjDx[k][0]));
        const Vec8 py = ComplexMultiply4(Load8(&wy[k][0]), Load8(&conjDy[k][0]));
        const Vec8 sum = px + py;
        // Powers are one real per element, so four of them fit a Vec4; the shuffle below repeats
        // each so re and im of an element share its denominator.
        const Vec4 denominator = c * Load4(gradientPower + k) + Load4(kernelPower + k);
        const Vec8 pairs = __builtin_shufflevector(denominator, denominator, 0, 0, 1, 1, 2, 2, 3, 3);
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

ZARN_VECTOR_CLONES
void SolveSpectrumSeparable(const ComplexValue* wx, const ComplexValue* conjDxRow, const ComplexValue* wy,
                            const ComplexValue* conjDyColumn, const ComplexValue* conjKB, const double* kernelPower,
                            double c, ComplexValue* out, unsigned W, unsigned H) {
    for (unsigned y = 0; y < H; ++y) {
        const size_t row = static_cast<size_t>(y) * W;
        // Every element of row y uses the same conj(Dy^)[y], so its squared magnitude and the
        // broadcast pair vector are formed once per row.
        const double dyRe = conjDyColumn[y][0];
        const double dyIm = conjDyColumn[y][1];
        const double powerY = dyRe * dyRe + dyIm * dyIm;
        const Vec8 dy = {dyRe, dyIm, dyRe, dyIm, dyRe, dyIm, dyRe, dyIm};
        unsigned x = 0;
        // x + 4 <= W keeps conjDxRow[x .. x + 3] in the row; for W = 10, columns 0..7 go through
        // vectors and 8, 9 through the scalar tail.
        for (; x + 4 <= W; x += 4) {
            const size_t k = row + x;
            const Vec8 dx = Load8(&conjDxRow[x][0]);
            const Vec8 px = ComplexMultiply4(Load8(&wx[k][0]), dx);
            const Vec8 py = ComplexMultiply4(Load8(&wy[k][0]), dy);
            const Vec8 sum = px + py;
            // Splits the four conj(Dx^) values into real and imaginary parts to rebuild |Dx^|^2 +
            // |Dy^|^2 per element, grouped as in the scalar line.
            const Vec4 dxRe = __builtin_shufflevector(dx, dx, 0, 2, 4, 6);
            const Vec4 dxIm = __builtin_shufflevector(dx, dx, 1, 3, 5, 7);
            const Vec4 power = (dxRe * dxRe + dxIm * dxIm) + powerY;
            const Vec4 denominator = c * power + Load4(kernelPower + k);
            const Vec8 pairs = __builtin_shufflevector(denominator, denominator, 0, 0, 1, 1, 2, 2, 3, 3);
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

ZARN_VECTOR_CLONES
void TakeEstimate(const ComplexValue* transformed, double divisor, const double* x, double* next, size_t n,
                  double* change, double* norm) {
    double sumChange = 0.0;
    double sumNorm = 0.0;
    size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const Vec8 t = Load8(&transformed[k][0]);
        // Even lanes are the real parts of four transformed elements; each is divided by divisor
        // before the difference and the squares.
        const Vec4 v = __builtin_shufflevector(t, t, 0, 2, 4, 6) / divisor;
        Store4(next + k, v);
        const Vec4 d = v - Load4(x + k);
        const Vec4 dd = d * d;
        const Vec4 vv = v * v;
        // The four lanes are added to the running sums one at a time in index order, so the
        // rounding sequence equals the scalar loop's; vector partial sums would reorder the
        // additions.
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

}  // namespace DeconvolutionPasses
