#include "numerics/liquid_drop.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

TEST(LiquidDrop, SphericalReferenceAndClampedCharges) {
  EXPECT_EQ(LiquidDropDeformationEnergy(92, 144, 0.0), 0.0);
  EXPECT_EQ(LiquidDropEnergy(0, 10, 0.3), LiquidDropEnergy(1, 10, 0.3));
  EXPECT_EQ(LiquidDropEnergy(20, -3, 0.0), LiquidDropEnergy(20, 0, 0.0));
  // Ca-40 by hand: volume, surface and Coulomb terms with I = 0.
  const double a = 40.0;
  const double expected = -(15.4941 * a - 17.9439 * std::cbrt(a * a)) + 400.0 * (0.7053 / std::cbrt(a) - 1.1529 / a);
  EXPECT_NEAR(LiquidDropEnergy(20, 20, 0.0), expected, 1e-9);
  // Light nuclei resist deformation, heavy fissile ones less so.
  EXPECT_GT(LiquidDropDeformationEnergy(20, 20, 0.3), 0.0);
  EXPECT_LT(LiquidDropDeformationEnergy(98, 154, 0.3), LiquidDropDeformationEnergy(50, 70, 0.3));
}

TEST(LiquidDrop, DeformationUsesTheQuadrupoleAmplitude) {
  // U-238 at beta 0.3, alpha = sqrt(5 / (4 pi)) beta: only the surface and Coulomb terms change.
  const double a = 238.0, i = 54.0 / a;
  const double alpha2 = 5.0 / (4.0 * M_PI) * 0.09;
  const double expected =
      (1.0 - 1.7826 * i * i) * 17.9439 * std::cbrt(a * a) * 0.4 * alpha2 - 92.0 * 92.0 * 0.7053 * 0.2 * alpha2 / std::cbrt(a);
  EXPECT_NEAR(LiquidDropDeformationEnergy(92, 146, 0.3), expected, 1e-9 * expected);
  EXPECT_NEAR(expected, 2.06617, 1e-5);
}

TEST(LiquidDrop, ScissionFormulas) {
  EXPECT_DOUBLE_EQ(ScissionDeformation(0), 0.177963);
  EXPECT_NEAR(ScissionDeformation(50), 0.177963 + 0.766205 - 0.40509250, 1e-12);
  const double r = 1.16 * 2.0 * std::exp(std::log(132.0) * 0.3333333) + 2.0;
  EXPECT_NEAR(ScissionCoulombEnergy(50, 82, 0, 50, 82, 0, 2.0), 1.44 * 2500 / r, 1e-9);
  EXPECT_EQ(ScissionCoulombEnergy(0, 5, 0, 40, 50, 0.2, 3), ScissionCoulombEnergy(1, 5, 0, 40, 50, 0.2, 3));
}

}  // namespace
}  // namespace zefa
