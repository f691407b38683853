/*
 * Checks that the radial density integrates to its amplitude, 5, over ten sigma, and is 0 for
 * negative r or a vanishing sigma.
 */
#include "numerics/gaussian_radial_density.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

TEST(GaussianRadialDensity, IntegratesToTheAmplitudeAndVanishesOutside) {
  double sum = 0;
  const double dr = 1e-3;
  for (double r = dr / 2; r < 30; r += dr) sum += GaussianRadialDensity(r, 3, 5) * dr;
  EXPECT_NEAR(sum, 5, 1e-6);
  EXPECT_DOUBLE_EQ(GaussianRadialDensity(1.5, 1, 1), 1.5 * std::exp(-1.125));
  EXPECT_EQ(GaussianRadialDensity(-1, 1, 1), 0);
  EXPECT_EQ(GaussianRadialDensity(1, 1e-11, 1), 0);
}

}  // namespace
}  // namespace zefa
