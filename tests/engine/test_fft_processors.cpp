// The transform objects: factory, layouts, scaling, copies and life cycle,
// checked against a directly computed discrete Fourier transform.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numeric>
#include <vector>

#include "engine/fft/FFTProcessor.h"
#include "tests/engine/test_math_helpers.h"

namespace {

using cd = std::complex<double>;

// X(kx, ky) = sum over x, y of in(x, y) exp(sign * 2 pi i (kx x / W + ky y / H)).
std::vector<cd> NaiveDFT(const std::vector<cd>& in, int W, int H, int sign) {
    // Each output element is a full double sum over every input sample, so the cost grows with the
    // square of W * H; that is why it is only run on the small planes below.
    std::vector<cd> out(in.size());
    const double pi = std::acos(-1.0);
    for (int ky = 0; ky < H; ++ky)
        for (int kx = 0; kx < W; ++kx) {
            cd sum = 0.0;
            for (int y = 0; y < H; ++y)
                for (int x = 0; x < W; ++x) {
                    // Sign -1 is the forward direction and +1 the backward one, both unnormalised
                    // here. For example, with W = 4, kx = 1, x = 2 and ky = 0 the angle is sign *
                    // pi, so that sample is multiplied by -1.
                    const double angle = sign * 2 * pi * (double(kx) * x / W + double(ky) * y / H);
                    sum += in[y * W + x] * cd(std::cos(angle), std::sin(angle));
                }
            out[ky * W + kx] = sum;
        }
    return out;
}

std::vector<double> Interleave(const std::vector<cd>& v) {
    // The result holds real and imaginary parts alternately, the same layout the tests read
    // through C() and index as 2 * k and 2 * k + 1.
    std::vector<double> out(2 * v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        out[2 * i] = v[i].real();
        out[2 * i + 1] = v[i].imag();
    }
    return out;
}

// Hands a double vector to the processor calls as complex elements. Element k is the doubles at 2
// * k and 2 * k + 1, so the vector must hold twice as many doubles as elements.
ComplexValue* C(std::vector<double>& v) { return reinterpret_cast<ComplexValue*>(v.data()); }

std::unique_ptr<CFFTProcessor> Make(int W, int H, int type) {
    // The last argument is the one FFTThreads sets to 2 for a multi-threaded object; every other
    // test uses 1.
    return std::unique_ptr<CFFTProcessor>(CreateFFTProcessor(W, H, type, 1));
}

// The plane transformed by fwd and back by bwd (unwritten samples stay -1).
std::vector<double> RoundTrip(CFFTProcessor& fwd, CFFTProcessor& bwd, const std::vector<double>& plane) {
    // The spectrum has room for W * H complex elements, enough for a full spectrum. Filling back
    // with -1 makes any sample the backward object did not write stand out.
    std::vector<double> spectrum(2 * plane.size()), back(plane.size(), -1.0);
    fwd.SetRealInput(plane.data(), 0);
    fwd.Execute();
    // Flag 0 moves all W * H elements, as FFTCopies shows, so the half-spectrum pair passes its
    // whole output buffer across as well.
    fwd.GetComplexOutput(C(spectrum), 0);
    bwd.SetComplexInput(C(spectrum), 0);
    bwd.Execute();
    bwd.GetRealOutput(back.data(), 0);
    return back;
}

// Exposes the life-cycle state for the tests.
template <typename Kind>
struct Probe : Kind {
    // m_nState is reached through derivation, so the life-cycle test can read it without the
    // processors exposing it.
    int State() const { return this->m_nState; }
};

}  // namespace

TEST(FFTFactory, MakesTheNamedKindsAndNothingForOtherCodes) {
    // Codes outside the four named kinds give a null pointer rather than an object.
    for (int bad : {0, 5, -1, 100}) EXPECT_EQ(CreateFFTProcessor(4, 4, bad, 1), nullptr);

    auto r2c = Make(4, 2, FFT_R2C);
    auto fwd = Make(4, 2, FFT_C2C_FORWARD);
    auto bwd = Make(4, 2, FFT_C2C_BACKWARD);
    auto c2r = Make(4, 2, FFT_C2R);
    EXPECT_NE(dynamic_cast<CFFTR2CProcessor*>(r2c.get()), nullptr);
    EXPECT_NE(dynamic_cast<CFFTC2CForwardProcessor*>(fwd.get()), nullptr);
    EXPECT_NE(dynamic_cast<CFFTC2CBackwardProcessor*>(bwd.get()), nullptr);
    EXPECT_NE(dynamic_cast<CFFTC2RProcessor*>(c2r.get()), nullptr);
    // Each kind has separate input and output buffers, so the copies below never overwrite their
    // own source.
    for (CFFTProcessor* p : {r2c.get(), fwd.get(), bwd.get(), c2r.get()}) {
        EXPECT_NE(p->GetInputBuffer(), nullptr);
        EXPECT_NE(p->GetOutputBuffer(), nullptr);
        EXPECT_NE(p->GetInputBuffer(), p->GetOutputBuffer());
    }
}

// Forward kinds against the definition, on planes of odd and even sizes and
// of one row or column: unnormalised, rows as the slower dimension, half
// spectrum of H rows of W/2 + 1 elements.
TEST(FFTForward, MatchesTheDirectTransform) {
    struct Size {
        int W, H;
    };
    for (Size s : {Size{5, 4}, Size{6, 3}, Size{1, 4}, Size{7, 1}, Size{8, 8}}) {
        SCOPED_TRACE(testing::Message() << s.W << "x" << s.H);
        // The half spectrum keeps W / 2 + 1 columns per row. For 5 x 4 that is 4 * 3 = 12
        // elements, and for 7 x 1 it is 4.
        const int n = s.W * s.H, half = s.H * (s.W / 2 + 1);
        const std::vector<double> plane = testref::RandomPlane(n, 7 + n, -1.0, 1.0);
        std::vector<cd> asComplex(plane.begin(), plane.end());
        const std::vector<cd> expected = NaiveDFT(asComplex, s.W, s.H, -1);

        auto r2c = Make(s.W, s.H, FFT_R2C);
        r2c->SetRealInput(plane.data(), 0);
        r2c->Execute();
        std::vector<double> out(2 * n, 0.0);
        // Flag 1 copies only the half spectrum. out is sized for the full one, so it is large
        // enough either way.
        r2c->GetComplexOutput(C(out), 1);
        const int rowLength = s.W / 2 + 1;
        for (int k = 0; k < half; ++k) {
            // Half-spectrum element k lies in row k / rowLength and column k % rowLength of the
            // full spectrum. For W = 5 and rowLength 3, k = 4 maps to row 1, column 1, which is
            // expected[6].
            const cd e = expected[(k / rowLength) * s.W + k % rowLength];
            EXPECT_NEAR(out[2 * k], e.real(), 1e-12) << k;
            EXPECT_NEAR(out[2 * k + 1], e.imag(), 1e-12) << k;
        }

        auto fwd = Make(s.W, s.H, FFT_C2C_FORWARD);
        // The complex forward kind accepts a real plane, which it loads with zero imaginary parts.
        fwd->SetRealInput(plane.data(), 0);
        fwd->Execute();
        std::vector<double> full(2 * n);
        fwd->GetComplexOutput(C(full), 0);
        const std::vector<double> e = Interleave(expected);
        EXPECT_LT(testref::MaxAbsDiff(full.data(), e.data(), 2 * n), 1e-12);
    }
}

TEST(FFTBackward, MatchesTheDirectTransformDividedByTheSize) {
    const int W = 6, H = 4, n = W * H;
    const std::vector<double> re = testref::RandomPlane(n, 3, -1, 1), im = testref::RandomPlane(n, 4, -1, 1);
    std::vector<cd> spectrum(n);
    for (int i = 0; i < n; ++i) spectrum[i] = cd(re[i], im[i]);
    std::vector<cd> expected = NaiveDFT(spectrum, W, H, +1);
    // The backward kind divides by the element count, here 24.
    for (cd& v : expected) v /= double(n);

    auto bwd = Make(W, H, FFT_C2C_BACKWARD);
    std::vector<double> in = Interleave(spectrum), out(2 * n);
    bwd->SetComplexInput(C(in), 0);
    bwd->Execute();
    bwd->GetComplexOutput(C(out), 0);
    const std::vector<double> e = Interleave(expected);
    EXPECT_LT(testref::MaxAbsDiff(out.data(), e.data(), 2 * n), 1e-14);
}

TEST(FFTScaling, ImpulseAndConstantPlanes) {
    const int W = 6, H = 4, n = W * H, half = H * (W / 2 + 1);
    // An impulse at the origin transforms to 1 at every frequency. A constant 0.75 transforms to
    // 0.75 * 24 = 18 at element 0 and zero elsewhere.
    std::vector<double> impulse(n, 0.0), constant(n, 0.75);
    impulse[0] = 1.0;
    auto r2c = Make(W, H, FFT_R2C);
    auto fwd = Make(W, H, FFT_C2C_FORWARD);
    std::vector<double> out(2 * n);

    r2c->SetRealInput(impulse.data(), 0);
    r2c->Execute();
    r2c->GetComplexOutput(C(out), 1);
    for (int k = 0; k < half; ++k) {
        // Exact equality is required, since every term is the impulse times exp(0).
        EXPECT_EQ(out[2 * k], 1.0);
        EXPECT_EQ(out[2 * k + 1], 0.0);
    }
    fwd->SetRealInput(impulse.data(), 0);
    fwd->Execute();
    fwd->GetComplexOutput(C(out), 0);
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(out[2 * k], 1.0);
        EXPECT_EQ(out[2 * k + 1], 0.0);
    }

    // A constant plane: c * W * H at element 0, nothing normalised.
    for (CFFTProcessor* p : {r2c.get(), fwd.get()}) {
        p->SetRealInput(constant.data(), 0);
        p->Execute();
        p->GetComplexOutput(C(out), 0);
        // The half-spectrum kind has only 4 * 4 = 16 meaningful elements, so only those are
        // checked, although flag 0 copies more.
        const int count = p == r2c.get() ? half : n;
        EXPECT_NEAR(out[0], 0.75 * n, 1e-12);
        for (int k = 1; k < count; ++k) {
            EXPECT_NEAR(out[2 * k], 0.0, 1e-12);
            EXPECT_NEAR(out[2 * k + 1], 0.0, 1e-12);
        }
    }

    // Flat spectra come back as an impulse: both backward kinds divide by W * H.
    auto bwd = Make(W, H, FFT_C2C_BACKWARD);
    auto c2r = Make(W, H, FFT_C2R);
    std::vector<double> flat(2 * n, 0.0);
    // All-ones real spectrum: the backward sum at the origin is 24 ones divided by 24, giving 1
    // there and 0 elsewhere.
    for (int k = 0; k < n; ++k) flat[2 * k] = 1.0;
    std::vector<double> real(n);
    bwd->SetComplexInput(C(flat), 0);
    bwd->Execute();
    bwd->GetRealOutput(real.data(), 0);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(real[i], i == 0 ? 1.0 : 0.0, 1e-15);
    // With flag 1 the complex-to-real kind reads only the 16 half-spectrum elements of flat.
    c2r->SetComplexInput(C(flat), 1);
    c2r->Execute();
    c2r->GetRealOutput(real.data(), 0);
    for (int i = 0; i < n; ++i) EXPECT_NEAR(real[i], i == 0 ? 1.0 : 0.0, 1e-15);
}

TEST(FFTRoundTrip, ForwardThenBackwardReturnsThePlane) {
    struct Size {
        int W, H;
    };
    for (Size s : {Size{8, 6}, Size{5, 3}, Size{1, 5}, Size{4, 1}, Size{30, 20}}) {
        SCOPED_TRACE(testing::Message() << s.W << "x" << s.H);
        const int n = s.W * s.H;
        const std::vector<double> plane = testref::RandomPlane(n, n);

        // Full spectra, then half spectra.
        const int pairs[][2] = {{FFT_C2C_FORWARD, FFT_C2C_BACKWARD}, {FFT_R2C, FFT_C2R}};
        for (const auto& kinds : pairs) {
            SCOPED_TRACE(testing::Message() << "kinds " << kinds[0] << " and " << kinds[1]);
            auto fwd = Make(s.W, s.H, kinds[0]), bwd = Make(s.W, s.H, kinds[1]);
            const std::vector<double> back = RoundTrip(*fwd, *bwd, plane);
            EXPECT_LT(testref::MaxAbsDiff(back.data(), plane.data(), n), 1e-14);
        }
    }
}

// With W = 5 and H = 4 a half-spectrum row holds 3 elements: the
// half-spectrum copies move 12 elements for any nonzero flag, 20 for 0.
TEST(FFTCopies, HalfSpectrumFlagOnlyOnTheHalfSpectrumKinds) {
    const int W = 5, H = 4, n = 20;
    const double sentinel = -123.0;
    const std::vector<double> plane = testref::RandomPlane(n, 11);
    auto r2c = Make(W, H, FFT_R2C);
    r2c->SetRealInput(plane.data(), 0);
    r2c->Execute();
    const double* buffer = static_cast<const double*>(r2c->GetOutputBuffer());
    for (int flag : {1, 2, 0}) {
        // One extra element beyond W * H, so a copy that overran W * H elements would overwrite a
        // sentinel and fail.
        std::vector<double> out(2 * (n + 1), sentinel);
        r2c->GetComplexOutput(C(out), flag);
        // 12 is 4 rows of 3 elements. Flag 2 behaves like flag 1, so any nonzero value selects the
        // half spectrum.
        const int copied = flag ? 12 : 20;
        for (int i = 0; i < 2 * (n + 1); ++i) {
            if (i < 2 * copied)
                EXPECT_EQ(out[i], buffer[i]) << "flag " << flag << " at " << i;
            else
                EXPECT_EQ(out[i], sentinel) << "flag " << flag << " at " << i;
        }
    }

    auto c2r = Make(W, H, FFT_C2R);
    for (int flag : {1, 2, 0}) {
        double* input = static_cast<double*>(c2r->GetInputBuffer());
        // The input buffer is refilled with sentinels on every pass, so elements a copy skipped
        // are still visible.
        for (int i = 0; i < 2 * n; ++i) input[i] = sentinel;
        std::vector<double> src = testref::RandomPlane(2 * n, 12);
        c2r->SetComplexInput(C(src), flag);
        const int copied = flag ? 12 : 20;
        for (int i = 0; i < 2 * n; ++i)
            EXPECT_EQ(input[i], i < 2 * copied ? src[i] : sentinel) << "flag " << flag << " at " << i;
    }

    // The complex kinds move all W * H elements whatever the flag.
    for (int type : {FFT_C2C_FORWARD, FFT_C2C_BACKWARD}) {
        auto p = Make(W, H, type);
        std::vector<double> src = testref::RandomPlane(2 * n, 13);
        // The half-spectrum flag is ignored by the complex kinds: the whole 20-element input must
        // arrive.
        p->SetComplexInput(C(src), 1);
        const double* input = static_cast<const double*>(p->GetInputBuffer());
        EXPECT_EQ(std::vector<double>(input, input + 2 * n), src);
        p->Execute();
        std::vector<double> out(2 * n, sentinel);
        p->GetComplexOutput(C(out), 1);
        const double* output = static_cast<const double*>(p->GetOutputBuffer());
        EXPECT_EQ(out, std::vector<double>(output, output + 2 * n));
    }
}

TEST(FFTCopies, RealLoadsClearImaginaryPartsAndCopiesRepeat) {
    const int W = 4, H = 3, n = 12;
    const std::vector<double> plane = testref::RandomPlane(n, 21);
    for (int type : {FFT_C2C_FORWARD, FFT_C2C_BACKWARD, FFT_C2R}) {
        SCOPED_TRACE(type);
        auto p = Make(W, H, type);
        double* input = static_cast<double*>(p->GetInputBuffer());
        // Stale values show that SetRealInput overwrites the imaginary parts with zero rather than
        // leaving them.
        for (int i = 0; i < 2 * n; ++i) input[i] = 55.0;  // stale content
        p->SetRealInput(plane.data(), 0);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(input[2 * i], plane[i]);
            EXPECT_EQ(input[2 * i + 1], 0.0);
        }
    }

    // The complex-to-real kind hands its real output out with zero
    // imaginary parts; the real-to-complex kind takes real parts only.
    auto c2r = Make(W, H, FFT_C2R);
    std::vector<double> flat(2 * n, 0.0);
    // A spectrum holding only n at element 0 comes back as 1 at every sample after the division by
    // n.
    flat[0] = n;
    c2r->SetComplexInput(C(flat), 0);
    c2r->Execute();
    std::vector<double> out(2 * n, 9.0), again(2 * n, 8.0);
    c2r->GetComplexOutput(C(out), 0);
    // Flags 0 and 1 give the same result for this kind, because its output is a real plane.
    c2r->GetComplexOutput(C(again), 1);
    EXPECT_EQ(out, again);
    for (int i = 0; i < n; ++i) {
        EXPECT_NEAR(out[2 * i], 1.0, 1e-14);
        EXPECT_EQ(out[2 * i + 1], 0.0);
    }

    auto r2c = Make(W, H, FFT_R2C);
    std::vector<double> mixed(2 * n);
    for (int i = 0; i < n; ++i) {
        mixed[2 * i] = plane[i];
        mixed[2 * i + 1] = 1000.0 + i;
    }
    r2c->SetComplexInput(C(mixed), 0);
    const double* input = static_cast<const double*>(r2c->GetInputBuffer());
    // The real-to-complex input buffer holds just n reals, so the imaginary parts 1000 + i are
    // dropped.
    EXPECT_EQ(std::vector<double>(input, input + n), plane);
    r2c->Execute();
    std::vector<double> first(n), second(n);
    r2c->GetRealOutput(first.data(), 0);
    r2c->GetRealOutput(second.data(), 0);
    EXPECT_EQ(first, second);
    // Element 0 is the zero-frequency term, which equals the sum of the plane.
    EXPECT_NEAR(first[0], std::accumulate(plane.begin(), plane.end(), 0.0), 1e-12);
}

TEST(FFTLifeCycle, ReleaseOnceThenDeleteReleasesNothingMore) {
    // The sanitizer build reports a double free or a leak if the state
    // machine is wrong.
    auto* r2c = new Probe<CFFTR2CProcessor>;
    EXPECT_EQ(r2c->State(), FFT_STATE_CREATED);
    // Init plans the object and returns true, moving it from created to planned.
    EXPECT_TRUE(r2c->Init(4, 4, 1, FFT_R2C));
    EXPECT_EQ(r2c->State(), FFT_STATE_PLANNED);
    r2c->Release();
    EXPECT_EQ(r2c->State(), FFT_STATE_RELEASED);
    delete r2c;

    auto* fwd = new Probe<CFFTC2CForwardProcessor>;
    fwd->Init(4, 4, 1, FFT_C2C_FORWARD);
    fwd->Release();
    EXPECT_EQ(fwd->State(), FFT_STATE_RELEASED);
    // Deleted through the base-class pointer after Release, so whichever destructor runs must see
    // the released state and free nothing twice.
    delete static_cast<CFFTProcessor*>(fwd);

    // Never planned, or planned and deleted through the base pointer.
    delete new Probe<CFFTC2RProcessor>;
    delete new Probe<CFFTC2CBackwardProcessor>;
    // The kind codes run contiguously from FFT_R2C to FFT_C2R, so this loop covers all four.
    for (int type = FFT_R2C; type <= FFT_C2R; ++type) delete CreateFFTProcessor(6, 2, type, 1);
}

TEST(FFTThreads, MultiThreadedObjectsTransformAndLeaveLaterPlansAlone) {
    const int W = 16, H = 8, n = W * H;
    const std::vector<double> plane = testref::RandomPlane(n, 31);
    std::unique_ptr<CFFTProcessor> fwd(CreateFFTProcessor(W, H, FFT_C2C_FORWARD, 2));
    // The one-thread backward object is planned after the two-thread forward one and must still
    // invert it exactly.
    std::unique_ptr<CFFTProcessor> bwd(CreateFFTProcessor(W, H, FFT_C2C_BACKWARD, 1));
    const std::vector<double> back = RoundTrip(*fwd, *bwd, plane);
    EXPECT_LT(testref::MaxAbsDiff(back.data(), plane.data(), n), 1e-14);
}
