/*
 * Compares the Bessel functions with the standard library's and with their symmetry, and checks
 * that polynomial coefficients are recovered from sampled points.
 */
#include "foundation/special_functions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

TEST(Bessel, MatchesTheStandardLibraryOnAGrid) {
  // The factor 1.3 spaces the points evenly on a logarithmic scale; dividing makes 2e-7 a relative
  // bound, as the values span many powers of ten.
  for (double x = 0.05; x < 30.0; x *= 1.3) {
    EXPECT_NEAR(BesselI0(x) / std::cyl_bessel_i(0.0, x), 1.0, 2e-7) << x;
    EXPECT_NEAR(BesselI1(x) / std::cyl_bessel_i(1.0, x), 1.0, 2e-7) << x;
    EXPECT_NEAR(BesselK0(x) / std::cyl_bessel_k(0.0, x), 1.0, 2e-7) << x;
    EXPECT_NEAR(BesselK1(x) / std::cyl_bessel_k(1.0, x), 1.0, 2e-7) << x;
  }
}

TEST(Bessel, SymmetryAndBoundaries) {
  EXPECT_EQ(BesselI0(0.0), 1.0);
  EXPECT_EQ(BesselI1(0.0), 0.0);
  EXPECT_EQ(BesselI1(-2.5), -BesselI1(2.5));
  EXPECT_EQ(BesselI0(-2.5), BesselI0(2.5));
  // The two arguments are neighbouring doubles, so a jump of the function at 2 would show.
  EXPECT_NEAR(BesselK0(2.0), BesselK0(std::nextafter(2.0, 3.0)), 1e-7);
  EXPECT_NEAR(BesselK1(2.0), BesselK1(std::nextafter(2.0, 3.0)), 1e-7);
}

TEST(PolynomialCoefficients, RecoversThePolynomialThroughThePoints) {
  const double x[] = {-1.0, 0.5, 2.0};
  double y[3];
  // The points are (-1, 2), (0.5, 2.75) and (2, 17); the constant term comes first in cof.
  for (int i = 0; i < 3; ++i) y[i] = 1 + 2 * x[i] + 3 * x[i] * x[i];
  double cof[3];
  PolynomialCoefficients(x, y, 3, cof);
  EXPECT_NEAR(cof[0], 1.0, 1e-12);
  EXPECT_NEAR(cof[1], 2.0, 1e-12);
  EXPECT_NEAR(cof[2], 3.0, 1e-12);
  const double x1[] = {4.0};
  const double y1[] = {7.0};
  PolynomialCoefficients(x1, y1, 1, cof);
  EXPECT_EQ(cof[0], 7.0);
}

}  // namespace
}  // namespace zefa
