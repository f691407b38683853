// 48Ca at 140 MeV/u on the axis through 500 mg/cm2 of beryllium (about a quarter of its
// range): the Monte Carlo layer against the widths and losses of the whole layer.
// The sub-step comparison takes a thinner layer of fewer, equally thick sub-steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "matter/angular_straggling.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "montecarlo/tests/ray_in_matter_fixture.h"
#include "deexcitation/reaction_new.h"

namespace zefa {
namespace {

using testing::RayInMatterTest;

constexpr int kRays = 100000;
constexpr int kSlices = 1000;
constexpr double kEnergy = 140;     // MeV/u
constexpr double kThickTargetThickness = 500;  // mg/cm2
// Entry and exit widths differ by about 15 %; the width of 10000 rays is known to 0.7 %.
constexpr int kBoundedRays = 10000;
// 3 sub-steps of 50 mg/cm2, as thick as those of the whole layer, and 6 for a beam.
constexpr double kSubStepThickness = 150;  // mg/cm2

class ThickTargetTest : public RayInMatterTest {
 protected:
  void SetUp() override {
    RayInMatterTest::SetUp();
    gOptions->EnerStragMethod = kStragglingFromRangeTable;
  }
  const Celement ion_ = Ion(20, 48);
  const Compound beryllium_ = Element(4);

  // Energy at the entrance of slice i of kSlices.
  double SliceEnergy(int i) const {
    return ResidualEnergy(ion_, kEnergy, beryllium_, kThickTargetThickness * i / kSlices);
  }
  LayerStatistics Send(bool beam, int rays = kRays, double thickness = kThickTargetThickness) {
    return RayInMatterTest::Send(rays, ion_, kEnergy, beryllium_, thickness, beam);
  }
};

TEST_F(ThickTargetTest, SurvivingFractionOfTheReactions) {
  gOptions->McLossReaction = 1;
  Compound slice(4, kThickTargetThickness / kSlices, kMgPerCm2);
  double exponent = 0;
  for (int i = 0; i < kSlices; ++i)
    exponent += slice.AtomsPerMillibarn() * ReactionCrossSection(ion_, beryllium_, SliceEnergy(i));
  const double expected = std::exp(-exponent);
  const double binomial = std::sqrt(expected * (1 - expected) / kRays);
  const LayerStatistics s = Send(false);
  EXPECT_NEAR(static_cast<double>(s.passed) / kRays, expected, 3 * binomial);
}

TEST_F(ThickTargetTest, GaussianEnergyStraggling) {
  gOptions->McStragEne = 1;
  const LayerStatistics s = Send(false);
  ASSERT_EQ(s.passed, kRays);
  EXPECT_NEAR(s.energy.mean / ResidualEnergy(ion_, kEnergy, beryllium_, kThickTargetThickness), 1, 2e-3);
  const double width = EnergyStraggling(ion_, kEnergy, beryllium_, kThickTargetThickness, -1, -1);
  EXPECT_NEAR(s.energy.sigma / width, 1, 0.03);
}

TEST_F(ThickTargetTest, AngularStragglingOfTheSmoothMethodSumsTheSliceVariances) {
  gOptions->McStragAng = 1;
  gOptions->AngularStraggling = kAngularMoliere;
  double variance = 0;
  for (int i = 0; i < kSlices; ++i) {
    const double s = AngularStraggling(ion_, SliceEnergy(i), beryllium_, kThickTargetThickness / kSlices, -1);
    variance += s * s;
  }
  const LayerStatistics s = Send(false);
  EXPECT_NEAR(s.xAngle.sigma / std::sqrt(variance), 1, 0.03);
  EXPECT_NEAR(s.yAngle.sigma / std::sqrt(variance), 1, 0.03);
}

TEST_F(ThickTargetTest, AngularStragglingOfTheOtherMethodsLiesBetweenEntryAndExit) {
  gOptions->McStragAng = 1;
  const double exitEnergy = ResidualEnergy(ion_, kEnergy, beryllium_, kThickTargetThickness);
  for (int method : {kAngularEmpirical, kAngularPdg}) {
    gOptions->AngularStraggling = method;
    const double atEntry = AngularStragglingAtEnergy(ion_, kEnergy, beryllium_, kThickTargetThickness, -1);
    const double atExit = AngularStragglingAtEnergy(ion_, exitEnergy, beryllium_, kThickTargetThickness, -1);
    const LayerStatistics s = Send(false, kBoundedRays);
    for (double sigma : {s.xAngle.sigma, s.yAngle.sigma}) {
      EXPECT_GT(sigma, std::min(atEntry, atExit)) << method;
      EXPECT_LT(sigma, std::max(atEntry, atExit)) << method;
    }
  }
}

// Each sub-step's angular variance taken at its entry energy makes 3 sub-steps about 0.5 %
// narrower than 6 for every method (over several seeds; 0.35 % one standard deviation), so
// the ratios are held to that bias and three standard deviations.
class ThickTargetSubStepTest : public ThickTargetTest, public ::testing::WithParamInterface<int> {};

TEST_P(ThickTargetSubStepTest, WidthsDoNotDependOnTheSubStepCount) {
  gOptions->McStragEne = 1;
  gOptions->McStragAng = 1;
  gOptions->AngularStraggling = GetParam();
  const LayerStatistics three = Send(false, kRays, kSubStepThickness);
  const LayerStatistics six = Send(true, kRays, kSubStepThickness);
  EXPECT_NEAR(six.energy.sigma / three.energy.sigma, 1, 0.015);
  EXPECT_NEAR(six.xAngle.sigma / three.xAngle.sigma, 1, 0.015);
  EXPECT_NEAR(six.yAngle.sigma / three.yAngle.sigma, 1, 0.015);
}

INSTANTIATE_TEST_SUITE_P(AngularMethods, ThickTargetSubStepTest,
                         ::testing::Values(kAngularEmpirical, kAngularMoliere, kAngularPdg));

}  // namespace
}  // namespace zefa
