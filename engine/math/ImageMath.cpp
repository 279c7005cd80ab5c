/*
 * Builds and transforms planes stored as flat row-major arrays, where sample (x, y) is element y *
 * W + x. Kernel builders allocate with malloc and hand the result to PadToSize, which copies it
 * into a zeroed fftw_malloc plane and frees the source. FFTShift circularly shifts such a plane,
 * and the difference, norm and complex element-wise helpers keep no memory beyond the call.
 */
#include "engine/math/ImageMath.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fftw3.h>

double* CreateGaussianKernel(unsigned width, unsigned height, double sigma) {
    const size_t n = static_cast<size_t>(width) * height;
    double* kernel = static_cast<double*>(std::malloc(n * sizeof(double)));
    if (n == 0) return kernel;

    // The centre lies between samples for an even size: 5.5 for 12 samples.
    const double cx = (static_cast<double>(width) - 1.0) / 2.0;
    const double cy = (static_cast<double>(height) - 1.0) / 2.0;
    // This is 2 sigma^2 of exp(-r^2 / (2 sigma^2)). For width 3 and sigma 1 the middle row is
    // exp(-0.5), 1, exp(-0.5) before normalising.
    const double denominator = 2.0 * sigma * sigma;
    double sum = 0.0;
    for (unsigned y = 0; y < height; ++y) {
        const double dy = y - cy;
        for (unsigned x = 0; x < width; ++x) {
            const double dx = x - cx;
            const double value = std::exp(-(dx * dx + dy * dy) / denominator);
            kernel[static_cast<size_t>(y) * width + x] = value;
            sum += value;
        }
    }
    // Dividing by the sum makes the samples add to 1 for any sigma, so filtering with the kernel
    // leaves a constant plane unchanged.
    for (size_t i = 0; i < n; ++i) kernel[i] /= sum;
    return kernel;
}

double* PadToSize(const double* source, unsigned w, unsigned h, unsigned W, unsigned H, int release) {
    const size_t n = static_cast<size_t>(W) * H;
    double* plane = static_cast<double*>(fftw_malloc(n * sizeof(double)));
    if (n != 0) std::memset(plane, 0, n * sizeof(double));

    if (w == W && h == H) {
        if (n != 0) std::memcpy(plane, source, n * sizeof(double));
    } else {
        // Centres the block, rounding toward the right and bottom: W = 8 with w = 3 gives column 3
        // (samples 3 to 5, centre 4), and W = 8 with w = 2 also gives column 3.
        const unsigned column = (W - w + 1) / 2;
        const unsigned row = (H - h + 1) / 2;
        for (unsigned r = 0; r < h; ++r)
            std::memcpy(plane + static_cast<size_t>(row + r) * W + column, source + static_cast<size_t>(r) * w,
                        w * sizeof(double));
    }

    // The source is freed only after it has been copied. A source not from malloc must be passed
    // with another flag value.
    if (release == 1 && source != nullptr) std::free(const_cast<double*>(source));
    return plane;
}

double* CreatePaddedGaussian(unsigned w, unsigned h, double sigma, unsigned W, unsigned H) {
    return PadToSize(CreateGaussianKernel(w, h, sigma), w, h, W, H, 1);
}

double* CreatePaddedDiffKernelX(unsigned W, unsigned H) {
    double* filter = static_cast<double*>(std::malloc(2 * sizeof(double)));
    filter[0] = 1.0;
    filter[1] = -1.0;
    // With W = 8 the pair lands at columns 3 and 4. FFTShift by 4 moves the 1 to column 7 and the
    // -1 to column 0, so circular convolution with it gives in(x + 1) - in(x).
    return PadToSize(filter, 2, 1, W, H, 1);
}

double* CreatePaddedDiffKernelY(unsigned W, unsigned H) {
    double* filter = static_cast<double*>(std::malloc(2 * sizeof(double)));
    filter[0] = 1.0;
    filter[1] = -1.0;
    return PadToSize(filter, 1, 2, W, H, 1);
}

void FFTShift(const double* source, double* destination, unsigned W, unsigned H, int release) {
    const size_t n = static_cast<size_t>(W) * H;
    double* work = static_cast<double*>(std::malloc(n * sizeof(double)));

    const unsigned halfW = W / 2;
    const unsigned halfH = H / 2;
    const unsigned head = (W + 1) / 2;  // elements that move to columns halfW..W-1
    for (unsigned y = 0; y < H; ++y) {
        const double* from = source + static_cast<size_t>(y) * W;
        // Row y goes to row (y + H / 2) mod H. Within it, the first (W + 1) / 2 samples move right
        // by W / 2 and the rest wrap to the start: for W = 5, columns 0-2 land at 2-4 and columns
        // 3-4 at 0-1, which is (x + 2) mod 5.
        double* to = work + static_cast<size_t>((y + halfH) % H) * W;
        std::memcpy(to + halfW, from, head * sizeof(double));
        std::memcpy(to, from + head, halfW * sizeof(double));
    }
    if (n != 0) std::memcpy(destination, work, n * sizeof(double));

    if (release == 1 && source != nullptr) std::free(const_cast<double*>(source));
    std::free(work);
}

namespace {

// A difference taken in place reads a copy of the plane, so that no output
// sample is read after it was written. Points source at the copy and returns
// it for the caller to free (null when source and destination differ).
double* CopyIfInPlace(const double*& source, const double* destination, size_t n) {
    // Distinct arrays need no copy, and the null result makes the caller's free a no-op.
    if (source != destination) return nullptr;
    double* copy = static_cast<double*>(std::malloc(n * sizeof(double)));
    std::memcpy(copy, source, n * sizeof(double));
    source = copy;
    return copy;
}

}  // namespace

void ForwardDiffX(const double* source, double* destination, unsigned W, unsigned H) {
    const size_t n = static_cast<size_t>(W) * H;
    if (n == 0) return;
    double* copy = CopyIfInPlace(source, destination, n);
    for (unsigned y = 0; y < H; ++y) {
        const double* s = source + static_cast<size_t>(y) * W;
        double* d = destination + static_cast<size_t>(y) * W;
        // Each row is differenced on its own, so a row's last sample is never paired with the
        // first sample of the next row.
        for (unsigned x = 0; x + 1 < W; ++x) d[x] = s[x + 1] - s[x];
        d[W - 1] = 0.0;
    }
    std::free(copy);
}

void ForwardDiffY(const double* source, double* destination, unsigned W, unsigned H) {
    const size_t n = static_cast<size_t>(W) * H;
    if (n == 0) return;
    double* copy = CopyIfInPlace(source, destination, n);
    // In the flat array the sample below i is i + W, so one loop covers every row but the last. W
    // = 3, H = 2 gives destination[0..2] = source[3..5] - source[0..2] and zeros at 3..5.
    const size_t last = n - W;  // first element of row H - 1
    for (size_t i = 0; i < last; ++i) destination[i] = source[i + W] - source[i];
    for (size_t i = last; i < n; ++i) destination[i] = 0.0;
    std::free(copy);
}

double NormOfDifference(const double* a, const double* b, unsigned n) {
    double sum = 0.0;
    for (unsigned i = 0; i < n; ++i) {
        const double d = a[i] - b[i];
        sum += d * d;
    }
    return std::sqrt(sum);
}

double VectorNorm(const double* a, unsigned n) {
    double sum = 0.0;
    for (unsigned i = 0; i < n; ++i) sum += a[i] * a[i];
    return std::sqrt(sum);
}

void ComplexConjugate(const ComplexValue* source, ComplexValue* destination, unsigned W, unsigned H, int halfSpectrum) {
    const unsigned n = SpectrumElementCount(W, H, halfSpectrum);
    if (source != destination && n != 0)
        std::memcpy(destination, source, static_cast<size_t>(n) * sizeof(ComplexValue));
    for (unsigned k = 0; k < n; ++k) destination[k][1] *= -1.0;
}

void ComplexMultiply(const ComplexValue* a, const ComplexValue* b, ComplexValue* r, unsigned W, unsigned H,
                     int halfSpectrum) {
    const unsigned n = SpectrumElementCount(W, H, halfSpectrum);
    for (unsigned k = 0; k < n; ++k) {
        // Both parts go into locals before r is written, so r may alias a or b: writing r[k][0]
        // first would change a[k][0] before the imaginary part reads it.
        const double re = a[k][0] * b[k][0] - a[k][1] * b[k][1];
        const double im = a[k][1] * b[k][0] + a[k][0] * b[k][1];
        r[k][0] = re;
        r[k][1] = im;
    }
}

void ComplexAdd(const ComplexValue* a, const ComplexValue* b, ComplexValue* r, unsigned W, unsigned H,
                int halfSpectrum) {
    const unsigned n = SpectrumElementCount(W, H, halfSpectrum);
    for (unsigned k = 0; k < n; ++k) {
        r[k][0] = a[k][0] + b[k][0];
        r[k][1] = a[k][1] + b[k][1];
    }
}
