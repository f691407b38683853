#include "beamline/bending_element.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/transmission_statistics.h"

namespace zefa {
namespace {

// Bending element n = 0.5, beta = 0.3, h = 1/m: kx^2 = ky^2 = 0.5 /m^2 (SI units).
void Build(double length, OPTICAL_MATRIX& m, SecondOrderMap& t) {
  BuildBendingElementMatrix(kBendingElement, true, 0.5, 0.3, 0.5, 0.5, 0, length, 1.0, m, t, false);
}

TEST(BendingElementTest, ReferenceCoefficientsInSIUnits) {
  OPTICAL_MATRIX m;
  SecondOrderMap t;
  Build(1.0, m, t);
  EXPECT_NEAR(m(kX, kX), 0.76025, 1e-5);      // (x|x)
  EXPECT_NEAR(t[kX](kX, kX), -0.12278, 1e-5);  // (x|xx), m^-1
  EXPECT_NEAR(t[kX](kA, kX), 0.75719, 1e-5);   // (x|xa), stored at row a, column x
  EXPECT_NEAR(t[kB](kB, kX), -0.18031, 1e-5);  // (b|xb)
  EXPECT_NEAR(t[kB](kY, kA), 0.05945, 1e-5);   // (b|ay)
  EXPECT_EQ(t[kX](kX, kA), 0.0);               // the upper triangle stays empty
}

TEST(BendingElementTest, TwoPiecesComposeToTheWholeElement) {
  OPTICAL_MATRIX first, second, whole, composed;
  SecondOrderMap tFirst, tSecond, tWhole, tComposed;
  Build(0.4, first, tFirst);
  Build(0.6, second, tSecond);
  Build(1.0, whole, tWhole);
  MATRIX::ComposeSecondOrder(second, tSecond, composed, tComposed, first, first, tFirst, true);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_NEAR(composed(i, j), whole(i, j), 1e-12) << i << j;
  // The builder fills no second-order terms for l and delta: compare x, a, y, b.
  for (int i : {kX, kA, kY, kB})
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(tComposed[i](j, k), tWhole[i](j, k), 1e-9) << i << j << k;
}

TEST(BendingElementTest, GuardsForZeroStrengthAndDefocusing) {
  OPTICAL_MATRIX m;
  SecondOrderMap t;
  BuildBendingElementMatrix(kBendingElement, false, 1.0, 0, 0, -0.25, 0, 2.0, 0, m, t, false);
  EXPECT_NEAR(m(kX, kX), 1.0, 1e-12);  // kx^2 = 0 taken as +1e-24
  EXPECT_NEAR(m(kX, kA), 2.0, 1e-12);
  EXPECT_GT(m(kB, kY), 0.0);            // defocusing plane: cosh, sinh
  EXPECT_NEAR(m(kY, kY), std::cosh(1.0), 1e-12);
  EXPECT_EQ(m.UnitFlag(), kUnitCm);
}

TEST(TransmissionStatisticsTest, RayLostAtStageThree) {
  TransmissionStatistics stats;
  EXPECT_EQ(stats.Lose(3), -2);
  stats.Enter();
  EXPECT_EQ(stats.Lose(3), 1);
  const int passed[] = {1, 0, 1, 1, 0, 0, 0, 0, 0, 0};
  const int lost[] = {1, 1, 0, 1, 0, 0, 0, 0, 0, 0};
  for (int i = 0; i < TransmissionStatistics::kStageCount; ++i) {
    EXPECT_EQ(stats.Passed(i), passed[i]) << i;
    EXPECT_EQ(stats.Lost(i), lost[i]) << i;
  }
  EXPECT_EQ(stats.Percent(3), 0.0);
  EXPECT_EQ(stats.Percent(1), 0.0);
  EXPECT_EQ(stats.Percent(5), 100.0);
  stats.Enter();
  EXPECT_EQ(stats.Lose(12), -1);
  EXPECT_EQ(stats.Percent(10), 0.0);
}

}  // namespace
}  // namespace zefa
