#pragma once
// Radix-2 fast Fourier transforms. Lengths must be powers of two: a transform
// asked for another length does nothing and answers kNotPowerOfTwo. The
// tables are built by the caller once per length; the transforms allocate
// nothing.

#include "numerics/complex.h"
#include "numerics/numerical_error.h"

namespace zefa {

// a brought into 0..n-1 by adding or subtracting n.
int WrapIndex(int a, int n);
// The lowest `bits` bits of a in reverse order.
int BitReverse(int a, int bits);
// Index of the highest set bit of a (log2 for a power of two); -1 for 0.
int IntLog2(int a);
bool IsPowerOfTwo(int n);
// The smallest power of two not below n (1 for n <= 1).
int NextPowerOfTwo(int n);

// Twiddle tables of N entries: plus[k] = (cos t, sin t), minus[k] = (cos t, -sin t),
// t = 2 pi k / N.
void MakeTwiddleTables(Complex* plus, Complex* minus, int n);

// In-place complex transform of N points in natural order. With the plus
// table data[k] = sum_m data[m] e^(-2 pi i k m / N); with the minus table the
// exponent is positive. No scaling.
NumericalStatus FFTComplex(Complex* data, const Complex* table, int n);

// Tables of the real transform: cos[j], sin[j] at 2 pi j / N for j = 0..N/4,
// and pow[i] = 2^i for i = 0..log2 N.
void MakeRealFFTTables(double* cos, double* sin, int* pow, int n);

// Real transform through a fast Hartley transform of x in place:
// out[k] = (1/N) sum_n x[n] e^(-2 pi i k n / N) for k = 0..N-1. x is the
// caller's scratch copy of the values and ends holding the scaled Hartley values.
NumericalStatus FFTReal(double* x, Complex* out, const double* cos, const double* sin,
                        const int* pow, int n);

}  // namespace zefa
