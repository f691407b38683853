/*
 * Checks how a nucleus is divided into fragment pairs and what the resulting energy and nucleon
 * curves hold. The cases run from a nucleus too light to split, through a cold uranium nucleus
 * that evaporates nothing, to an excited calcium nucleus whose fragments share energy. Curve index
 * i stands for the charge Z1 = i + 2 throughout.
 */
#include "tools/calculators/tke_split_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "deexcitation/tests/evaporation_fixture.h"
#include "reactions/two_body_kinematics.h"

namespace zefa {
namespace {

using TkeSplitTest = testing::EvaporationTest;

TEST_F(TkeSplitTest, FragmentNeutronsFollowTheChargeDensity) {
  // 146 / 92 x 47 = 74.59, and the 0.5 for the heavier charge lifts it to 75.09, cut to 75. Charge
  // 45 gives 71.41, cut to 71, which is also what the partner of charge 47 is left with.
  EXPECT_EQ(SplitNeutronNumber(92, 146, 47), 75);
  EXPECT_EQ(92 - 47, 45);
  EXPECT_EQ(146 - SplitNeutronNumber(92, 146, 47), 71);
  EXPECT_EQ(SplitNeutronNumber(92, 146, 45), 71);  // no 0.5 for the lighter charge
  EXPECT_EQ(SplitNeutronNumber(92, 144, 46), 72);
}

TEST_F(TkeSplitTest, CompoundBelowCharge4HasNoSplit) {
  const ReactionCinematique r(1, Celement(3, 4, 3), 5, Celement(6, 6), 0, Celement(1, 2, 1), 0, Celement(2, 2, 2), 0,
                              true);
  std::vector<int> progress;
  const TkeSplitCurves curves = ComputeTkeSplitCurves(r, [&](int p) { progress.push_back(p); });
  // With Z = 3 the charges would run from 2 to 1, so the loop does not start: no progress is
  // reported, the curves stay zero and the limits keep their starting values.
  EXPECT_TRUE(progress.empty());
  for (const auto& c : curves.curves)
    for (int i = 0; i <= c->GetN(); ++i) EXPECT_EQ(c->GetValue(i), 0.0);
  EXPECT_EQ(curves.high[0], -1e50);
}

TEST_F(TkeSplitTest, UraniumSplitsGiveOnePointPerChargeAndWilkinsNearViola) {
  // Nothing to share (the mass-difference method with f = 0 on a cold nucleus): no evaporation.
  gOptions->FisTXEmethod = 1;
  // Both options must be set before the curves are computed, since the choice of method is read
  // again for each split.
  gOptions->FisF = 0;
  const ReactionCinematique r(1, Celement(92, 144, 92), 0, Celement(6, 6), 0, Celement(50, 82, 50), 0,
                              Celement(42, 62, 42), 0, true);
  std::vector<int> progress;
  const TkeSplitCurves curves = ComputeTkeSplitCurves(r, [&](int p) { progress.push_back(p); });
  ASSERT_EQ(progress.size(), 89u);
  EXPECT_EQ(progress.front(), 0);
  // Integer division gives 8800 / 89 = 98, so the last report stays below 100.
  EXPECT_EQ(progress.back(), 88 * 100 / 89);
  const distribution& wilkins = *curves.curves[0];
  EXPECT_EQ(wilkins.GetN() + 1, 89);
  EXPECT_EQ(wilkins.GetX(0), 2);
  EXPECT_EQ(wilkins.GetX(88), 90);
  const double viola = 0.1189 * 92 * 92 / std::cbrt(236) + 7.3;
  EXPECT_NEAR(viola, 170.1, 0.05);
  // Index 44 is Z1 = 46, the symmetric split. The systematics need only lie within 15 % of the
  // Viola value.
  EXPECT_NEAR(wilkins.GetValue(46 - 2), viola, 0.15 * viola);
  for (int i : {10, 44, 80}) {
    EXPECT_EQ(curves.curves[2]->GetValue(i), 0.0);
    EXPECT_EQ(curves.curves[6]->GetValue(i), 0.0);
    EXPECT_GT(curves.curves[1]->GetValue(i), 0);  // the Q value of the split
  }
  EXPECT_GE(curves.high[0], wilkins.GetValue(44));
  EXPECT_EQ(curves.low[1], 0.0);
}

TEST_F(TkeSplitTest, ExcitedSplitsNameTheFragmentWithFewerNeutronsLight) {
  // 40Ca at 60 MeV (Z1 = 2 .. 18): the barrier formula shares what lies above the barrier.
  const ReactionCinematique r(1, Celement(20, 20, 20), 60, Celement(6, 6), 0, Celement(10, 10, 10), 0,
                              Celement(10, 10, 10), 0, true);
  const TkeSplitCurves curves = ComputeTkeSplitCurves(r, {});
  // The last index, so there are 17 points for Z1 = 2 to 18. Indices 2 and 14 below are the
  // charges 4 and 16.
  ASSERT_EQ(curves.curves[2]->GetN(), 16);
  // Z1 = 4 (N1 4) and Z1 = 16 (N1 16, its partner N 4): the same pair, light first.
  EXPECT_NEAR(curves.curves[2]->GetValue(2), curves.curves[2]->GetValue(14), 1e-9);
  EXPECT_NEAR(curves.curves[4]->GetValue(2), curves.curves[4]->GetValue(14), 1e-9);
  EXPECT_GT(curves.curves[3]->GetValue(2) + curves.curves[2]->GetValue(2), 0);
  for (int i = 0; i <= 16; ++i)
    EXPECT_NEAR(curves.curves[6]->GetValue(i), curves.curves[4]->GetValue(i) + curves.curves[5]->GetValue(i), 1e-9);
}

}  // namespace
}  // namespace zefa
