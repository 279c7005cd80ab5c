// Reference computations for the engine tests, written directly from their
// definitions (no transforms), for small planes.
#pragma once

#include <cmath>
#include <cstddef>
#include <random>
#include <vector>

namespace testref {

using Plane = std::vector<double>;

inline std::size_t Wrap(long v, long n) { return static_cast<std::size_t>(((v % n) + n) % n); }

// Circular filtering of a W x H plane (W, H even) with a kw x kh kernel that
// is centred on the origin: kernel sample (i, j) acts at the displacement
// direction * (i - kw / 2, j - kh / 2).
inline Plane CircularFilter(const Plane& in, int W, int H, const double* kernel, int kw, int kh, long direction) {
    Plane out(in.size(), 0.0);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            double sum = 0.0;
            for (int j = 0; j < kh; ++j)
                for (int i = 0; i < kw; ++i) {
                    const long dx = direction * (i - kw / 2), dy = direction * (j - kh / 2);
                    sum += kernel[j * kw + i] * in[Wrap(y - dy, H) * W + Wrap(x - dx, W)];
                }
            out[static_cast<std::size_t>(y) * W + x] = sum;
        }
    return out;
}

// Circular convolution with a kernel that the engine centres on the origin.
inline Plane CircularConvolve(const Plane& in, int W, int H, const double* kernel, int kw, int kh) {
    return CircularFilter(in, W, H, kernel, kw, kh, 1);
}

// The adjoint of CircularConvolve: correlation with the same kernel.
inline Plane CircularCorrelate(const Plane& in, int W, int H, const double* kernel, int kw, int kh) {
    return CircularFilter(in, W, H, kernel, kw, kh, -1);
}

// Normalised Gaussian of w x h samples centred on ((w - 1) / 2, (h - 1) / 2).
inline Plane Gaussian(int w, int h, double sigma) {
    Plane k(static_cast<std::size_t>(w) * h);
    double sum = 0.0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const double dx = x - (w - 1) / 2.0, dy = y - (h - 1) / 2.0;
            k[static_cast<std::size_t>(y) * w + x] = std::exp(-(dx * dx + dy * dy) / (2 * sigma * sigma));
            sum += k[static_cast<std::size_t>(y) * w + x];
        }
    for (double& v : k) v /= sum;
    return k;
}

inline Plane RandomPlane(std::size_t n, unsigned seed, double lo = 0.0, double hi = 1.0) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> dist(lo, hi);
    Plane p(n);
    for (double& v : p) v = dist(gen);
    return p;
}

// Soft shrinkage: g moved toward 0 by t, and 0 where |g| <= t.
inline double Shrink(double g, double t) {
    const double m = std::fmax(std::fabs(g) - t, 0.0);
    return g < 0 ? -m : m;
}

inline double MaxAbsDiff(const double* a, const double* b, std::size_t n) {
    double m = 0.0;
    for (std::size_t i = 0; i < n; ++i) m = std::fmax(m, std::fabs(a[i] - b[i]));
    return m;
}

inline double Distance(const Plane& a, const Plane& b) {
    double s = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
    return std::sqrt(s);
}

}  // namespace testref
