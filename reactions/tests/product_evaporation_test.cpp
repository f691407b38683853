// ReactionCinematique::EvaporateProduct and the primary-fragment search of
// the fission kinematics that relies on it.
#include <gtest/gtest.h>

#include "deexcitation/fissile_nucleus.h"
#include "deexcitation/tests/evaporation_fixture.h"
#include "foundation/chart_tables.h"
#include "reactions/fission_kinematics.h"
#include "reactions/two_body_kinematics.h"

namespace zefa {
namespace {

class ProductEvaporationTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    UseBeam(18, 22, 100, 4, 100);
  }
  // A decay in flight whose residue is 48Ca at the excitation Ex.
  static ReactionCinematique CalciumAt(double Ex) {
    // The decay is 49Ca to 48Ca plus a neutron. Keeping the parent's excitation 20 above the
    // residue's leaves energy to separate the neutron whatever Ex is.
    return ReactionCinematique(50, Celement(20, 29), Ex + 20, Celement(6, 6), 0, Celement(0, 1), 0, Celement(20, 28),
                               Ex, true);
  }
};

TEST_F(ProductEvaporationTest, ProductWithoutExcitationIsItself) {
  ReactionCinematique k = CalciumAt(0);
  const Celement& final = k.EvaporateProduct(1);
  EXPECT_TRUE(final.Is(48, 20));
  EXPECT_EQ(k.residueSurvival, 1.0);
  EXPECT_EQ(k.residueEvaporated, 0.0);
}

TEST_F(ProductEvaporationTest, ExcitedCalciumEvaporatesOneOrTwoNeutronsAndTheSettingsStay) {
  // Settings are changed before the copies are taken, so the checks at the end compare with these
  // values and not with the fixture's.
  gEvaporationSettings.NPevaporation = 40;
  gEvaporationChannels = {1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1};
  const EvaporationSettings settings = gEvaporationSettings;
  const ChannelSwitches channels = gEvaporationChannels;
  ReactionCinematique k = CalciumAt(20);
  const Celement& final = k.EvaporateProduct(1);
  EXPECT_EQ(final.GetZ(), 20);
  // Removing one neutron from 48Ca takes about 10 MeV and removing two about 17 MeV, so 20 MeV
  // allows mass 47 or 46 but not 45.
  EXPECT_TRUE(final.GetA() == 47 || final.GetA() == 46) << final.GetA();
  EXPECT_GT(k.residueSurvival, 0.3);
  EXPECT_LE(k.residueSurvival, 1.0);
  EXPECT_GE(k.residueEvaporated, 1.0);
  EXPECT_LE(k.residueEvaporated, 2.5);
  EXPECT_EQ(gEvaporationSettings.NPevaporation, settings.NPevaporation);
  EXPECT_EQ(gEvaporationSettings.StateDensityMode, settings.StateDensityMode);
  EXPECT_EQ(gEvaporationChannels, channels);
}

TEST_F(ProductEvaporationTest, FissionFragmentSearchFindsAHeavierPrimaryFragment) {
  AllocateChartTables();
  // The state table has to be allocated before it is written. The loop marks tin isotopes of mass
  // 130 to 145, a range around and above the fragment 132Sn.
  for (int N = 80; N <= 95; ++N) SetNuclideState(Celement(50, N), kStateBetaMinus);
  const Celement uranium(92, 146);
  const FissileNucleus fissile(uranium, 20.0, 1.0, false);
  Celement primary, partner;
  double primaryEx = 0, partnerEx = 0, primaryE = 0, partnerE = 0;
  const double result = FissionFragmentKinematics(Celement(50, 82), 100.0, 20.0, primary, partner, primaryEx,
                                                  partnerEx, primaryE, partnerE, fissile, true);
  // Cleared before the assertion, because a failed ASSERT leaves the test at once and the table
  // would stay filled for later tests.
  gNuclideStateTable.clear();
  ASSERT_EQ(result, 1.0);
  EXPECT_EQ(primary.GetZ(), 50);
  // The observed fragment has mass 50 + 82 = 132. A heavier primary of the same Z reaches it by
  // losing neutrons alone.
  EXPECT_GT(primary.GetA(), 132);
}

}  // namespace
}  // namespace zefa
