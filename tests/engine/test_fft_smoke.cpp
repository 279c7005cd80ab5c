// FFTW plans and runs a 2-D real transform from a plain g++ unit: the
// forward transform of a unit impulse at the origin is 1 everywhere.
#include <fftw3.h>
#include <gtest/gtest.h>

TEST(FftwToolchain, ImpulseTransformsToFlatSpectrum) {
    const int w = 8, h = 6;
    double* in = fftw_alloc_real(w * h);
    fftw_complex* out = fftw_alloc_complex(h * (w / 2 + 1));
    fftw_plan plan = fftw_plan_dft_r2c_2d(h, w, in, out, FFTW_ESTIMATE);
    for (int i = 0; i < w * h; ++i) in[i] = 0.0;
    in[0] = 1.0;
    fftw_execute(plan);
    for (int i = 0; i < h * (w / 2 + 1); ++i) {
        EXPECT_DOUBLE_EQ(out[i][0], 1.0) << "element " << i;
        EXPECT_DOUBLE_EQ(out[i][1], 0.0) << "element " << i;
    }
    fftw_destroy_plan(plan);
    fftw_free(in);
    fftw_free(out);
}
