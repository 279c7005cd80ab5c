// Vector operations over arrays of doubles.
//
// vdAdd, vdSub and vdMul set r[i] to a[i] + b[i], a[i] - b[i] or a[i] * b[i]
// for every i below n; r may be a or b. cblas_dscal multiplies the n elements
// of x, taken with the stride incx, by alpha in place. A count of 0 (or below)
// touches nothing.
#pragma once

void vdAdd(int n, const double* a, const double* b, double* r);
void vdSub(int n, const double* a, const double* b, double* r);
void vdMul(int n, const double* a, const double* b, double* r);
void cblas_dscal(int n, double alpha, double* x, int incx);
