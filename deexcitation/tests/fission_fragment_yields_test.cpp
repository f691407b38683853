/*
 * Runs a fission yield model on 238U and checks the cross sections it leaves in its primary and
 * final matrices. A case sets the switches first and then calls Compute, which fills the matrices
 * that the helpers sum over fragments or fold into mass yields. Since a fission gives two
 * fragments, totals are compared with twice the fission cross section. Other cases change the
 * excitation energy, the barrier options or the progress of a run and check that no earlier result
 * survives. The last one tests the sharing of excitation between two fragments directly.
 */
#include "deexcitation/fission_fragment_yields.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "deexcitation/fission_fragment_excitation.h"
#include "deexcitation/tests/evaporation_fixture.h"
#include "foundation/constants.h"
#include "foundation/mechanisms.h"

namespace zefa {
namespace {

constexpr double kSigma = 100.0;  // mb

class FissionYieldsTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    UseBeam(92, 146, 1000, 82, 100);
  }
  // Sum of the matrix over all fragments.
  static double Sum(const FissionCSmatrix& m) {
    // The limits are partners of each other in a nucleus with Z 92 and N 146: Z 2 goes with 90 and
    // N 2 with 144. A fragment inside the window therefore has its partner inside too, and the sum
    // can reach two per fission.
    double sum = 0;
    for (int z = 2; z <= 90; ++z)
      for (int n = 2; n <= 144; ++n) sum += m.Get(z, n, true);
    return sum;
  }
  // Mass yields of the final matrix.
  static std::vector<double> MassYields(const FissionCSmatrix& m) {
    // Indexed by mass number, 0 to 238. The loops reach at most 90 + 144 = 234, so the index stays
    // in range.
    std::vector<double> y(239, 0.0);
    for (int z = 2; z <= 90; ++z)
      for (int n = 2; n <= 144; ++n) y[z + n] += m.Get(z, n, true);
    return y;
  }
  static double MeanBetween(const std::vector<double>& y, int a1, int a2) {
    // Yield-weighted mean mass, both ends included: yields of 1 at A 130 and 3 at A 134 give 532 /
    // 4 = 133. The range must hold some yield, or the division is 0 / 0.
    double s = 0, sa = 0;
    for (int a = a1; a <= a2; ++a) {
      s += y[a];
      sa += a * y[a];
    }
    return sa / s;
  }
  // Fraction of the primary yield within A 108..130.
  static double SymmetricShare(FissionCS& cs) {
    // Computes the model itself, so the caller only sets switches beforehand. The window is
    // centred on 119, half of 238: a split into 108 and 130 counts with both fragments.
    cs.Compute(2, 200);
    double s = 0, all = 0;
    for (int a = 0; a <= 238; ++a) {
      all += cs.PrimaryMassYield(a);
      if (a >= 108 && a <= 130) s += cs.PrimaryMassYield(a);
    }
    return s / all;
  }
};

TEST_F(FissionYieldsTest, PrimaryYieldsCountTwoFragmentsPerFission) {
  FissionCS cs(Celement(92, 146), kCoulombFission, 20.0, kSigma);
  // Has to precede Compute. With evaporation off the final matrix, like the primary one, must
  // still add up to two fragments per fission, 200 mb here.
  cs.SetPostScissionEvaporation(false);
  EXPECT_GE(cs.Compute(2, 200), 1.0);
  double neutrons = 0;
  for (int n = 0; n <= 500; ++n) neutrons += cs.PrimaryNeutronYield(n);
  EXPECT_NEAR(neutrons, 2 * kSigma, 2 * kSigma * 1e-12);
  EXPECT_NEAR(Sum(*cs.Matrix(kPrimaryYields)), 2 * kSigma, 2 * kSigma * 1e-4);
  EXPECT_NEAR(Sum(*cs.Matrix(kFinalYields)), 2 * kSigma, 2 * kSigma * 1e-2);
  EXPECT_GT(cs.FragmentCount(), 100);
  const auto before = cs.FragmentCrossSection(46, 70, true);
  // Nothing changed since the first call, so the answer is exactly 2 and the cell keeps its value
  // bit for bit.
  EXPECT_EQ(cs.Compute(2, 200), 2.0);
  EXPECT_EQ(cs.FragmentCrossSection(46, 70, true), before);
}

TEST_F(FissionYieldsTest, WithoutOddEvenCorrectionsTheChargeDistributionIsGaussian) {
  FissionCS cs(Celement(92, 146), kCoulombFission, 20.0, kSigma);
  cs.SetOddEvenCorrections(false);
  cs.SetPostScissionEvaporation(false);
  cs.Compute(2, 200);
  const int n = 85;
  cs.ComputeChargeDistribution(n);
  // ln w is a parabola in z: its second difference is the same everywhere.
  const double d1 = std::log(cs.WorkValue(53)) - 2 * std::log(cs.WorkValue(54)) + std::log(cs.WorkValue(55));
  // For a Gaussian of width s the second difference of ln w is -1/s^2 around any z. Two separate
  // triples must therefore agree, and the value must be negative.
  const double d2 = std::log(cs.WorkValue(56)) - 2 * std::log(cs.WorkValue(57)) + std::log(cs.WorkValue(58));
  EXPECT_NEAR(d1, d2, 1e-9 * std::fabs(d1));
  EXPECT_LT(d1, 0);
  EXPECT_EQ(cs.ComputeChargeDistribution(n), 777.0);
}

TEST_F(FissionYieldsTest, ChangedExcitationLeavesNoOldCell) {
  FissionCS cs(Celement(92, 146), kCoulombFission, 40.0, kSigma);
  cs.SetPostScissionEvaporation(false);
  cs.Compute(2, 200);
  // Cells filled at the high excitation are remembered, because the distribution at 8 may not
  // reach all of them.
  std::vector<std::pair<int, int>> cells;
  for (int z = 2; z <= 90; ++z)
    for (int n = 2; n <= 144; ++n)
      if (cs.FragmentCrossSection(z, n, true) > 0) cells.emplace_back(z, n);
  cs.SetExcitationEnergy(8.0, true);
  cs.Compute(2, 200);
  double stale = 0;
  // A neutron number without yield in the second run has nothing to put into its cells, so
  // whatever is found there was left by the first run.
  for (const auto& [z, n] : cells)
    if (cs.NeutronYield(n) == 0) stale += cs.FragmentCrossSection(z, n, true);
  EXPECT_EQ(stale, 0.0);
  EXPECT_NEAR(Sum(*cs.Matrix(kPrimaryYields)), 2 * kSigma, 2 * kSigma * 1e-4);
}

// A cached model set to its own nucleus again after a barrier setting changed
// takes the barrier in force: its figures are those of a model made afresh.
TEST_F(FissionYieldsTest, TheSameNucleusSetAgainTakesTheBarrierInForce) {
  const Celement uranium(92, 146);
  FissionCS cached(uranium, kCoulombFission, 20.0, kSigma);
  cached.SetPostScissionEvaporation(false);
  const double before = cached.Barrier();
  // Gives the cached model results of its own under the old barrier; otherwise the comparison
  // below would not show whether they are dropped.
  cached.ComputeNeutronYields();
  gOptions->FissionBarrierFactor *= 1.2;
  cached.SetNucleus(uranium);
  FissionCS fresh(uranium, kCoulombFission, 20.0, kSigma);
  fresh.SetPostScissionEvaporation(false);
  // Without a real change of the barrier the equalities below would also hold for a model that
  // ignores the new factor.
  ASSERT_NE(fresh.Barrier(), before);
  EXPECT_EQ(cached.Barrier(), fresh.Barrier());
  EXPECT_EQ(cached.ComputeNeutronYields(), fresh.ComputeNeutronYields());
  for (int n = 50; n <= 100; n += 10) EXPECT_EQ(cached.PrimaryNeutronYield(n), fresh.PrimaryNeutronYield(n)) << n;
}

TEST_F(FissionYieldsTest, LowEnergyUraniumFissionIsAsymmetric) {
  FissionCS cs(Celement(92, 146), kCoulombFission, 15.0, kSigma);
  ASSERT_GE(cs.Compute(2, 200), 1.0);
  const std::vector<double> y = MassYields(*cs.Matrix(kFinalYields));
  EXPECT_NEAR(Sum(*cs.Matrix(kFinalYields)), 2 * kSigma, 2 * kSigma * 1e-2);
  // The humps are averaged on either side of the symmetric valley, leaving out A 117 and 118.
  // Evaporation is left on here, so symmetric fragments end below 119: two neutrons lost from each
  // puts them at 117, the valley point tested below.
  const double heavy = MeanBetween(y, 119, 180);
  const double light = MeanBetween(y, 60, 116);
  std::printf("heavy hump %.1f  light hump %.1f  A117 %.3g\n", heavy, light, y[117]);
  EXPECT_GE(heavy, 134);
  EXPECT_LE(heavy, 144);
  EXPECT_GE(light, 92);
  EXPECT_LE(light, 102);
  double heavyMax = 0, lightMax = 0;
  for (int a = 60; a <= 116; ++a) lightMax = std::max(lightMax, y[a]);
  for (int a = 119; a <= 180; ++a) heavyMax = std::max(heavyMax, y[a]);
  EXPECT_LT(y[117], heavyMax / 3);
  EXPECT_LT(y[117], lightMax / 3);

  const double nu = cs.MeanEvaporatedNeutronsAll();
  std::printf("neutrons per fragment %.2f\n", nu);
  EXPECT_GE(nu, 0.5);
  EXPECT_LE(nu, 3.0);
  EXPECT_TRUE(cs.HasPostScissionMatrices());
  // Exactly these two commands, in this order; an extra or repeated one fails too.
  EXPECT_EQ(Recorder().Commands(), (std::vector<int>{26203, 26204}));
}

TEST_F(FissionYieldsTest, SymmetricShareGrowsWithExcitation) {
  double previous = 0;
  for (double E : {12.0, 20.0, 30.0, 40.0}) {
    // A new model for each energy, so that no share depends on the energy computed before it.
    FissionCS cs(Celement(92, 146), kCoulombFission, E, kSigma);
    cs.SetPostScissionEvaporation(false);
    const double share = SymmetricShare(cs);
    EXPECT_GT(share, previous) << E;
    previous = share;
  }
}

TEST_F(FissionYieldsTest, EscapeInPostScissionResetsAndRestoresSettings) {
  // Copies taken before the run, since the interrupted computation must leave the global settings
  // and channel switches as it found them.
  const EvaporationSettings settings = gEvaporationSettings;
  const ChannelSwitches channels = gEvaporationChannels;
  FissionCS cs(Celement(92, 146), kCoulombFission, 15.0, kSigma);
  cs.SetProgressWindow(true);
  Recorder().QueueEscapes(1);
  EXPECT_EQ(cs.Compute(2, 200), -1.0);
  EXPECT_FALSE(cs.IsYieldComputed());
  EXPECT_EQ(cs.MeanEvaporatedNucleonsAll(), kAbsentValue);
  EXPECT_EQ(gEvaporationSettings.NPevaporation, settings.NPevaporation);
  EXPECT_EQ(gEvaporationSettings.StateDensityMode, settings.StateDensityMode);
  EXPECT_EQ(gEvaporationChannels, channels);
}

TEST_F(FissionYieldsTest, PostScissionWindowIsClipped) {
  FissionCS cs(Celement(92, 146), kCoulombFission, 15.0, kSigma);
  cs.SetPostScissionEvaporation(false);
  cs.Compute(2, 200);
  // The first argument is moved to the nearest end of the range 2 to 90: -5 becomes 2 and 95
  // becomes 90.
  EXPECT_GE(cs.ComputePostScission(-5, 40), 0);
  EXPECT_EQ(cs.LowestPostScissionZ(), 2);
  EXPECT_GE(cs.ComputePostScission(95, 300), 0);
  EXPECT_EQ(cs.LowestPostScissionZ(), 90);
}

TEST_F(FissionYieldsTest, ExcitationSharing) {
  const Celement tin(50, 82), zinc(42, 64);
  // Starting from -1 shows that the zeros below are written by the call. The two fragments add up
  // to Z 92 and N 146.
  double E1 = -1, E2 = -1;
  FissionFragmentExcitation(tin, zinc, 0.0, E1, E2);
  EXPECT_EQ(E1, 0.0);
  EXPECT_EQ(E2, 0.0);
  gOptions->FisTXEmethod = 1;
  FissionFragmentExcitation(tin, zinc, 20.0, E1, E2);
  EXPECT_NEAR(E1 + E2, 20.0, 1e-9);
  gOptions->FisTXEmethod = 0;
  double D1 = 0, D2 = 0;
  FissionFragmentExcitation(tin, zinc, 20.0, D1, D2);
  // Method 1 shares out exactly the 20 it is given, whereas under method 0 the two parts add up to
  // more than the argument.
  EXPECT_GT(D1 + D2, 20.0);
}

}  // namespace
}  // namespace zefa
