#pragma once
// Least-squares smoothing-filter (Savitzky-Golay) coefficients.

#include "numerics/numerical_error.h"

namespace zefa {

// Fills c[0..nl+nr] with the coefficients for the points at offsets -nl..nr
// around a centre point (c[0] the leftmost, c[nl] the centre) such that
// sum c[nl+k] * value(k) is the coefficient of k^ld of the least-squares
// polynomial of order m through the nl + nr + 1 points (ld = 0: the smoothed
// value). c[nl+nr+1..np] become 0; the caller reserves np + 1 elements.
// Arguments that allow no such filter (np < nl + nr + 1, nl < 0, nr < 0,
// ld > m, nl + nr < m) leave c untouched and give kInvalidArguments.
NumericalStatus SavitzkyGolayCoefficients(double* c, int np, int nl, int nr, int ld, int m);

}  // namespace zefa
