/*
 * Checks how a fusion calculation splits the partial wave of each L into competing outcomes. The
 * tests fill evaporation, fission and break-up curves point by point, pass them with a set of
 * limits and switches to ComputeFusionPartialCrossSections, and then compare the rows per L, the
 * totals and the display flags with sums worked out here. The curves have to be stored in rising
 * L, because a point at the vanishing barrier is decided by the points stored before it. One test
 * goes through the global options instead of a hand-filled input.
 */
#include "reactions/fusion_partial_cross_sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <string>

#include "foundation/scoped_value.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// These parts exclude one another, so their sum must give the whole partial wave. Capture is left
// out because it is itself the sum of compound, quasi-fission and fast fission and would be
// counted twice.
constexpr int kSixParts[] = {kPartialCompound,      kPartialQuasiFission, kPartialFastFission,
                             kPartialDeepInelastic, kPartialDirectQE,     kPartialElastic};

// Passes Lrun + 1 as the vanishing L, so no stored point reaches it and the given split survives
// unchanged; break-up stays 0.
FusionChannelCurves Channels(int Lrun, double evaporation) {
  FusionChannelCurves curves;
  for (int L = 0; L <= Lrun; ++L) StoreChannelPoint(curves, L, Lrun + 1, {evaporation, 1 - evaporation, 0});
  return curves;
}

// One row of limits and switches; an Lmax of 0 stands for no limit found.
struct SumCase {
  const char* name;
  double Lmax;
  int Lcritical, Ldirect, Lvanish;
  bool quantum, pcn, vanishing;
  double diffuseness;
};

TEST(FusionPartialCrossSections, SixPartsAddUpToThePartialWaveAtEveryL) {
  const SumCase cases[] = {
      {"quantum, all effects, Lcrit < Ldirect", 45.3, 30, 40, 20, true, true, true, 1.0},
      {"classical, Lcrit > Ldirect", 45.3, 50, 40, 20, false, true, true, 2.5},
      {"vanishing off", 60, 30, 40, 20, true, false, false, 0.3},
      {"no Lmax, quantum", 0, 10, 12, 8, true, true, true, 1.0},
      {"no Lmax, classical", 0, 10, 12, 8, false, false, true, 1.0},
      {"Lvanish 0", 30, 25, 28, 0, true, true, true, 1.0},
  };
  // The rows put L critical on both sides of L direct and turn the effects on and off, since the
  // sum must hold whichever cut-off comes first.
  for (const SumCase& c : cases) {
    SCOPED_TRACE(c.name);
    FusionPartialInput in;
    in.waveNumber = 7.3;
    in.Lmax = c.Lmax;
    in.Lcritical = c.Lcritical;
    in.Ldirect = c.Ldirect;
    in.Lvanish = c.Lvanish;
    in.quantumBarrier = c.quantum;
    in.compoundFormation = c.pcn;
    in.vanishing = c.vanishing;
    in.diffuseness = c.diffuseness;
    // Smooth test functions: transmission falls through one half at L 25, and formation stays
    // below 1 up to the last L used here (0.81 at L 61).
    in.transmission = [](int L) { return 1 / (1 + std::exp((L - 25.0) / 3)); };
    in.formation = [](int L) { return 0.2 + 0.01 * L; };
    const FusionPartialCrossSections r = ComputeFusionPartialCrossSections(in, Channels(20, 0.7));
    // Rows run from L 0 to the truncated plot limit: 45.3 + 4 * 1.0 = 49.3 gives 50 rows, while
    // without Lmax the floor of 12 gives 16 + 1 = 17.
    ASSERT_EQ(r.atL.size(), size_t(std::trunc(std::max(12.0, c.Lmax) + 4 * c.diffuseness)) + 1);
    for (size_t L = 0; L < r.atL.size(); ++L) {
      // Full partial wave, (2L + 1) pi / k^2; the factor 10 turns fm^2 into mb.
      const double wave = (2.0 * L + 1) * 10 * M_PI / (7.3 * 7.3);
      double sum = 0;
      for (int p : kSixParts) {
        EXPECT_GE(r.atL[L][p], -1e-15 * wave) << kFusionPartialNames[p].name << " at L " << L;
        sum += r.atL[L][p];
      }
      // Divided by the wave so that the tolerance stays relative while the wave grows with 2L + 1.
      EXPECT_NEAR(sum / wave, 1.0, 1e-12) << "L " << L;
      const auto& v = r.atL[L];
      EXPECT_NEAR(v[kPartialCapture], v[kPartialCompound] + v[kPartialQuasiFission] + v[kPartialFastFission],
                  1e-12 * wave);
    }
    EXPECT_FALSE(r.shown[kPartialCapture]);
    EXPECT_TRUE(r.shown[kPartialInteraction]);
  }
}

TEST(FusionPartialCrossSections, WithoutLmaxTheClassicalShapeIsAllElastic) {
  FusionPartialInput in;
  in.waveNumber = 2;
  in.Lmax = 0;
  in.quantumBarrier = false;
  in.Lcritical = 10;
  in.Ldirect = 10;
  in.Lvanish = 5;
  const FusionPartialCrossSections r = ComputeFusionPartialCrossSections(in, Channels(5, 1));
  for (int p = 0; p < kFusionPartialCount; ++p) {
    if (p == kPartialElastic) continue;
    EXPECT_EQ(r.totals[p], 0) << kFusionPartialNames[p].name;
    // Interaction keeps its display flag even with a total of 0; the other empty parts are hidden.
    EXPECT_EQ(r.shown[p], p == kPartialInteraction) << kFusionPartialNames[p].name;
  }
  EXPECT_TRUE(r.shown[kPartialElastic]);
  EXPECT_DOUBLE_EQ(r.Lplot, 12 + 4 * in.diffuseness);
  EXPECT_EQ(r.yLow, 0);
}

TEST(FusionPartialCrossSections, PlotLimitAndChannelCrossSections) {
  FusionPartialInput in;
  in.waveNumber = 5;
  in.Lmax = 40.6;
  in.Lcritical = 30;
  in.Ldirect = 35;
  in.Lvanish = 50;  // above Lcritical: no fast fission
  in.diffuseness = 1.5;
  in.transmission = [](int) { return 1.0; };
  // The channel run to L 50 reaches past the last row, L 46, because 40.6 + 4 * 1.5 = 46.6 is cut
  // to 46.
  const FusionPartialCrossSections r = ComputeFusionPartialCrossSections(in, Channels(50, 0.25));
  EXPECT_DOUBLE_EQ(r.Lplot, 40.6 + 6);
  EXPECT_EQ(r.atL.size(), 47u);
  EXPECT_EQ(r.totals[kPartialFastFission], 0);
  EXPECT_FALSE(r.shown[kPartialFastFission]);
  // Every compound L lies within the channel run: the channels share the compound total.
  EXPECT_NEAR(r.channels[kFusionEvaporation], 0.25 * r.totals[kPartialCompound],
              1e-9 * r.totals[kPartialCompound]);
  EXPECT_NEAR(r.channels[kFusionFirstChanceFission], 0.75 * r.totals[kPartialCompound],
              1e-9 * r.totals[kPartialCompound]);
}

// A diffuseness of 0 or below (an options file or a document may hold one) divides the cut-off
// at L critical, L(Bfis=0) or L direct by nothing: the parts would be no numbers. It is taken
// as the least one.
TEST(FusionPartialCrossSections, ADiffusenessOfZeroOrBelowIsTakenAsTheLeastOne) {
  const ScopedValue keep(gOptions->FusionDiffuseness, 0.0);
  FusionPartialInput least = FusionPartialInputOf(nullptr, 0, 0);
  least.diffuseness = kLeastFusionDiffuseness;
  for (const double diffuseness : {0.0, -0.5}) {
    gOptions->FusionDiffuseness = diffuseness;
    const FusionPartialInput in = FusionPartialInputOf(nullptr, 0, 0);
    EXPECT_EQ(in.diffuseness, kLeastFusionDiffuseness) << diffuseness;
    const FusionPartialCrossSections r = ComputeFusionPartialCrossSections(in, {});
    for (const double total : r.totals) EXPECT_TRUE(std::isfinite(total)) << diffuseness;
    // Exact equality is right here: both inputs hold the same numbers and go through the same
    // arithmetic.
    EXPECT_EQ(r.totals, ComputeFusionPartialCrossSections(least, {}).totals);
  }
}

TEST(FusionChannels, FromTheVanishingBarrierOnFissionOrBreakupTakesAll) {
  FusionChannelCurves curves;
  // The vanishing L is 2, so the first two points are stored as given apart from the negative
  // value, and the third is replaced.
  StoreChannelPoint(curves, 0, 2, {0.5, 0.2, -0.1});
  StoreChannelPoint(curves, 1, 2, {0.2, 0.1, 0.7});
  StoreChannelPoint(curves, 2, 2, {0.9, 0.1, 0});
  EXPECT_EQ(curves.probability[kFusionBreakup][0], 0);  // negative stored as 0
  EXPECT_EQ(curves.probability[kFusionBreakup][2], 1);  // break-up above 0.5 met before
  EXPECT_EQ(curves.probability[kFusionEvaporation][2], 0);
  FusionChannelCurves none;
  // Here the first point already lies at the vanishing L and no break-up came before it, so
  // fission takes the whole probability.
  StoreChannelPoint(none, 0, 0, {1, 0, 0});
  EXPECT_EQ(none.probability[kFusionFirstChanceFission][0], 1);
  // The results fit the larger of the last two arguments, limited by the first, plus 5, cut to a
  // whole number and kept at 10 or more: 30 + 5 = 35, 2 + 5 = 7 raised to 10, and 45.5 cut to 45.
  EXPECT_EQ(FusionChannelRunLimit(40.5, 20, 30), 35);
  EXPECT_EQ(FusionChannelRunLimit(2, 20, 30), 10);
  EXPECT_EQ(FusionChannelRunLimit(40.5, 60, 30), 45);
}

}  // namespace
}  // namespace zefa
