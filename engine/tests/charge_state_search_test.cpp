/*
 * Runs the charge-state search on a line whose transmission is faked, so that a test sets the rate
 * of each combination and reads back which ones were followed and in what order. The tests cover
 * the choice of the best combination, the suppression limits that prune the search, what the
 * search must put back, and its progress gauge. Options, suppression values, setting nucleus and
 * result registry are global, so tests that change more than the fixture restores put that back
 * themselves. The last test drops the fake and compares the search with the rate driver on the
 * real engine.
 */
#include "engine/charge_state_search.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "matter/charge_state_settings.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/charge_state_search_fixture.h"
#include "engine/tests/default_experiment.h"
#include "engine/transport_state.h"
#include "foundation/scoped_value.h"
#include "platform/system/progress_gauge.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::ChargeStateSearchLine;
using testing::Combination;
using testing::DefaultExperiment;
using testing::RecordingGauge;
using ChargeStateSearch = ChargeStateSearchLine;

TEST_F(ChargeStateSearch, ReturnsTheLargestRateAndAssignsItsCombination) {
  // The formula grows with both charges, {3, 3} giving 33 for instance, so a search that simply
  // preferred high charges would miss the 500 placed at {2, 1}.
  fake_->rateOf = [](const Combination& c) { return c[0] == 2 && c[1] == 1 ? 500.0 : 10.0 * c[0] + c[1]; };
  EXPECT_DOUBLE_EQ(OptimizeChargeStates(boron_, false), 500);
  EXPECT_EQ(boron_.GetChargeState(0), 2);
  EXPECT_EQ(boron_.GetChargeState(1), 1);
  EXPECT_EQ(boron_.GetZ(), 5);
}

TEST_F(ChargeStateSearch, EqualRatesKeepTheHigherChargeAtTheFirstDifferingStage) {
  // Stage 1 does not affect the rate, so six of the nine followed combinations give 7. They are
  // visited from high charge to low, and an equal rate found later must not replace {3, 3}.
  fake_->rateOf = [](const Combination& c) { return c[0] == 1 ? 5.0 : 7.0; };  // 3+ and 2+ tie at stage 0
  EXPECT_DOUBLE_EQ(OptimizeChargeStates(boron_, false), 7);
  EXPECT_EQ(boron_.GetChargeState(0), 3);
  EXPECT_EQ(boron_.GetChargeState(1), 3);
}

TEST_F(ChargeStateSearch, FollowsOnlyStatesAboveBothSuppressionValues) {
  // Row over charges 1..4: 0.9, 0.09, 0.009, 0.0009 (sum of weights 1.111).
  struct Case {
    double individual;
    double total;
    std::vector<Combination> followed;
  };
  // A charge must exceed the individual limit with its own share, and a combination must exceed
  // the total limit with the product of its shares. In the second row {3, 2} gives 0.009 * 0.09 =
  // 0.00081 and is dropped at 1e-3, while {2, 2} gives 0.0081 and stays. In the last row all four
  // charges pass the individual limit, yet only {1, 1} with 0.81 exceeds 0.5.
  const Case cases[] = {
      {0.001, 1e-5, {{3, 3}, {3, 2}, {3, 1}, {2, 3}, {2, 2}, {2, 1}, {1, 3}, {1, 2}, {1, 1}}},
      {0.001, 1e-3, {{3, 1}, {2, 2}, {2, 1}, {1, 3}, {1, 2}, {1, 1}}},
      {0.05, 1e-5, {{2, 2}, {2, 1}, {1, 2}, {1, 1}}},
      {0.0005, 0.5, {{1, 1}}},
  };
  for (const Case& c : cases) {
    // The fake appends to its list, so combinations of the previous case would otherwise be
    // counted again.
    fake_->combinations.clear();
    gChargeStateSuppression.fragmentIndividual = c.individual;
    gChargeStateSuppression.fragmentTotal = c.total;
    OptimizeChargeStates(boron_, false);
    EXPECT_EQ(fake_->combinations, c.followed) << c.individual << " " << c.total;
  }
}

TEST_F(ChargeStateSearch, TheBeamNucleusUsesTheBeamValues) {
  // This is the beam's nucleus, 40Ar. With the beam limit of 0.5 only charge 1, with a share of
  // about 0.9, is left at each stage; the fragment limit of 1e-9 would let further charges
  // through.
  Creglage argon(18, 22, 18);
  argon.ResizeChargeStates();
  gChargeStateSuppression.beamIndividual = 0.5;
  gChargeStateSuppression.fragmentIndividual = 1e-9;
  OptimizeChargeStates(argon, false);
  EXPECT_EQ(fake_->combinations, std::vector<Combination>{Combination({1, 1})});
}

TEST_F(ChargeStateSearch, AStoppedBranchEvaluatesNothingBelowIt) {
  // A layer this thick stops the boron between the two stages, so no combination is complete and
  // the transmission is never called.
  layer_->Material() = Compound(6, 1e6, kMgPerCm2);
  const Creglage before(boron_);
  EXPECT_EQ(OptimizeChargeStates(boron_, false), 0);
  EXPECT_TRUE(fake_->combinations.empty());
  EXPECT_TRUE(boron_.IsSame(before));
}

TEST_F(ChargeStateSearch, NothingTransmittedLeavesTheNucleus) {
  fake_->rateOf = [](const Combination&) { return 0.0; };
  const Creglage before(boron_);
  EXPECT_EQ(OptimizeChargeStates(boron_, false), 0);
  // Unlike a stopped branch, all 3 x 3 combinations are transmitted here, and only their zero
  // rates keep the nucleus from being assigned.
  EXPECT_EQ(fake_->combinations.size(), 9u);
  EXPECT_TRUE(boron_.IsSame(before));
}

TEST_F(ChargeStateSearch, LeavesTheLineAndOptionsAsTheyWereAndTheRegistryEmpty) {
  const Creglage setting(*gSettingNucleus);
  OptimizeChargeStates(boron_, false);
  EXPECT_TRUE(gSettingNucleus->IsSame(setting));
  EXPECT_EQ(gOptions->ChargeStateMode, 0);
  EXPECT_EQ(gOptions->ChargeStateElectrons, (std::vector<int>{1, 2}));
  EXPECT_DOUBLE_EQ(dipole1_->MainField(), 2.5);
  EXPECT_DOUBLE_EQ(dipole2_->MainField(), 2.25);
  EXPECT_EQ(dipole1_->ChargeChange(), 1);
  EXPECT_EQ(dipole2_->ChargeChange(), 2);
  // An index of -1 means that no result is registered, so the results of the search itself must
  // not stay behind.
  EXPECT_EQ(gLastResultIndex, -1);
  EXPECT_FALSE(gChargeStateOptimizationRun);
}

// A search from the optimum charge-state window leaves the calculated results
// as they were, their stamp too.
TEST_F(ChargeStateSearch, KeepsTheCalculatedResults) {
  // The stamp source reads this string by reference. Changing it after the result is registered
  // shows whether the search stamps the results anew: the stamp would then read "during".
  std::string settings = "before";
  UseResultStampSource([&settings] { return settings; });
  Ccalc entry(Creglage(15, 25));
  entry.ResizeResults();
  entry.SetResultsToOne();
  RegisterResult(entry);
  settings = "during";
  fake_->rateOf = [](const Combination& c) { return c[0] == 2 && c[1] == 1 ? 500.0 : 10.0; };
  EXPECT_DOUBLE_EQ(OptimizeChargeStates(boron_, false), 500);
  ASSERT_EQ(gLastResultIndex, 0);
  EXPECT_TRUE(gResults[0]->IsSameNucleus(Celement(15, 25)));
  EXPECT_DOUBLE_EQ(gResultRateSum, 1);
  EXPECT_EQ(ResultsStamp(), "before");
  // The installed source refers to the local string, so it is removed before the string goes out
  // of scope.
  UseResultStampSource({});
  ClearResults();
}

TEST_F(ChargeStateSearch, ProgressIsFullAtHalfTheFirstStage) {
  std::vector<int> values;
  const GaugeDisplayMaker saved =
      InstallGaugeDisplayMaker([&values](const TMyGauge&) { return std::make_unique<RecordingGauge>(values); });
  OptimizeChargeStates(boron_, false);
  // The installed maker refers to the local `values`, so the earlier one returns before the test
  // ends.
  InstallGaugeDisplayMaker(saved);
  // u = 0..4 of Z = 5: 200 u / Z, clamped at 100 from u = 3 on.
  std::vector<int> shown;
  // Neighbouring repeats are dropped, since the gauge can report one value several times, as with
  // the 100 of both u = 3 and u = 4.
  for (int v : values)
    if (shown.empty() || shown.back() != v) shown.push_back(v);
  EXPECT_EQ(shown, (std::vector<int>{0, 40, 80, 100}));
}

TEST_F(ChargeStateSearch, ABatchRunShowsNoGaugeUnlessForced) {
  int made = 0;
  std::vector<int> values;
  const GaugeDisplayMaker saved = InstallGaugeDisplayMaker([&](const TMyGauge&) {
    ++made;
    return std::make_unique<RecordingGauge>(values);
  });
  {
    // Run mode 1 is the batch run. The count stays 0 for the unforced search and rises to 1 for
    // the forced one.
    const ScopedValue batch(gRunMode, 1);
    OptimizeChargeStates(boron_, false);
    EXPECT_EQ(made, 0);
    OptimizeChargeStates(boron_, true);
    EXPECT_EQ(made, 1);
  }
  InstallGaugeDisplayMaker(saved);
}

// The real engine on the default experiment: the search's best combination has
// the rate the rate driver gives it with the line tuned for it, and no other
// followed combination, with the line tuned for that one, gives more.
TEST(ChargeStateSearchRealEngine, BestCombinationOfTheSettingFragmentMatchesTheDriver) {
  DefaultExperiment experiment(1);
  Creglage best(*gSettingNucleus);
  const double rate = OptimizeChargeStates(best, false);
  ASSERT_GT(rate, 0);
  // The search leaves this option as it found it, so it is set here for the driver's calculations.
  gOptions->ChargeStateMode = 1;

  // The driver's rate of a combination with the line tuned for it; 0 when not registered.
  auto driverRate = [](const Creglage& combination) {
    // The order matters: old results go first, so that a stale one cannot be found, and the
    // dipoles are tuned to the new setting nucleus before the rate is calculated.
    ClearResults();
    gSettingNucleus->Assign(combination);
    TuneDipolesForSettingNucleus();
    gSelectedNucleus->Assign(combination);
    CalculateNucleusRate(0, false, true);
    const int index = FindResult(combination, kMatchSetting, 0);
    return index >= 0 ? gResults[index]->GetResult(kSlotIonProductionRate) : 0.0;
  };
  EXPECT_NEAR(driverRate(best), rate, 1e-6 * rate);

  // The nuclei are copied out of the registry because each call of `driverRate` clears it.
  std::vector<Creglage> followed;
  for (int i = 0; i <= gLastResultIndex; ++i) followed.push_back(*gResults[i]);
  ASSERT_FALSE(followed.empty());
  for (const Creglage& combination : followed)
    EXPECT_LE(driverRate(combination), rate * (1 + 1e-6)) << combination.GetText(3);
}

}  // namespace
}  // namespace zefa
