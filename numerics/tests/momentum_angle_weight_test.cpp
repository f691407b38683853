#include "numerics/momentum_angle_weight.h"

#include <cmath>

#include <gtest/gtest.h>

namespace zefa {
namespace {

TEST(MomentumAngleWeight, SmallAnglesAreGaussianInTheTransverseWidth) {
  // For small t: exp(-u t^2 / b), a Gaussian of sigma sqrt(b / (2 u)) in t.
  const double m = 40, c = 4000, b = 90.0 * 90.0;
  const double u = m * 931.49410242 * c;
  const double sigma = std::sqrt(b / (2 * u));
  const double peak = MomentumAngleWeight(m, 1e4, b, c, 0.0);
  EXPECT_DOUBLE_EQ(peak, std::sqrt(u));
  EXPECT_NEAR(MomentumAngleWeight(m, 1e4, b, c, sigma) / peak, std::exp(-0.5), 1e-4);
}

TEST(MomentumAngleWeight, NonPositiveWidthsCountAsOne) {
  EXPECT_DOUBLE_EQ(MomentumAngleWeight(1, 0, -2, 1e-3, 0.01), MomentumAngleWeight(1, 1, 1, 1e-3, 0.01));
}

}  // namespace
}  // namespace zefa
