/*
 * Checks the conversions between half angles and solid angles, and the tick gap of a slider. The
 * acceptance functions take half angles in milliradians, the cone and band functions take radians,
 * and the solid angles come out in millisteradians. Expected values come from closed formulas,
 * fixed numbers or a numerical integral.
 */
#include "foundation/solid_angle.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/slider_ticks.h"

namespace zefa {
namespace {

TEST(SolidAngle, AcceptanceOfRoundAndElliptic) {
  // 100 mrad is 0.1 rad, so the cone covers 2 pi (1 - cos 0.1) * 1000 = 31.3898 msr.
  EXPECT_NEAR(AcceptanceSolidAngle(100, 100), 2 * M_PI * (1 - std::cos(0.1)) * 1000, 1e-9);
  EXPECT_NEAR(AcceptanceSolidAngle(100, 100), 31.3898, 1e-4);
  // Geometric mean of the two cones.
  EXPECT_NEAR(AcceptanceSolidAngle(40, 90), std::sqrt(AcceptanceSolidAngle(40, 40) * AcceptanceSolidAngle(90, 90)), 1e-9);
  // Clamped to [0, pi].
  EXPECT_EQ(AcceptanceSolidAngle(-5, 100), 0);
  EXPECT_NEAR(AcceptanceSolidAngle(5000, 5000), 4 * M_PI * 1000, 1e-6);
}

TEST(SolidAngle, RectangleFactorOnlyBelowQuarterPi) {
  EXPECT_NEAR(ShapedAcceptanceSolidAngle(100, 100, false), 31.3898, 1e-4);
  EXPECT_NEAR(ShapedAcceptanceSolidAngle(100, 100, true), 31.3898 * 4 / M_PI, 1e-3);
  EXPECT_NEAR(ShapedAcceptanceSolidAngle(100, 100, true), 39.9667, 1e-3);
  // 800 mrad is 0.8 rad, above pi / 4 = 0.785, so the factor 4 / pi is left out although the other
  // half angle is small.
  EXPECT_EQ(ShapedAcceptanceSolidAngle(800, 100, true), AcceptanceSolidAngle(800, 100));
}

TEST(SolidAngle, ConeHalfAngleInvertsConeSolidAngle) {
  for (double t = 0.01; t < M_PI; t += 0.05) EXPECT_NEAR(ConeHalfAngle(ConeSolidAngle(t)), t, 1e-7) << t;
  EXPECT_NEAR(ConeHalfAngle(4 * M_PI * 1000 + 5), M_PI, 1e-12);  // clamped
  EXPECT_EQ(ConeHalfAngle(-1), 0);
}

TEST(SolidAngle, BandMatchesNumericalIntegral) {
  const struct {
    double theta, dTheta, dPhi;
  } cases[] = {{0.5, 0.1, 0.2}, {1.2, 0.3, 1.0}, {2.8, 0.2, 0.05}, {0.1, 0.3, M_PI}};
  for (const auto& c : cases) {
    // sin t dt over |t - theta| <= dTheta, with t folded into [0, pi] as |cos| differences do.
    const int n = 200000;
    const double lo = c.theta - c.dTheta, hi = c.theta + c.dTheta, h = (hi - lo) / n;
    double integral = 0;
    for (int k = 0; k < n; ++k) {
      const double t = lo + (k + 0.5) * h;
      // In the last case t runs from -0.2 to 0.4: the negative sine below 0 cancels the part up to
      // 0.2, which leaves cos 0.2 - cos 0.4 = 0.0590.
      integral += std::sin(t) * h;
    }
    EXPECT_NEAR(BandSolidAngle(c.theta, c.dTheta, c.dPhi), std::fabs(integral) * 2 * c.dPhi * 1000, 1e-4);
    EXPECT_NEAR(BandSolidAngle(c.theta, c.dTheta, c.dPhi),
                std::fabs(std::cos(c.theta + c.dTheta) - std::cos(c.theta - c.dTheta)) * 2 * c.dPhi * 1000, 1e-9);
  }
}

// A bound belongs to the wider gap: 9.9 gives 1 and 10 gives 2. From 500 on the gap stays 100.
TEST(SliderTickGap, StepsAtEachDecadeBoundary) {
  const struct {
    double halfRange;
    int gap;
  } cases[] = {{0, 1},     {9.9, 1},    {10, 2},     {19.9, 2},   {20, 5},    {49.9, 5},  {50, 10},
               {99.9, 10}, {100, 20},   {199.9, 20}, {200, 50},   {499.9, 50}, {500, 100}, {1e6, 100}};
  for (const auto& c : cases) EXPECT_EQ(SliderTickGap(c.halfRange), c.gap) << c.halfRange;
}

}  // namespace
}  // namespace zefa
