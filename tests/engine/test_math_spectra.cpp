// Element-wise spectrum arithmetic and traversals.
#include <gtest/gtest.h>

#include <vector>

#include "engine/math/ImageMath.h"

namespace {

// Fills 2 * elements doubles with start, start + 1, ..., so complex element k is (start + 2k) +
// (start + 2k + 1)i; for example, Numbered(18, 1) runs from 1 + 2i to 35 + 36i, and every element
// differs, so a misplaced write shows.
std::vector<double> Numbered(size_t elements, double start) {
    std::vector<double> v(2 * elements);
    for (size_t i = 0; i < v.size(); ++i) v[i] = start + i;
    return v;
}

// Views the vector's buffer as ComplexValue elements of two doubles each (index 0 real, 1
// imaginary, as the callbacks read them); the vector must not be resized while the pointer is in
// use.
ComplexValue* C(std::vector<double>& v) { return reinterpret_cast<ComplexValue*>(v.data()); }

// Shared by the three counting callbacks below; each test sets it to 0 before the traversals it
// counts.
int g_calls;
void CountingToReal(const ComplexValue* z, double* out) {
    ++g_calls;
    *out = (*z)[1];
}
void CountingToComplex(double v, ComplexValue* z) {
    ++g_calls;
    (*z)[1] = v;
}
// Reads one value from each operand so the pair traversal's two inputs are both dereferenced for
// every counted element.
void CountingPair(const ComplexValue* a, const ComplexValue* b, double* out) {
    ++g_calls;
    *out = (*a)[0] * (*b)[1];
}

}  // namespace

TEST(SpectrumCount, HalfFlagSelectsHalfSpectrumOnlyAtOne) {
    // With flag 1 the count is (W / 2 + 1) * H: 5 * 2 = 10 for 8 x 2, 3 * 4 = 12 for 5 x 4 and 1 *
    // 3 = 3 for 1 x 3; every other flag gives W * H.
    EXPECT_EQ(SpectrumElementCount(8, 2, 1), 10u);
    EXPECT_EQ(SpectrumElementCount(5, 4, 1), 12u);
    EXPECT_EQ(SpectrumElementCount(1, 3, 1), 3u);
    for (int flag : {0, 2, -1}) EXPECT_EQ(SpectrumElementCount(8, 2, flag), 16u);
}

// Every spectrum function touches exactly the counted elements: with W = 8,
// H = 2 that is 10 for the flag 1 and 16 for 0 or 2.
TEST(SpectrumFunctions, ProcessOnlyTheCountedElements) {
    for (int flag : {1, 0, 2}) {
        SCOPED_TRACE(flag);
        const size_t counted = flag == 1 ? 10 : 16;
        // Arrays have room for 18 elements; the tail must stay as it was.
        std::vector<double> a = Numbered(18, 1), b = Numbered(18, 50);
        // -7.0 never arises from the numbered inputs, so any element still holding it was not
        // written.
        std::vector<double> mul(36, -7.0), add(36, -7.0), conj(36, -7.0);
        ComplexMultiply(C(a), C(b), C(mul), 8, 2, flag);
        ComplexAdd(C(a), C(b), C(add), 8, 2, flag);
        ComplexConjugate(C(a), C(conj), 8, 2, flag);
        // Runs past the counted elements into the 8 tail elements for flag 1, or the 2 for the
        // other flags.
        for (size_t k = 0; k < 18; ++k) {
            const double ar = a[2 * k], ai = a[2 * k + 1], br = b[2 * k], bi = b[2 * k + 1];
            if (k < counted) {
                EXPECT_EQ(mul[2 * k], ar * br - ai * bi);
                EXPECT_EQ(mul[2 * k + 1], ai * br + ar * bi);
                EXPECT_EQ(add[2 * k], ar + br);
                EXPECT_EQ(add[2 * k + 1], ai + bi);
                EXPECT_EQ(conj[2 * k], ar);
                EXPECT_EQ(conj[2 * k + 1], -ai);
            } else {
                EXPECT_EQ(mul[2 * k], -7.0);
                EXPECT_EQ(add[2 * k + 1], -7.0);
                EXPECT_EQ(conj[2 * k], -7.0);
                EXPECT_EQ(conj[2 * k + 1], -7.0);
            }
        }

        g_calls = 0;
        std::vector<double> real(18, 0.0);
        // real holds 18 doubles, enough for the largest count of 16.
        ForEachComplexToReal(C(a), real.data(), CountingToReal, 8, 2, flag);
        ForEachRealToComplex(real.data(), C(b), CountingToComplex, 8, 2, flag);
        ForEachComplexPairToReal(C(a), C(b), real.data(), CountingPair, 8, 2, flag);
        // Each of the three traversals calls its callback once per counted element: 30 calls for
        // flag 1, 48 for 0 and 2.
        EXPECT_EQ(g_calls, static_cast<int>(3 * counted));
    }
}

TEST(SpectrumFunctions, WorkInPlace) {
    // (1 + 2i)(3 + 4i) = -5 + 10i, into either operand or a third array.
    std::vector<double> a = {1, 2}, b = {3, 4}, r(2);
    ComplexMultiply(C(a), C(b), C(r), 1, 1, 0);
    EXPECT_EQ(r, (std::vector<double>{-5, 10}));
    // Output aliasing the first operand must still give the full product, so each element's inputs
    // are read before its result is stored.
    ComplexMultiply(C(a), C(b), C(a), 1, 1, 0);
    EXPECT_EQ(a, (std::vector<double>{-5, 10}));
    // Restores a, which the call before overwrote with the product.
    a = {1, 2};
    ComplexMultiply(C(a), C(b), C(b), 1, 1, 0);
    EXPECT_EQ(b, (std::vector<double>{-5, 10}));

    std::vector<double> s = {1, 2, -3, -4}, t = {10, 20, 30, 40};
    // (1 + 2i) + (10 + 20i) = 11 + 22i and (-3 - 4i) + (30 + 40i) = 27 + 36i, with the sum written
    // over the second operand.
    ComplexAdd(C(s), C(t), C(t), 2, 1, 0);
    EXPECT_EQ(t, (std::vector<double>{11, 22, 27, 36}));

    std::vector<double> z = {1.5, 2, -3, -4, 0, 0};
    // W = 3, H = 1, flag 0 covers all three elements; the zero element must stay (0, 0), with a
    // negated zero comparing equal.
    ComplexConjugate(C(z), C(z), 3, 1, 0);
    EXPECT_EQ(z, (std::vector<double>{1.5, -2, -3, 4, 0, 0}));
}

TEST(Callbacks, ActOnTheirElement) {
    std::vector<double> z = {3, -4, 0.5, 7};
    std::vector<double> real(2);
    // |3 - 4i|^2 = 9 + 16 = 25 and |0.5 + 7i|^2 = 0.25 + 49 = 49.25.
    ForEachComplexToReal(C(z), real.data(), SquaredMagnitude, 2, 1, 0);
    EXPECT_EQ(real, (std::vector<double>{25, 49.25}));
    ForEachComplexToReal(C(z), real.data(), CopyRealPart, 2, 1, 0);
    EXPECT_EQ(real, (std::vector<double>{3, 0.5}));
    // SetRealPart keeps the imaginary parts.
    const std::vector<double> values = {-1, -2};
    ForEachRealToComplex(values.data(), C(z), SetRealPart, 2, 1, 0);
    EXPECT_EQ(z, (std::vector<double>{-1, -4, -2, 7}));
}

TEST(Callbacks, EmptyCountCallsNothing) {
    g_calls = 0;
    std::vector<double> z(2), r(1);
    ForEachComplexToReal(C(z), r.data(), CountingToReal, 0, 5, 0);
    ForEachRealToComplex(r.data(), C(z), CountingToComplex, 4, 0, 1);
    ForEachComplexPairToReal(C(z), C(z), r.data(), CountingPair, 0, 0, 0);
    EXPECT_EQ(g_calls, 0);
}
