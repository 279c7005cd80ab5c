// The math kit's element-wise vector operations: exact results, any length,
// results written over an operand, strides and empty counts.
#include "platform/mathkit/mathkit.h"

#include <gtest/gtest.h>

#include <vector>

TEST(MathKit, VectorOperationsAllowAliasedResults) {
    const int n = 37;  // not a multiple of any vector width
    std::vector<double> a(n), b(n);
    for (int i = 0; i < n; ++i) {
        a[i] = 0.5 * i - 3;
        b[i] = 7.0 - 0.25 * i * i;
    }
    std::vector<double> r(n);
    vdAdd(n, a.data(), b.data(), r.data());
    for (int i = 0; i < n; ++i) EXPECT_EQ(r[i], a[i] + b[i]);
    vdSub(n, a.data(), b.data(), r.data());
    for (int i = 0; i < n; ++i) EXPECT_EQ(r[i], a[i] - b[i]);
    vdMul(n, a.data(), b.data(), r.data());
    for (int i = 0; i < n; ++i) EXPECT_EQ(r[i], a[i] * b[i]);

    // Result into the first and into the second operand.
    std::vector<double> x = a, y = b;
    vdSub(n, x.data(), b.data(), x.data());
    vdSub(n, a.data(), y.data(), y.data());
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(x[i], a[i] - b[i]);
        EXPECT_EQ(y[i], a[i] - b[i]);
    }

    std::vector<double> s = a;
    cblas_dscal(n, -2.5, s.data(), 1);
    for (int i = 0; i < n; ++i) EXPECT_EQ(s[i], -2.5 * a[i]);
    // Stride 2 scales every other element; a count of 0 does nothing.
    std::vector<double> t = {1, 1, 1, 1, 1};
    cblas_dscal(3, 4.0, t.data(), 2);
    EXPECT_EQ(t, (std::vector<double>{4, 1, 4, 1, 4}));
    cblas_dscal(0, 4.0, t.data(), 1);
    vdAdd(0, a.data(), b.data(), nullptr);
    EXPECT_EQ(t[0], 4.0);
}
