#include "platform/mathkit/mathkit.h"

// Plain element loops: the compiler vectorises them and checks at run time
// whether r overlaps a or b (it may be either of them).

void vdAdd(int n, const double* a, const double* b, double* r) {
    for (int i = 0; i < n; ++i) r[i] = a[i] + b[i];
}

void vdSub(int n, const double* a, const double* b, double* r) {
    for (int i = 0; i < n; ++i) r[i] = a[i] - b[i];
}

void vdMul(int n, const double* a, const double* b, double* r) {
    for (int i = 0; i < n; ++i) r[i] = a[i] * b[i];
}

void cblas_dscal(int n, double alpha, double* x, int incx) {
    if (n <= 0 || incx <= 0) return;
    if (incx == 1) {
        for (int i = 0; i < n; ++i) x[i] *= alpha;
        return;
    }
    for (long i = 0; i < static_cast<long>(n) * incx; i += incx) x[i] *= alpha;
}
