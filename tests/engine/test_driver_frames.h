// Test frames of the frame driver: 24-bit rows padded to 4 bytes, as the
// bridge takes and gives them.
#pragma once

#include <cstddef>
#include <vector>

// Bytes of one row of a frame that is width pixels wide.
inline size_t Stride(int width) { return ((size_t)width * 3 + 3) & ~(size_t)3; }

// A w x h frame with a busy pattern that differs with the seed; padding bytes 0.
inline std::vector<unsigned char> Frame(int w, int h, unsigned seed) {
    std::vector<unsigned char> f(Stride(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 3; ++c)
                f[y * Stride(w) + 3 * x + c] =
                    (unsigned char)((x * 37 + y * 19 + c * 71 + ((x * y + seed) % 23) * 5) & 255);
    return f;
}
