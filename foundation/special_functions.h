#pragma once
// Modified Bessel functions (polynomial approximations of Abramowitz and
// Stegun 9.8.1-9.8.8) and the coefficients of the polynomial through a set
// of points.

namespace zefa {

double BesselI0(double x);
double BesselI1(double x);  // odd in x
double BesselK0(double x);  // x > 0
double BesselK1(double x);  // x > 0

// cof[0..n-1] with y_i = sum_k cof_k x_i^k; the x_i must be distinct.
void PolynomialCoefficients(const double* x, const double* y, int n, double* cof);

}  // namespace zefa
