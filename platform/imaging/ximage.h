// CxImage: the imaging kit of the frame engine.
//
// A small 24-bit image container with pixel access, the kit's colour
// conversions between red-green-blue and Y-U-V, and resizing. Only what the
// frame driver needs is here:
//
//  * images are 24 bits per pixel, rows of 3 bytes a pixel stored top-down
//    (row y is the row that SetPixelColor wrote at y), each row padded to a
//    multiple of 4 bytes; a pixel's bytes are blue, green, red in memory;
//  * RGBtoYUV / YUVtoRGB use single-precision constants with double
//    arithmetic, truncation toward zero and clamping to 0..255;
//  * Resample2 enlarges or shrinks with a windowed-sinc (Lanczos, radius 6)
//    or a bilinear filter; samples that fall outside the image repeat its
//    edge. The exact formulas are in ximage.cpp.
//
// Plain C++ only; built by g++. No operation throws: failures are reported
// by the result (null or false).
#pragma once

#include <cstddef>
#include <cstdint>

#ifndef ZARN_RGBQUAD_DEFINED
#define ZARN_RGBQUAD_DEFINED
// One colour: blue, green, red and a reserved (alpha) byte.
struct RGBQUAD {
    uint8_t rgbBlue;
    uint8_t rgbGreen;
    uint8_t rgbRed;
    uint8_t rgbReserved;
};
#endif

class CxImage {
public:
    // Interpolation methods of Resample2. The frame driver passes
    // IM_LANCZOS and IM_BILINEAR. The other named methods are accepted and
    // run through the same tap machinery as IM_LANCZOS, each with its own
    // kernel and radius (plain weighted sum, not normalised):
    //   IM_BSPLINE  cubic B-spline, radius 2
    //   IM_BICUBIC  cubic convolution with a = -0.5, radius 2
    //   IM_HAMMING  sinc with a Hamming window, radius 3
    //   IM_SINC     plain sinc cut at radius 3
    //   IM_MITCHELL Mitchell-Netravali, B = C = 1/3, radius 2
    // Any other value resamples bilinearly.
    enum InterpolationMethod {
        IM_BILINEAR = 2,
        IM_BSPLINE = 3,
        IM_BICUBIC = 4,
        IM_LANCZOS = 6,
        IM_HAMMING = 9,
        IM_SINC = 10,
        IM_MITCHELL = 15
    };
    // Edge rule of Resample2. Only repetition of the edge exists; any value
    // repeats the edge.
    enum OverflowMethod { OM_REPEAT = 5 };

    // An empty image. The image type is accepted and not used.
    explicit CxImage(uint32_t imageType = 0);
    // An independent copy of src (its pixels when copyPixels; the other two
    // flags have nothing to copy in a 24-bit image without selection). A copy
    // of an empty image, or one for which no memory can be had, is empty.
    CxImage(const CxImage& src, bool copyPixels = true, bool copySelection = true, bool copyAlpha = true);
    CxImage& operator=(const CxImage&) = delete;
    virtual ~CxImage();

    // Makes a 24-bit image of width x height with undefined contents; any
    // earlier image is released first. Returns the pixel memory, or null
    // (and an empty image) when bitsPerPixel is not 24, a size is 0 or too
    // large, or no memory can be had.
    uint8_t* Create(uint32_t width, uint32_t height, uint32_t bitsPerPixel, uint32_t imageType = 0);
    // Releases the pixel memory; the image becomes empty. Returns true.
    bool Destroy();
    bool IsValid() const { return m_pBits != nullptr; }

    // Sets every pixel byte (and the row padding) to value.
    void Clear(uint8_t value = 0);

    uint32_t GetWidth() const { return m_nWidth; }
    uint32_t GetHeight() const { return m_nHeight; }
    uint32_t GetBpp() const { return m_pBits ? 24u : 0u; }
    // Bytes per stored row, padding included.
    uint32_t GetEffWidth() const { return m_nStride; }
    // The first byte of row y (top-down), or null when y is outside.
    uint8_t* GetBits(uint32_t y = 0) const {
        return (m_pBits && y < m_nHeight) ? m_pBits + (size_t)y * m_nStride : nullptr;
    }

    // The pixel's blue, green and red bytes; reserved byte 0 (a 24-bit image
    // has no alpha). Outside the image: all bytes 0.
    RGBQUAD GetPixelColor(long x, long y, bool getAlpha = true) const {
        (void)getAlpha;
        RGBQUAD c = {0, 0, 0, 0};
        if (Inside(x, y)) {
            const uint8_t* p = m_pBits + (size_t)y * m_nStride + (size_t)x * 3;
            c.rgbBlue = p[0];
            c.rgbGreen = p[1];
            c.rgbRed = p[2];
        }
        return c;
    }
    // Sets the pixel's blue, green and red bytes; outside the image nothing
    // happens. There is no alpha to set.
    void SetPixelColor(long x, long y, RGBQUAD c, bool setAlpha = false) {
        (void)setAlpha;
        if (Inside(x, y)) {
            uint8_t* p = m_pBits + (size_t)y * m_nStride + (size_t)x * 3;
            p[0] = c.rgbBlue;
            p[1] = c.rgbGreen;
            p[2] = c.rgbRed;
        }
    }

    // Y in the red byte, U in the green byte, V in the blue byte, 0 reserved:
    //   Y = 0.587 G + 0.299 R + 0.114 B (summed in this order),
    //   U = (B - Y) * 0.565 + 128,  V = (R - Y) * 0.713 + 128,
    // single-precision constants, double arithmetic, each result truncated
    // toward zero and then clamped to 0..255 (U and V use Y before clamping).
    static RGBQUAD RGBtoYUV(RGBQUAD rgb);
    // Y from the red byte, U from the green, V from the blue (both less 128);
    //   R = Y + 1.403 V,  G = Y - 0.344 U - 0.714 V,  B = Y + 1.77 U,
    // in the same arithmetic; the result carries R, G, B in the red, green
    // and blue bytes, 0 reserved.
    static RGBQUAD YUVtoRGB(RGBQUAD yuv);
    // The same conversions over count pixels at once: bgr holds 3 bytes a
    // pixel (blue, green, red, as the image stores them); y, u and v one
    // byte a pixel each.
    static void RGBtoYUVRow(const uint8_t* bgr, uint8_t* y, uint8_t* u, uint8_t* v, size_t count);
    static void YUVtoRGBRow(const uint8_t* y, const uint8_t* u, const uint8_t* v, uint8_t* bgr, size_t count);

    // Resizes to newWidth x newHeight. With dst null the image itself is
    // replaced; otherwise dst receives the result and this image stays (a dst
    // that already has the new size keeps its memory and takes the pixels). The
    // kit has no averaging for shrinking: every size samples the same way,
    // and disableAveraging is accepted and not used. Returns false (and
    // changes nothing) for an empty image, a size below 1 or too large, or
    // when no memory can be had.
    bool Resample2(long newWidth, long newHeight, InterpolationMethod method = IM_BILINEAR,
                   OverflowMethod overflow = OM_REPEAT, CxImage* dst = nullptr, bool disableAveraging = false);

private:
    bool Inside(long x, long y) const {
        return m_pBits && x >= 0 && y >= 0 && (unsigned long)x < m_nWidth && (unsigned long)y < m_nHeight;
    }
    void Adopt(uint8_t* bits, uint32_t width, uint32_t height, uint32_t stride);

    uint8_t* m_pBits = nullptr;
    uint32_t m_nWidth = 0;
    uint32_t m_nHeight = 0;
    uint32_t m_nStride = 0;
};
