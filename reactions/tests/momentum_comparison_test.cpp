/*
 * Compares momentum distributions of one fragment from different models, drawn as four curves with
 * scale factors, and checks that they enclose equal areas, that their names carry reduced widths
 * and which models stand in for the convolution options.
 */
#include "reactions/momentum_comparison.h"

#include <gtest/gtest.h>

#include <cmath>

#include "reactions/fragment_velocity.h"
#include "reactions/momentum_width.h"
#include "reactions/tests/calcium_on_beryllium.h"

namespace zefa {
namespace {

using testing::CalciumOnBeryllium;

// 48Ca at 140 MeV/u on beryllium, fragment 42S.
class MomentumComparisonTest : public CalciumOnBeryllium {
 protected:
  const Celement sulfur_{16, 26};
};

TEST_F(MomentumComparisonTest, TheFourCurvesEncloseEqualAreas) {
  for (double asymmetry : {0.0, 20.0}) {
    gOptions->MomentumAsymmetry = asymmetry;
    MomentumComparison c = CompareMomentumDistributions(sulfur_, 140, 64);
    ASSERT_EQ(c.curves.size(), 4u);
    // The Gaussian, last in the list, sets the area. The factors are applied here because the
    // curves are stored unscaled.
    const double area = c.curves[3].IntegralSimpson() * c.factors[3];
    for (int i = 0; i < 3; ++i)
      EXPECT_NEAR(c.curves[i].IntegralSimpson() * c.factors[i], area, 1e-9 * area) << i << " " << asymmetry;
    // The comparison must leave the convolution option at 2 when it returns.
    EXPECT_EQ(gOptions->ConvolutionMethod, 2);
  }
}

TEST_F(MomentumComparisonTest, WidthsInTheNamesAreReducedByTheGoldhaberFactor) {
  MomentumComparison c = CompareMomentumDistributions(sulfur_, 140, 64);
  // Fragment mass 42, 6 nucleons removed, 48 - 1 below: sqrt(42 * 6 / 47) = 2.3155.
  EXPECT_NEAR(c.reducedWidthDivisor, std::sqrt(42.0 * 6 / 47), 1e-12);
  EXPECT_NEAR(c.reducedWidthDivisor, 2.3155, 5e-5);
  const double sigma = c.curves[3].SigmaFromFWHM(nullptr) / c.reducedWidthDivisor;
  char expected[64];
  std::snprintf(expected, sizeof expected, "Gaussian        : S0(FWHM)=%.0f", sigma);
  // Tests the beginning only, since the name may continue after the width.
  EXPECT_EQ(c.names[3].rfind(expected, 0), 0u) << c.names[3];
  EXPECT_EQ(c.names[0].rfind("Convolution #0 : S0(FWHM)=", 0), 0u) << c.names[0];
}

TEST_F(MomentumComparisonTest, ConvolutionOptionsAreComparedWithMorrissey) {
  gOptions->VelocityMethod = kVelocityConvolution;
  gOptions->MomentumMethod = kWidthConvolution;
  // The convolution choices are replaced by Morrissey; the other choices tested pass through
  // unchanged.
  EXPECT_EQ(ComparisonVelocityModel(), kVelocityMorrissey);
  EXPECT_EQ(ComparisonWidthModel(), kWidthMorrissey);
  gOptions->VelocityMethod = kVelocityBorrel;
  gOptions->MomentumMethod = kWidthGoldhaber;
  EXPECT_EQ(ComparisonVelocityModel(), kVelocityBorrel);
  EXPECT_EQ(ComparisonWidthModel(), kWidthGoldhaber);
}

}  // namespace
}  // namespace zefa
