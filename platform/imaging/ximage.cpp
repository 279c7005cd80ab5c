// CxImage: storage, pixel access, colour conversions and resizing.
//
// Resizing formulas (enlarging from w x h to W x H, or any other size):
//
//   The output pixel at column p and row q samples the source at
//     x = (p + 0.5) * (w / W) - 0.5,   y = (q + 0.5) * (h / H) - 0.5,
//   all in single precision; fx(x) = floor(x). A tap outside the image takes
//   the nearest pixel inside it (column and row clamped).
//
//   Kernel methods (Lanczos and the other windowed kernels) of radius r use
//   2r x 2r taps at columns fx(x)-r+1 .. fx(x)+r and rows fx(y)-r+1 ..
//   fx(y)+r. A tap's weight is K(col - x) * K(row - y): each factor is
//   computed in double from the single-precision distance and rounded to
//   single precision, and so is their product. Each channel is the plain
//   weighted sum (not divided by the sum of the weights), accumulated in
//   single precision row by row and, within a row, column by column, then
//   clamped to 0..255 and truncated toward zero. Lanczos: K(t) = sinc(t) *
//   sinc(t / 6) for |t| <= 6, K(0) = 1, sinc(t) = sin(pi t) / (pi t).
//
//   Bilinear: the neighbours (x0, y0), (x0+1, y0), (x0, y0+1), (x0+1, y0+1)
//   with x0 = fx(x), y0 = fx(y), fx = x - x0, fy = y - y0. When all four lie
//   inside the image the weights are integers in units of 1/256:
//     wx = (int)(256 fx), wy = (int)(256 fy), w11 = (wx * wy) >> 8,
//     w10 = wx - w11, w01 = wy - w11, w00 = 256 - wx - wy + w11,
//   and each channel is (w00 p00 + w10 p10 + w01 p01 + w11 p11) >> 8.
//   Otherwise the weights are single precision: w11 = fx fy, w10 = fx - fx fy,
//   w01 = fy - fx fy, w00 = 1 - fx - fy + fx fy, and each channel is the sum
//   w00 p00 + w10 p10 + w01 p01 + w11 p11 truncated toward zero.
//
// The library is compiled with floating-point contraction off, so that no
// multiply-add is fused and every product and sum is rounded as written.
#include "platform/imaging/ximage.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/mathkit/vector_clones.h"

namespace {

// Largest side the kit accepts: pixel coordinates stay exact in single
// precision (p + 0.5 needs p < 2^23).
const uint32_t kMaxSide = 1u << 23;

inline uint8_t ClampByteFromInt(long v) { return (uint8_t)(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Clamps to 0..255, then truncates toward zero.
inline uint8_t ClampTruncFloat(float v) {
    if (!(v > 0.0f)) return 0;  // also catches NaN
    if (v > 255.0f) return 255;
    return (uint8_t)(int)v;
}

bool RowLayout(uint64_t width, uint64_t height, uint32_t* stride, size_t* bytes) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    uint64_t s = (3 * width + 3) & ~(uint64_t)3;
    uint64_t total = s * height;
    if (total > (uint64_t)(SIZE_MAX / 2)) return false;
    *stride = (uint32_t)s;
    *bytes = (size_t)total;
    return true;
}

// ---- kernels ---------------------------------------------------------------

const double kPi = 3.14159265358979323846;

double Sinc(double t) {
    if (t == 0.0) return 1.0;
    double a = kPi * t;
    return std::sin(a) / a;
}

double Lanczos6(double t) {
    if (t == 0.0) return 1.0;
    if (std::fabs(t) > 6.0) return 0.0;
    return Sinc(t) * Sinc(t / 6.0);
}

double CubicConvolution(double t) {  // a = -0.5
    const double a = -0.5;
    t = std::fabs(t);
    if (t <= 1.0) return ((a + 2.0) * t - (a + 3.0)) * t * t + 1.0;
    if (t < 2.0) return ((a * t - 5.0 * a) * t + 8.0 * a) * t - 4.0 * a;
    return 0.0;
}

double CubicBSpline(double t) {
    t = std::fabs(t);
    if (t < 1.0) return (4.0 - 6.0 * t * t + 3.0 * t * t * t) / 6.0;
    if (t < 2.0) {
        double u = 2.0 - t;
        return u * u * u / 6.0;
    }
    return 0.0;
}

double Mitchell(double t) {  // B = C = 1/3
    const double B = 1.0 / 3.0, C = 1.0 / 3.0;
    t = std::fabs(t);
    if (t < 1.0) return ((12 - 9 * B - 6 * C) * t * t * t + (-18 + 12 * B + 6 * C) * t * t + (6 - 2 * B)) / 6.0;
    if (t < 2.0)
        return ((-B - 6 * C) * t * t * t + (6 * B + 30 * C) * t * t + (-12 * B - 48 * C) * t + (8 * B + 24 * C)) / 6.0;
    return 0.0;
}

double Sinc3(double t) { return std::fabs(t) > 3.0 ? 0.0 : Sinc(t); }

double Hamming3(double t) {
    if (std::fabs(t) > 3.0) return 0.0;
    return Sinc(t) * (0.54 + 0.46 * std::cos(kPi * t / 3.0));
}

struct KernelShape {
    double (*fn)(double);
    int radius;
};

bool KernelFor(int method, KernelShape* shape) {
    switch (method) {
        case CxImage::IM_LANCZOS:
            *shape = {Lanczos6, 6};
            return true;
        case CxImage::IM_BICUBIC:
            *shape = {CubicConvolution, 2};
            return true;
        case CxImage::IM_BSPLINE:
            *shape = {CubicBSpline, 2};
            return true;
        case CxImage::IM_MITCHELL:
            *shape = {Mitchell, 2};
            return true;
        case CxImage::IM_SINC:
            *shape = {Sinc3, 3};
            return true;
        case CxImage::IM_HAMMING:
            *shape = {Hamming3, 3};
            return true;
        default:
            return false;
    }
}

// Sample position of output index i along an axis of srcLen -> dstLen.
inline float SamplePos(long i, float ratio) { return ((float)i + 0.5f) * ratio - 0.5f; }

// Per output index along one axis: the first tap and the 2r weights.
struct AxisTaps {
    int taps = 0;
    std::vector<long> first;    // first tap coordinate (may lie outside)
    std::vector<float> weight;  // taps values per output index
};

void BuildAxisTaps(long srcLen, long dstLen, const KernelShape& k, AxisTaps* a) {
    const float ratio = (float)srcLen / (float)dstLen;
    a->taps = 2 * k.radius;
    a->first.resize(dstLen);
    a->weight.resize((size_t)dstLen * a->taps);
    for (long i = 0; i < dstLen; ++i) {
        float x = SamplePos(i, ratio);
        long base = (long)std::floor(x);
        long f = base - k.radius + 1;
        a->first[i] = f;
        for (int t = 0; t < a->taps; ++t) {
            float d = (float)(f + t) - x;
            a->weight[(size_t)i * a->taps + t] = (float)k.fn((double)d);
        }
    }
}

// The axis repeats with period P when index i + P uses the taps of i shifted
// by one source pixel and the very same weights. Integer magnifications give
// this (P = the magnification), which lets whole phases run as vectors.
long FindPeriod(long srcLen, long dstLen, const AxisTaps& a) {
    if (dstLen % srcLen != 0) return 0;
    long P = dstLen / srcLen;
    for (long i = P; i < dstLen; ++i) {
        if (a.first[i] != a.first[i - P] + 1) return 0;
        if (std::memcmp(&a.weight[(size_t)i * a.taps], &a.weight[(size_t)(i - P) * a.taps], sizeof(float) * a.taps) !=
            0)
            return 0;
    }
    return P;
}

typedef float VecF __attribute__((vector_size(64)));
const int kLanes = (int)(sizeof(VecF) / sizeof(float));

// Always inlined: no vector crosses a call between code built for different
// vector units.
inline __attribute__((always_inline)) VecF LoadVec(const float* p) {
    VecF v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Source channels as single-precision planes, columns padded on both sides
// with the repeated edge so that taps need no clamping. Column c of the
// source is at index c - col0 of a row.
struct PlanarSource {
    long col0 = 0;
    long rowLen = 0;
    long height = 0;
    std::vector<float> data;  // 3 planes of height x rowLen
    const float* Row(int ch, long y) const { return &data[((size_t)ch * height + (size_t)y) * rowLen]; }
};

bool BuildPlanar(const uint8_t* bits, uint32_t stride, long w, long h, long colMin, long colEnd, PlanarSource* s) {
    s->col0 = std::min(0L, colMin);
    s->rowLen = std::max(w, colEnd) - s->col0;
    s->height = h;
    try {
        s->data.resize((size_t)3 * h * s->rowLen);
    } catch (...) {
        return false;
    }
    for (long y = 0; y < h; ++y) {
        const uint8_t* src = bits + (size_t)y * stride;
        float* r[3] = {&s->data[((size_t)0 * h + y) * s->rowLen], &s->data[((size_t)1 * h + y) * s->rowLen],
                       &s->data[((size_t)2 * h + y) * s->rowLen]};
        for (long i = 0; i < s->rowLen; ++i) {
            long c = std::min(std::max(i + s->col0, 0L), w - 1);
            for (int ch = 0; ch < 3; ++ch) r[ch][i] = (float)src[3 * c + ch];
        }
    }
    return true;
}

// Kernel resize of one output row, lanes running over output columns of one
// phase. Every lane accumulates its taps in the scalar order.
// Two groups of lanes are summed side by side: six independent sums keep the
// adder busy, where three would wait on each other.
template <int TAPS>
inline __attribute__((always_inline)) void KernelRowPhased(const PlanarSource& s, const AxisTaps& ax, long period,
                                                           const float* wy, const float* const* rows[3], long W,
                                                           uint8_t* out) {
    for (long ph = 0; ph < period && ph < W; ++ph) {
        const long lanes = (W - ph + period - 1) / period;
        const float* wx = &ax.weight[(size_t)ph * TAPS];
        const long firstIdx = ax.first[ph] - s.col0;
        for (long k0 = 0; k0 < lanes; k0 += 2 * kLanes) {
            VecF a0 = {}, a1 = {}, a2 = {}, b0 = {}, b1 = {}, b2 = {};
            for (int j = 0; j < TAPS; ++j) {
                const float* r0 = rows[0][j] + firstIdx + k0;
                const float* r1 = rows[1][j] + firstIdx + k0;
                const float* r2 = rows[2][j] + firstIdx + k0;
                const float wyj = wy[j];
                for (int i = 0; i < TAPS; ++i) {
                    const float wgt = wx[i] * wyj;
                    a0 = a0 + wgt * LoadVec(r0 + i);
                    a1 = a1 + wgt * LoadVec(r1 + i);
                    a2 = a2 + wgt * LoadVec(r2 + i);
                    b0 = b0 + wgt * LoadVec(r0 + kLanes + i);
                    b1 = b1 + wgt * LoadVec(r1 + kLanes + i);
                    b2 = b2 + wgt * LoadVec(r2 + kLanes + i);
                }
            }
            const long n = std::min((long)2 * kLanes, lanes - k0);
            for (long l = 0; l < n; ++l) {
                uint8_t* px = out + 3 * (ph + period * (k0 + l));
                const bool first = l < kLanes;
                const long m = first ? l : l - kLanes;
                px[0] = ClampTruncFloat(first ? a0[m] : b0[m]);
                px[1] = ClampTruncFloat(first ? a1[m] : b1[m]);
                px[2] = ClampTruncFloat(first ? a2[m] : b2[m]);
            }
        }
    }
}

// The Lanczos rows carry nearly all of the resize's work: built for the
// widest vector unit the processor has. Every clone rounds each product and
// sum as the scalar code does (no fused multiply-add is ever formed).
ZARN_VECTOR_CLONES void LanczosRowPhased(const PlanarSource& s, const AxisTaps& ax, long period, const float* wy,
                                         const float* const* rows[3], long W, uint8_t* out) {
    KernelRowPhased<12>(s, ax, period, wy, rows, W, out);
}

void KernelRowScalar(const PlanarSource& s, const AxisTaps& ax, const float* wy, const float* const* rows[3], long W,
                     uint8_t* out) {
    const int taps = ax.taps;
    for (long p = 0; p < W; ++p) {
        const float* wx = &ax.weight[(size_t)p * taps];
        const long firstIdx = ax.first[p] - s.col0;
        for (int ch = 0; ch < 3; ++ch) {
            float acc = 0.0f;
            for (int j = 0; j < taps; ++j) {
                const float* r = rows[ch][j] + firstIdx;
                for (int i = 0; i < taps; ++i) acc = acc + (wx[i] * wy[j]) * r[i];
            }
            out[3 * p + ch] = ClampTruncFloat(acc);
        }
    }
}

void ResampleKernel(long w, long h, uint8_t* dst, uint32_t dstStride, long W, long H, const KernelShape& k,
                    const PlanarSource& s, const AxisTaps& ax, const AxisTaps& ay) {
    const long period = FindPeriod(w, W, ax);
    const int taps = ax.taps;
    std::vector<const float*> rowPtr((size_t)3 * taps);
    const float* const* rows[3] = {&rowPtr[0], &rowPtr[taps], &rowPtr[2 * taps]};
    for (long q = 0; q < H; ++q) {
        for (int j = 0; j < taps; ++j) {
            long y = std::min(std::max(ay.first[q] + j, 0L), h - 1);
            for (int ch = 0; ch < 3; ++ch) rowPtr[(size_t)ch * taps + j] = s.Row(ch, y);
        }
        const float* wy = &ay.weight[(size_t)q * taps];
        uint8_t* out = dst + (size_t)q * dstStride;
        if (period > 0 && k.radius == 6)
            LanczosRowPhased(s, ax, period, wy, rows, W, out);
        else if (period > 0 && k.radius == 3)
            KernelRowPhased<6>(s, ax, period, wy, rows, W, out);
        else if (period > 0 && k.radius == 2)
            KernelRowPhased<4>(s, ax, period, wy, rows, W, out);
        else
            KernelRowScalar(s, ax, wy, rows, W, out);
    }
}

bool ResampleWithKernel(const uint8_t* src, uint32_t srcStride, long w, long h, uint8_t* dst, uint32_t dstStride,
                        long W, long H, const KernelShape& k) {
    AxisTaps ax, ay;
    PlanarSource s;
    try {
        BuildAxisTaps(w, W, k, &ax);
        BuildAxisTaps(h, H, k, &ay);
    } catch (...) {
        return false;
    }
    long colMin = ax.first[0], colMax = ax.first[0];
    for (long p = 0; p < W; ++p) {
        colMin = std::min(colMin, ax.first[p]);
        colMax = std::max(colMax, ax.first[p]);
    }
    // Room for the taps of the last two lane groups of a phase, which run
    // past the last output column.
    const long colEnd = colMax + ax.taps + 2 * kLanes + 1;
    if (!BuildPlanar(src, srcStride, w, h, colMin - kLanes, colEnd, &s)) return false;
    ResampleKernel(w, h, dst, dstStride, W, H, k, s, ax, ay);
    return true;
}

// Per output index along one axis for the bilinear resize.
struct LinearAxis {
    long i0, i1;  // the two neighbours, clamped into the image
    float f;      // fraction
    int w256;     // (int)(256 f)
    bool inside;  // both unclamped neighbours inside the image
};

bool BuildLinearAxis(long srcLen, long dstLen, std::vector<LinearAxis>* axis) {
    try {
        axis->resize(dstLen);
    } catch (...) {
        return false;
    }
    const float ratio = (float)srcLen / (float)dstLen;
    for (long i = 0; i < dstLen; ++i) {
        float x = SamplePos(i, ratio);
        float fl = std::floor(x);
        long b = (long)fl;
        LinearAxis& a = (*axis)[i];
        a.f = x - fl;
        a.w256 = (int)(256.0f * a.f);
        a.inside = b >= 0 && b + 1 <= srcLen - 1;
        a.i0 = std::min(std::max(b, 0L), srcLen - 1);
        a.i1 = std::min(std::max(b + 1, 0L), srcLen - 1);
    }
    return true;
}

bool ResampleBilinear(const uint8_t* src, uint32_t srcStride, long w, long h, uint8_t* dst, uint32_t dstStride, long W,
                      long H) {
    std::vector<LinearAxis> ax, ay;
    if (!BuildLinearAxis(w, W, &ax) || !BuildLinearAxis(h, H, &ay)) return false;
    for (long q = 0; q < H; ++q) {
        const LinearAxis& Y = ay[q];
        const uint8_t* r0 = src + (size_t)Y.i0 * srcStride;
        const uint8_t* r1 = src + (size_t)Y.i1 * srcStride;
        uint8_t* out = dst + (size_t)q * dstStride;
        for (long p = 0; p < W; ++p) {
            const LinearAxis& X = ax[p];
            const uint8_t* p00 = r0 + 3 * X.i0;
            const uint8_t* p10 = r0 + 3 * X.i1;
            const uint8_t* p01 = r1 + 3 * X.i0;
            const uint8_t* p11 = r1 + 3 * X.i1;
            if (X.inside && Y.inside) {
                const int wx = X.w256, wy = Y.w256;
                const int w11 = (wx * wy) >> 8;
                const int w10 = wx - w11;
                const int w01 = wy - w11;
                const int w00 = 256 - wx - wy + w11;
                for (int ch = 0; ch < 3; ++ch)
                    out[3 * p + ch] = (uint8_t)((w00 * p00[ch] + w10 * p10[ch] + w01 * p01[ch] + w11 * p11[ch]) >> 8);
            } else {
                const float fx = X.f, fy = Y.f;
                const float w11 = fx * fy;
                const float w10 = fx - w11;
                const float w01 = fy - w11;
                const float w00 = 1.0f - fx - fy + w11;
                for (int ch = 0; ch < 3; ++ch) {
                    float v = w00 * (float)p00[ch] + w10 * (float)p10[ch] + w01 * (float)p01[ch] + w11 * (float)p11[ch];
                    out[3 * p + ch] = ClampTruncFloat(v);
                }
            }
        }
    }
    return true;
}

}  // namespace

CxImage::CxImage(uint32_t imageType) { (void)imageType; }

CxImage::CxImage(const CxImage& src, bool copyPixels, bool copySelection, bool copyAlpha) {
    (void)copySelection;
    (void)copyAlpha;
    if (!src.IsValid()) return;
    if (!Create(src.m_nWidth, src.m_nHeight, 24)) return;
    if (copyPixels)
        std::memcpy(m_pBits, src.m_pBits, (size_t)m_nStride * m_nHeight);
    else
        Clear(0);
}

CxImage::~CxImage() { Destroy(); }

uint8_t* CxImage::Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t imageType) {
    (void)imageType;
    Destroy();
    if (bitsPerPixel != 24) return nullptr;
    uint32_t stride;
    size_t bytes;
    if (!RowLayout(width, height, &stride, &bytes)) return nullptr;
    uint8_t* bits = (uint8_t*)std::malloc(bytes);
    if (!bits) return nullptr;
    Adopt(bits, width, height, stride);
    return m_pBits;
}

void CxImage::Adopt(uint8_t* bits, uint32_t width, uint32_t height, uint32_t stride) {
    m_pBits = bits;
    m_nWidth = width;
    m_nHeight = height;
    m_nStride = stride;
}

bool CxImage::Destroy() {
    std::free(m_pBits);
    m_pBits = nullptr;
    m_nWidth = m_nHeight = m_nStride = 0;
    return true;
}

void CxImage::Clear(uint8_t value) {
    if (m_pBits) std::memset(m_pBits, value, (size_t)m_nStride * m_nHeight);
}

// Both conversions live here, in a unit built without floating-point
// contraction, so that each product and sum is rounded as written. The
// single-pixel and the row forms share one core each.
namespace {

inline __attribute__((always_inline)) void YuvFromRgb(int R, int G, int B, uint8_t* y, uint8_t* u, uint8_t* v) {
    const int Y = (int)((double)0.587f * G + (double)0.299f * R + (double)0.114f * B);
    const int U = (int)((double)(B - Y) * (double)0.565f + 128.0);
    const int V = (int)((double)(R - Y) * (double)0.713f + 128.0);
    *y = ClampByteFromInt(Y);
    *u = ClampByteFromInt(U);
    *v = ClampByteFromInt(V);
}

inline __attribute__((always_inline)) void RgbFromYuv(int Y, int Ub, int Vb, uint8_t* r, uint8_t* g, uint8_t* b) {
    const int U = Ub - 128;
    const int V = Vb - 128;
    const int R = (int)(Y + (double)1.403f * V);
    const int G = (int)(Y - (double)0.344f * U - (double)0.714f * V);
    const int B = (int)(Y + (double)1.77f * U);
    *r = ClampByteFromInt(R);
    *g = ClampByteFromInt(G);
    *b = ClampByteFromInt(B);
}

}  // namespace

RGBQUAD CxImage::RGBtoYUV(RGBQUAD rgb) {
    RGBQUAD out;
    YuvFromRgb(rgb.rgbRed, rgb.rgbGreen, rgb.rgbBlue, &out.rgbRed, &out.rgbGreen, &out.rgbBlue);
    out.rgbReserved = 0;
    return out;
}

RGBQUAD CxImage::YUVtoRGB(RGBQUAD yuv) {
    RGBQUAD out;
    RgbFromYuv(yuv.rgbRed, yuv.rgbGreen, yuv.rgbBlue, &out.rgbRed, &out.rgbGreen, &out.rgbBlue);
    out.rgbReserved = 0;
    return out;
}

ZARN_VECTOR_CLONES __attribute__((optimize("tree-vectorize"))) void CxImage::RGBtoYUVRow(const uint8_t* bgr, uint8_t* y,
                                                                                         uint8_t* u, uint8_t* v,
                                                                                         size_t count) {
    for (size_t i = 0; i < count; ++i) YuvFromRgb(bgr[3 * i + 2], bgr[3 * i + 1], bgr[3 * i], &y[i], &u[i], &v[i]);
}

ZARN_VECTOR_CLONES __attribute__((optimize("tree-vectorize"))) void CxImage::YUVtoRGBRow(const uint8_t* y,
                                                                                         const uint8_t* u,
                                                                                         const uint8_t* v, uint8_t* bgr,
                                                                                         size_t count) {
    for (size_t i = 0; i < count; ++i) RgbFromYuv(y[i], u[i], v[i], &bgr[3 * i + 2], &bgr[3 * i + 1], &bgr[3 * i]);
}

bool CxImage::Resample2(long newWidth, long newHeight, InterpolationMethod method, OverflowMethod overflow,
                        CxImage* dst, bool disableAveraging) {
    (void)overflow;
    (void)disableAveraging;
    if (!IsValid() || newWidth < 1 || newHeight < 1) return false;
    uint32_t stride;
    size_t bytes;
    if (!RowLayout((uint64_t)newWidth, (uint64_t)newHeight, &stride, &bytes)) return false;
    // A destination of the new size takes the result in its own memory.
    const bool reuse = dst && dst != this && dst->IsValid() && dst->m_nWidth == newWidth &&
                       dst->m_nHeight == newHeight && dst->m_nStride == stride;
    uint8_t* bits = reuse ? dst->m_pBits : (uint8_t*)std::malloc(bytes);
    if (!bits) return false;
    // Row padding is never written by the filters; keep it defined.
    if (stride != 3 * (uint32_t)newWidth)
        for (long q = 0; q < newHeight; ++q)
            std::memset(bits + (size_t)q * stride + 3 * newWidth, 0, stride - 3 * newWidth);

    KernelShape k;
    bool ok = KernelFor(method, &k)
                  ? ResampleWithKernel(m_pBits, m_nStride, m_nWidth, m_nHeight, bits, stride, newWidth, newHeight, k)
                  : ResampleBilinear(m_pBits, m_nStride, m_nWidth, m_nHeight, bits, stride, newWidth, newHeight);
    if (!ok) {
        if (!reuse) std::free(bits);
        return false;
    }
    if (reuse) return true;
    CxImage* target = dst ? dst : this;
    target->Destroy();
    target->Adopt(bits, (uint32_t)newWidth, (uint32_t)newHeight, stride);
    return true;
}
