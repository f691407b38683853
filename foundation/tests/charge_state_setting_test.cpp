/*
 * Checks how nuclei carry one charge state per stage, and how setting flags and calculated results
 * depend on the projectile and the mechanism. The number of stages comes from the global options,
 * so a test sets them before it constructs its nuclei. The later tests also point the global
 * projectile at a local beam. The fixture puts these globals back after each test.
 */
#include "foundation/charge_state_setting.h"

#include <gtest/gtest.h>

#include "beamline/calc_block.h"
#include "foundation/calculated_fragment.h"
#include "foundation/projectile.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// Sets the number of charge-state stages (with their default electrons) for one test.
class ChargeStages : public ::testing::Test {
 protected:
  // Each entry is the number of electrons left on the ion at one stage, so the list's length is
  // the number of stages.
  void SetStages(std::vector<int> electrons) { gOptions->ChargeStateElectrons = std::move(electrons); }
  void TearDown() override {
    gOptions->ChargeStateElectrons.clear();
    gOptions->MainMechanism = 0;
    // The tests point this at a beam on their own stack, which is gone once the test body returns.
    gProjectile = nullptr;
  }
};

std::vector<int> States(const Creglage& r) {
  std::vector<int> states;
  for (int i = 0; i < r.GetChargeStateCount(); ++i) states.push_back(r.GetChargeState(i));
  return states;
}

// With an empty electron list there is still one stage, and it holds the fully stripped ion.
TEST_F(ChargeStages, ArraysHaveAtLeastOneStage) {
  Creglage nickel(28, 30);
  EXPECT_EQ(nickel.GetChargeStateCount(), 1);
  EXPECT_EQ(States(nickel), std::vector<int>{28});
}

TEST_F(ChargeStages, ChargeStatesAreClamped) {
  SetStages({0, 27, 20});
  Creglage nickel(28, 30);
  nickel.SetAllChargeStates(0);
  EXPECT_EQ(States(nickel), (std::vector<int>{1, 1, 1}));
  nickel.SetAllChargeStates(31);
  EXPECT_EQ(States(nickel), (std::vector<int>{28, 28, 28}));
  nickel.SetChargeStatesFromElectrons();
  // The charge is Z less the electrons: 28 - 0 = 28, 28 - 27 = 1 and 28 - 20 = 8.
  EXPECT_EQ(States(nickel), (std::vector<int>{28, 1, 8}));
}

TEST_F(ChargeStages, ACopyFollowsAChangedStageCount) {
  SetStages({0, 0});
  Creglage nickel(28, 30);
  // A charge other than Z shows whether a copy took over the states or started afresh.
  nickel.SetChargeState(1, 26);
  Creglage same(nickel);
  EXPECT_EQ(States(same), (std::vector<int>{28, 26}));
  SetStages({0, 0, 0});
  Creglage resized(nickel);
  // The source still has two stages while the options now ask for three, so the copy drops the 26
  // and is fully stripped throughout.
  EXPECT_EQ(States(resized), (std::vector<int>{28, 28, 28}));
  // The first call finds the old count and answers false; the second finds the count already
  // right.
  EXPECT_FALSE(nickel.ResizeChargeStates());
  EXPECT_TRUE(nickel.ResizeChargeStates());
}

TEST_F(ChargeStages, ParseReadsAChargePerStage) {
  SetStages({0, 0, 0});
  struct Case {
    const char* text;
    int Z, A;
    std::vector<int> states;
  };
  // A stage for which no charge was read holds Z: "28+27+" leaves the third stage at 28. After the
  // impossible 99+ even the valid 27+ is ignored.
  const Case cases[] = {
      {"58Ni 28+27+", 28, 58, {28, 27, 28}},
      {"12C 6+", 6, 12, {6, 6, 6}},
      {"12C6+", 126, 252, {126, 126, 126}},  // no blank: C6 is element 126, A = 2 Z
      {"58ni 28+99+27+", 28, 58, {28, 28, 28}},  // an impossible charge ends the reading
      {"58Xx 28+", 1, 58, {1, 1, 1}},        // unknown symbol: Z 1 with the mass number read
      {"0Ni", 1, 1, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    Creglage r;
    r.Parse(text);
    EXPECT_EQ(r.GetZ(), c.Z) << c.text;
    EXPECT_EQ(r.GetA(), c.A) << c.text;
    EXPECT_EQ(States(r), c.states) << c.text;
  }
}

TEST_F(ChargeStages, TextShowsTheChargeStates) {
  SetStages({0, 1, 2});
  Creglage nickel(28, 30);
  nickel.SetChargeState(1, 27);
  nickel.SetChargeState(2, 26);
  // Format 2 shortens the middle stages to dots, while formats 3 and 4 write out each stage.
  EXPECT_EQ(nickel.GetText(2), "58Ni28+..26+");
  EXPECT_EQ(nickel.GetText(3), "58Ni28+27+26+");
  EXPECT_EQ(nickel.GetText(4), "58Ni 28+ 27+ 26+");
  EXPECT_EQ(nickel.GetText(12), "$58$Ni$28+$$..$$26+$");
  EXPECT_EQ(nickel.GetText(2, false, 0), "58Ni_ProjFrag28+..26+");
  EXPECT_EQ(nickel.GetText(2, false, 3), "58Ni_CoulFis 28+..26+");
  EXPECT_EQ(nickel.GetText(1), "58Ni28+");
  SetStages({0});
  Creglage one(28, 30);
  // With a single stage there is no last charge to add, so format 2 gives the same text as format
  // 1.
  EXPECT_EQ(one.GetText(2), "58Ni28+");
}

TEST_F(ChargeStages, BeamFlagHoldsOnlyForTheProjectile) {
  Cproj beam(28, 30, 28, 100, 1, kPnA);
  gProjectile = &beam;
  Creglage projectile(28, 30);
  projectile.SetSettingFlag(true);
  EXPECT_TRUE(projectile.IsSetting());

  // One neutron fewer than the beam is enough for the flag to be refused.
  Creglage fragment(28, 29);
  fragment.SetSettingFlag(true);
  EXPECT_FALSE(fragment.IsSetting());
  // Becoming the beam's nucleus later does not bring the flag back; it has to be set again.
  fragment.SetZNQ(28, 30, 28);   // the flag stays cleared
  EXPECT_FALSE(fragment.IsSetting());
}

TEST_F(ChargeStages, CcalcResultsFollowTheColumnLayout) {
  // Must be set before the construction below, as a new result takes its mechanism from the
  // options.
  gOptions->MainMechanism = 3;
  Ccalc fragment(50, 82);
  EXPECT_EQ(fragment.GetResultCount(), kLeadingResultColumns);
  EXPECT_EQ(fragment.GetMechanism(), 3);
  fragment.SetResult(kSlotTargetCrossSection, 1.5);
  Ccalc copy(fragment);
  EXPECT_EQ(copy.GetResult(kSlotTargetCrossSection), 1.5);
  // Clearing also resets the mechanism, which was 3.
  copy.ClearResults();
  EXPECT_EQ(copy.GetMechanism(), 0);
  copy.SetResultsToOne();
  EXPECT_EQ(copy.GetResult(kSlotEnergyDeviation), 1.0);
}

TEST_F(ChargeStages, CcalcBeamFlagNeedsProjectileFragmentation) {
  Cproj beam(28, 30, 28, 100, 1, kPnA);
  gProjectile = &beam;
  Ccalc result(28, 30);
  result.SetMechanism(3);
  result.SetSettingFlag(true);
  // Setting the flag on the beam's nucleus moved the mechanism from 3 back to 0.
  EXPECT_EQ(result.GetMechanism(), 0);
  EXPECT_TRUE(result.IsSetting());
  result.SetMechanism(3);
  EXPECT_FALSE(result.IsSetting());
  result.SetMechanism(0);
  EXPECT_FALSE(result.IsSetting());  // the flag was cleared

  Creglage setting(28, 30);
  setting.SetSettingFlag(true);
  // A result built from a setting takes over its flag.
  Ccalc fromSetting(setting);
  EXPECT_TRUE(fromSetting.IsSetting());
}

TEST_F(ChargeStages, CcalcMatchesComparesTheFirstStages) {
  SetStages({0, 0});
  Ccalc result(28, 30);
  result.SetChargeState(1, 26);
  Creglage other(28, 30);
  // The stages are {28, 26} against {28, 28}: they agree over one stage but not over two.
  EXPECT_TRUE(result.Matches(other, 0, 1));
  EXPECT_FALSE(result.Matches(other, 0, 2));
  // Comparing no stages counts as no match, not as a trivial one.
  EXPECT_FALSE(result.Matches(other, 0, 0));
  EXPECT_FALSE(result.Matches(other, 1, 1));
  // Compares the nucleus alone, so the differing second charge does not matter.
  EXPECT_TRUE(result.MatchesNucleus(other, 0));
}

}  // namespace
}  // namespace zefa
