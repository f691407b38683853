/*
 * Tests how an energy distribution changes in a layer of matter: the width added by straggling,
 * thickness defect and an extra spread, the folding with a Gaussian, and the shift to residual
 * energies or energy losses. Expected values come from the range and residual-energy functions
 * called directly. Several of the tested functions rewrite the distribution they are given, so
 * widths and integrals of the input are taken beforehand. Energies are per nucleon, while losses
 * are for the whole ion.
 */
#include "reactions/energy_after_layer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "matter/tests/energy_loss_fixtures.h"
#include "numerics/distribution2.h"

namespace zefa {
namespace {

using namespace testing_fixtures;

const Celement kCarbon = Ion(6, 12);

distribution Flat(double lo, double hi, int n = 100) {
  distribution d(lo, hi, n);
  // n steps have n + 1 points, so the upper end is set too.
  for (int i = 0; i <= n; ++i) d.SetValue(i, 1.0);
  return d;
}

distribution Gaussian(double mean, double sigma, int n = 200) {
  distribution d(mean - 5 * sigma, mean + 5 * sigma, n);
  d.SetGaussian(-5 * sigma, 5 * sigma, mean, sigma);
  return d;
}

TEST(EnergyAfterLayer, WidthIsStragglingDefectAndExtraInQuadrature) {
  Compound aluminium = Element(13, 100);
  // The defect is switched off first, leaving straggling as the sole contribution to the width.
  aluminium.SetDefect(0, 0);
  double path = 0;
  const double s = EnergyStraggling(kCarbon, 50, aluminium, 100, -1, -1);
  // The width has a floor of 1e-4, so it does not drop to zero for a layer without straggling.
  EXPECT_DOUBLE_EQ(EnergyWidthAfterLayer(kCarbon, aluminium, 50, 0, path, false), std::max(s, 1e-4));
  EXPECT_EQ(path, 100);
  EXPECT_NEAR(EnergyWidthAfterLayer(kCarbon, aluminium, 50, 0.3, path, false), std::hypot(s, 0.3), 1e-12);
  // With the last argument true the straggling enters divided by 1.5.
  EXPECT_NEAR(EnergyWidthAfterLayer(kCarbon, aluminium, 50, 0, path, true), s / 1.5, 1e-12);

  aluminium.SetDefect(5, 0);  // 5 %: 5 mg/cm2
  ASSERT_NEAR(aluminium.GetDefectInUnit(kMgPerCm2Effective), 5, 1e-9);
  // The defect counts as half the difference of the residual energies behind 95 and 105 mg/cm2,
  // that is the nominal 100 less and plus 5.
  const double h = (ResidualEnergy(kCarbon, 50, aluminium, 95) - ResidualEnergy(kCarbon, 50, aluminium, 105)) / 2;
  EXPECT_NEAR(EnergyWidthAfterLayer(kCarbon, aluminium, 50, 0, path, false), std::hypot(h, s), 1e-9);
}

TEST(EnergyAfterLayer, LayerThickerThanTheRange) {
  Compound aluminium = Element(13, 1);
  const double range = Range(kCarbon, 10, aluminium);
  aluminium.SetThickness(3 * range, kMgPerCm2);
  double path = 0;
  EnergyWidthAfterLayer(kCarbon, aluminium, 10, 0, path, false);
  // The path returned ends at the range, since the ions do not reach the far side of a layer three
  // times as thick.
  EXPECT_DOUBLE_EQ(path, range);
  aluminium.SetDefect(1, 0);
  // With a defect set, stopped ions have no width at all, and even the extra 0.5 is not added.
  EXPECT_EQ(EnergyWidthAfterLayer(kCarbon, aluminium, 10, 0.5, path, false), 0.0);
  EXPECT_DOUBLE_EQ(path, range);
  // Thicker than the range at the representative energy: the whole range straggling.
  EXPECT_DOUBLE_EQ(RangeStragglingInLayer(kCarbon, aluminium, Flat(5, 15)),
                   RangeStraggling(kCarbon, 10, aluminium));
}

TEST(EnergyAfterLayer, RepresentativeEnergy) {
  const Compound thin = Element(13, 10);
  // The negative part is cut off before the middle is taken, which gives 100 and not 90.
  EXPECT_DOUBLE_EQ(RepresentativeEnergy(kCarbon, thin, Flat(-20, 200)), 100);
  // The energy that just gets through lies between the middle and the upper end.
  const Compound thick = Element(13, Range(kCarbon, 150, thin));
  // The middle, 105, would stop in this layer, whose thickness is the range at 150.
  EXPECT_NEAR(RepresentativeEnergy(kCarbon, thick, Flat(10, 200)), 150, 0.01);
  // Wholly negative energies.
  EXPECT_EQ(RepresentativeEnergy(kCarbon, thin, Flat(-5, -1)), 0.0);
  // Without positive energies the width is zero in spite of the extra spread of 1.
  EXPECT_EQ(EnergyWidthOfDistribution(kCarbon, thin, Flat(-5, -1), 1.0, false), 0.0);
  EXPECT_EQ(RangeStragglingInLayer(kCarbon, thin, Flat(-5, -1)), 0.0);
  // A thin layer: the straggling collected between entrance and exit.
  const double before = RangeStraggling(kCarbon, 100, thin);
  const double after = RangeStraggling(kCarbon, ResidualEnergy(kCarbon, 100, thin, 10), thin);
  // Range straggling adds in squares, so the part collected in the layer is the root of the
  // difference of squares.
  EXPECT_NEAR(RangeStragglingInLayer(kCarbon, thin, Flat(0, 200)), std::sqrt(before * before - after * after),
              1e-12);
}

TEST(EnergyAfterLayer, FoldWithGaussian) {
  distribution coarse = Gaussian(50, 10, 10);  // step 10
  const distribution unchanged = coarse;
  // A Gaussian this narrow cannot be resolved on steps of 10, so the curve stays untouched, and
  // the result still reports success.
  EXPECT_EQ(FoldWithGaussian(coarse, 2.4), 1);
  for (int i = 0; i <= 10; ++i) EXPECT_EQ(coarse.GetValue(i), unchanged.GetValue(i));

  distribution fine = Gaussian(50, 3, 200);
  const double integral = fine.IntegralSimpson();
  EXPECT_EQ(FoldWithGaussian(fine, 4), 1);
  EXPECT_NEAR(fine.IntegralSimpson() / integral, 1.0, 1e-3);
  EXPECT_NEAR(fine.Sigma(), 5, 0.05);  // 3 and 4 in quadrature
  EXPECT_NEAR(fine.Mean(), 50, 0.01);

  distribution negative = Flat(-3, -1);
  // Nothing is folded for energies wholly below zero: the result is 0 and a narrow curve around
  // -0.95 replaces the input.
  EXPECT_EQ(FoldWithGaussian(negative, 1), 0);
  EXPECT_NEAR(negative.Mean(), -0.95, 1e-12);
  EXPECT_LT(negative.HighX() - negative.LowX(), 0.098 * 1.1);
  EXPECT_GT(negative.HighX() - negative.LowX(), 0.098);
}

TEST(EnergyAfterLayer, EnergyLossDistribution) {
  const Compound aluminium = Element(13, 200);
  const double M = kCarbon.GetNuclearMass();
  distribution d = Gaussian(100, 1);
  const double integral = d.IntegralSimpson();
  // Must be computed before the next call, which overwrites d with the losses.
  const double width = EnergyWidthOfDistribution(kCarbon, aluminium, d, 0, false);
  // The width per nucleon times the nuclear mass gives the width for the whole ion.
  EXPECT_DOUBLE_EQ(EnergyLossDistribution(kCarbon, aluminium, d, 0, false), M * width);
  EXPECT_NEAR(d.IntegralSimpson() / integral, 1.0, 0.01);
  const double lossAtMean = M * (100 - ResidualEnergy(kCarbon, 100, aluminium, 200));
  EXPECT_NEAR(d.Mean() / lossAtMean, 1.0, 0.002);
  EXPECT_NEAR(d.XOfMax() / lossAtMean, 1.0, 0.005);
  // The losses of the faster ions are smaller: the ends map onto each other.
  const double lowest = M * (105 - ResidualEnergy(kCarbon, 105, aluminium, 200));
  EXPECT_LE(d.LowX(), lowest);
  // The loss curve may reach below that smallest loss to make room for the width, but by less than
  // five widths.
  EXPECT_GT(d.LowX(), lowest - 5 * M * width);
}

TEST(EnergyAfterLayer, StoppedIonsLoseTheirFullEnergy) {
  const Compound lead = Element(82, 1e5);
  distribution d = Gaussian(20, 1);
  EnergyLossDistribution(kCarbon, lead, d, 0, false);
  // In 100 g/cm2 of lead the ions stop, so the loss is the full energy, about 12 * 20 = 240 MeV.
  EXPECT_NEAR(d.Mean(), kCarbon.GetNuclearMass() * 20, 0.01 * kCarbon.GetNuclearMass() * 20);
}

TEST(EnergyAfterLayer, ShiftThroughLayer) {
  const Compound aluminium = Element(13, 200);
  distribution2 d(Gaussian(100, 1));
  const double width = EnergyWidthOfDistribution(kCarbon, aluminium, d, 0.1, false);
  // The ends are noted before the shift, which replaces the abscissas of d.
  const double x0 = d.GetXAt(0), xn = d.GetXAt(d.GetN());
  EXPECT_EQ(ShiftEnergyDistributionThroughLayer(kCarbon, aluminium, d, 0.1), width);
  // The end points move to their own residual energies; the signed function gives a value also for
  // an ion that stops.
  EXPECT_DOUBLE_EQ(d.GetXAt(0), SignedResidualEnergy(kCarbon, x0, aluminium, 200));
  EXPECT_DOUBLE_EQ(d.GetXAt(d.GetN()), SignedResidualEnergy(kCarbon, xn, aluminium, 200));
}

}  // namespace
}  // namespace zefa
