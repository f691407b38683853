/*
 * Checks when CalculateNucleusRate runs the transport, what it registers, and how ChargeStateRates
 * goes through the charge-state combinations. The fixture's transport_ gives the rate set by the
 * test and records its calls, which tells a skipped nucleus from a calculated one. The registry,
 * the options and the abort flag are shared globals. A nucleus already registered is skipped, so
 * tests that calculate several cases clear the registry or force the calculation.
 */
#include "engine/nucleus_rate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "matter/charge_state_distribution.h"
#include "matter/charge_state_settings.h"
#include "engine/energy_after_target.h"
#include "engine/tests/rate_driver_fixture.h"
#include "engine/transport_state.h"
#include "foundation/scoped_value.h"
#include "platform/system/user_channel.h"

namespace zefa {
namespace {

using testing::RateDriverLine;
using NucleusRate = RateDriverLine;

TEST_F(NucleusRate, RegisteredNucleusIsRecalculatedOnlyWhenAsked) {
  Ccalc registered(16, 20);
  registered.SetAllChargeStates(16);
  registered.SetResult(kSlotTargetCrossSection, 1.0);
  RegisterResult(registered);

  CalculateNucleusRate(0);
  EXPECT_EQ(transport_->Calls(), 0);
  {
    // Envelope mode forces a recalculation. The flag returns to its old value at the end of the
    // block, so the next call is forced by its third argument alone.
    const ScopedValue envelope(gEnvelopeMode, true);
    CalculateNucleusRate(0);
  }
  EXPECT_EQ(transport_->Calls(), 1);
  CalculateNucleusRate(0, false, true);
  EXPECT_EQ(transport_->Calls(), 2);
  CalculateNucleusRate(2, false, true);  // mode 2 does nothing
  EXPECT_EQ(transport_->Calls(), 2);
}

TEST_F(NucleusRate, ChartStateDecidesWhetherTheNucleusIsCalculated) {
  struct Case {
    int state;
    int showUnbound;
    int showUnknown;
    bool calculated;
  };
  // Unbound nuclei need ShowUnbound and unknown ones ShowUnknown, while an absent nucleus is not
  // calculated even with both on.
  const Case cases[] = {
      {kStateBetaMinus, 0, 1, true},  {kStateUnknown, 0, 1, true}, {kStateUnbound, 0, 1, false},
      {kStateUnbound, 1, 1, true},    {kStateUnknown, 0, 0, false}, {kStateAbsent, 1, 1, false},
  };
  for (const Case& c : cases) {
    // Without this the entry of an earlier pass would count as registered and stop the
    // calculation, whatever the state.
    ClearResults();
    transport_->mechanisms.clear();
    gDocumentModified = 0;
    SetNuclideState(selected_, c.state);
    gOptions->ShowUnbound = c.showUnbound;
    gOptions->ShowUnknown = c.showUnknown;
    CalculateNucleusRate(0);
    EXPECT_EQ(transport_->Calls(), c.calculated ? 1 : 0) << "state " << c.state;
    EXPECT_EQ(gDocumentModified, c.calculated ? 1 : 0) << "state " << c.state;
  }
}

// A "Show" setting of the chart turned off hides results and removes none: the registry counts
// the entries of the nuclei it hides, and its sum keeps them.
TEST_F(NucleusRate, ResultsTheChartHidesAreKeptAndCounted) {
  const Celement unknown(16, 30), unbound(16, 14), known(16, 26);
  SetNuclideState(unknown, kStateUnknown);
  SetNuclideState(unbound, kStateUnbound);
  SetNuclideState(known, kStateBetaMinus);
  ClearResults();
  for (const Celement& n : {unknown, unbound, known}) {
    Ccalc entry(n.GetZ(), n.GetN());
    entry.SetResult(kSlotIonProductionRate, 1.0);
    RegisterResult(entry);
  }
  struct Case {
    int showUnbound, showUnknown;
    int hidden;
  };
  // The last row repeats the first to show that hidden entries come back. Index 2 is the last of
  // three entries counted from 0.
  const Case cases[] = {{1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {0, 0, 2}, {1, 1, 0}};
  for (const Case& c : cases) {
    gOptions->ShowUnbound = c.showUnbound;
    gOptions->ShowUnknown = c.showUnknown;
    EXPECT_EQ(ResultsTheChartHides(), c.hidden) << c.showUnbound << c.showUnknown;
    EXPECT_EQ(gLastResultIndex, 2);
    EXPECT_DOUBLE_EQ(gResultRateSum, 3.0);
  }
  ClearResults();
}

TEST_F(NucleusRate, RegistersTheRateAndItsTotals) {
  transport_->rate = 250;
  CalculateNucleusRate(0);
  const int index = FindResult(selected_, kMatchNucleus, 0);
  ASSERT_GE(index, 0);
  EXPECT_DOUBLE_EQ(gResults[index]->GetResult(kSlotIonProductionRate), 250);
  EXPECT_DOUBLE_EQ(gResults[index]->GetResult(kSlotAllReactionsRate), 250);
  EXPECT_GT(gResults[index]->GetResult(kSlotTargetCrossSection), 0);
}

TEST_F(NucleusRate, HeavyFragmentWithOneStageEvaluatesAtMostZCombinations) {
  AddDipoles(1, 3.0);
  gOptions->ChargeStateMode = 1;
  gTargetBlock->SetUseForQStates(1);
  Ccalc tin(50, 70);
  // One dipole gives one stage here, so the number of combinations is bounded by Z = 50 and not by
  // a power of it.
  ASSERT_EQ(tin.GetChargeStateCount(), 1);
  ChargeStateBuffers buffers(1, 50);
  EXPECT_GE(ChargeStateRates(0, tin, 100, buffers, gStripperBlock, 1.0, nullptr), 0);
  EXPECT_GT(buffers.record.evaluated, 1);  // the equilibrium spreads over several states
  EXPECT_LE(buffers.record.evaluated, 50);
  EXPECT_EQ(buffers.record.transmitted, buffers.record.evaluated);
  EXPECT_DOUBLE_EQ(buffers.record.percentage, 100);
}

// The ISOL charge states fall by a factor 10 per charge: the fragment cut-off
// (0.001) keeps fewer of them than the primary beam's (1e-9).
TEST_F(NucleusRate, SmallChargeStateProbabilitiesAreCutForFragmentsOnly) {
  AddDipoles(1, 3.0);
  gOptions->ChargeStateMode = 1;
  gOptions->MainMechanism = kIsolMethod;
  gTargetBlock->SetUseForQStates(1);
  Ccalc argon(18, 22);
  IsolChargeStateFractions(argon);
  int fragmentStates = 0;
  int beamStates = 0;
  bool between = false;
  // Counts how many of the 18 fractions reach each cut-off. At least one must lie between the two,
  // or both counts would be equal and the cases could not tell the cut-offs apart.
  for (int t = 0; t < 18; ++t) {
    const double p = gChargeStateFractions[t];
    fragmentStates += p >= gChargeStateSuppression.fragmentIndividual;
    beamStates += p >= gChargeStateSuppression.beamIndividual;
    between |= p > gChargeStateSuppression.beamIndividual && p < gChargeStateSuppression.fragmentIndividual;
  }
  ASSERT_TRUE(between);

  struct Case {
    bool beam;
    int expected;
  };
  for (const Case& c : {Case{false, fragmentStates}, Case{true, beamStates}}) {
    Ccalc fragment(18, 22);
    fragment.SetSettingFlag(c.beam);
    ASSERT_EQ(fragment.IsSetting(), c.beam);
    ChargeStateBuffers buffers(1, 18);
    ChargeStateRates(0, fragment, 100, buffers, gStripperBlock, 1.0, nullptr);
    EXPECT_EQ(buffers.record.evaluated, c.expected) << (c.beam ? "beam" : "fragment");
  }
  EXPECT_LT(fragmentStates, beamStates);
}

TEST_F(NucleusRate, EscapeEndsEveryLevelOfTheRecursion) {
  AddDipoles(2, 3.0);
  gOptions->ChargeStateMode = 1;
  gTargetBlock->SetUseForQStates(1);
  // The first transmission queues an escape, so with two stages both levels of the recursion have
  // to unwind with -2 before a second combination is tried. The abort flag stays set, which makes
  // the next call return without a transmission.
  transport_->onTransmit = [this] { channel_->QueueEscapes(1); };
  Ccalc tin(50, 70);
  ASSERT_EQ(tin.GetChargeStateCount(), 2);
  ChargeStateBuffers buffers(2, 50);
  EXPECT_EQ(ChargeStateRates(0, tin, 100, buffers, gStripperBlock, 1.0, nullptr), -2);
  EXPECT_EQ(gAbortCalculation, 1);
  EXPECT_EQ(transport_->Calls(), 1);
  // Once aborted, a new call returns at once.
  EXPECT_EQ(ChargeStateRates(0, tin, 100, buffers, gStripperBlock, 1.0, nullptr), -2);
  EXPECT_EQ(transport_->Calls(), 1);
}

TEST_F(NucleusRate, FragmentStoppedInTheStripperRegistersNothing) {
  AddDipoles(1, 3.0);
  gOptions->ChargeStateMode = 1;
  // The stripper is thick enough to stop the fragment, which gives -1, unlike the -2 of an abort.
  // CalculateNucleusRate then makes no transmission, and a last index of -1 means an empty
  // registry.
  SetStripper(100000);
  Ccalc sulfur(16, 20);
  const double energy = FragmentEnergyWindow(sulfur, true).mean;
  ChargeStateBuffers buffers(1, 16);
  EXPECT_EQ(ChargeStateRates(0, sulfur, energy, buffers, gStripperBlock, 1.0, nullptr), -1);

  CalculateNucleusRate(0);
  EXPECT_EQ(transport_->Calls(), 0);
  EXPECT_EQ(gLastResultIndex, -1);
}

// Abrasion-fission regions with their cross sections already registered (rate 0).
class AbrasionFissionRegions : public NucleusRate {
 protected:
  void SetUp() override {
    NucleusRate::SetUp();
    for (int m = kAbrasionFissionLow; m <= kAbrasionFissionHigh; ++m) {
      // The entry is registered while m is the active mechanism, so each region gets its own; the
      // option is restored after each pass.
      const ScopedValue mechanism(gOptions->MainMechanism, m);
      Ccalc entry(16, 20);
      entry.SetAllChargeStates(16);
      entry.SetResult(kSlotTargetCrossSection, 1.0);
      entry.SetResult(kSlotIonProductionRate, 0);
      RegisterResult(entry);
    }
    transport_->rate = 0;
    gUseSecondaryReactions = 1;
  }
};

TEST_F(AbrasionFissionRegions, RunsTheSelectedRegionsAndReturnsToTheFirst) {
  struct Case {
    int start;
    int regions;
    std::vector<int> order;
  };
  // The regions are a bit mask: 1 selects mechanism 4, 2 selects 5 and 4 selects 6. The start
  // region runs first even when its bit is off, then the other selected ones in rising order:
  // start 6 with mask 1 gives 6, 4.
  const Case cases[] = {
      {kAbrasionFissionLow, 7, {4, 5, 6}},
      {kAbrasionFissionLow, 5, {4, 6}},
      {kAbrasionFissionMiddle, 7, {5, 4, 6}},
      {kAbrasionFissionHigh, 1, {6, 4}},
  };
  for (const Case& c : cases) {
    transport_->mechanisms.clear();
    gOptions->MainMechanism = c.start;
    gOptions->AbrasionFissionRegions = c.regions;
    CalculateNucleusRate(0, false, true);
    EXPECT_EQ(transport_->mechanisms, c.order) << "start " << c.start << " regions " << c.regions;
    EXPECT_EQ(gOptions->MainMechanism, c.start);
    EXPECT_EQ(gUseSecondaryReactions, 1);
  }
}

TEST_F(AbrasionFissionRegions, EscapeStopsTheChainAndRestoresTheSettings) {
  // The abort is raised inside the first region, so regions 5 and 6 must not run, yet the
  // mechanism and the secondary-reaction switch have to be restored on this path too.
  transport_->onTransmit = [] { gAbortCalculation = 1; };
  gOptions->MainMechanism = kAbrasionFissionLow;
  gOptions->AbrasionFissionRegions = 7;
  CalculateNucleusRate(0, false, true);
  EXPECT_EQ(transport_->mechanisms, std::vector<int>{kAbrasionFissionLow});
  EXPECT_EQ(gOptions->MainMechanism, kAbrasionFissionLow);
  EXPECT_EQ(gUseSecondaryReactions, 1);
}

// For totals above 1 the share is 100 x count / all, written without trailing zeros: 75 of 200
// gives 37.5 and 1 of 3 gives 33.33.
TEST(ChargeStateStatistics, SharesOfAllCombinations) {
  struct Case {
    int count;
    int all;
    const char* share;
  };
  // N all 0 or 1 divides by 0.01: the shares are the counts x 100.
  const Case cases[] = {{50, 200, "25"}, {75, 200, "37.5"}, {1, 3, "33.33"}, {3, 0, "300"}, {2, 1, "200"}};
  for (const Case& c : cases) EXPECT_EQ(ChargeStateShareText(c.count, c.all), c.share) << c.count << "/" << c.all;
}

TEST(ChargeStateStatistics, WithoutAWindowTheyGoToAMessageBox) {
  // N zero is not set here but is what remains of the total: 200 - 50 - 100 - 10 = 40, or 20 %.
  ChargeStateOptimization record(0);
  record.evaluated = 200;
  record.transmitted = 50;
  record.skipped = 100;
  record.lastStagesLosses = 10;
  // Ownership passes to InstallUserChannel, and the plain pointer is kept to read the messages. It
  // may be used until the previous channel is put back at the end.
  auto* channel = new RecordingUserChannel;
  auto previous = InstallUserChannel(std::unique_ptr<UserChannel>(channel));
  ShowChargeStateStatistics(record, "40Ar");
  ASSERT_EQ(channel->Messages().size(), 1u);
  EXPECT_EQ(channel->Messages()[0].caption, kChargeStateStatisticsCaption);
  EXPECT_EQ(channel->Messages()[0].text,
            "Fragment\t40Ar\nN all\t200\nN good\t50\t(25%)\nN zero\t40\t(20%)\nN removed\t100\t(50%)\n"
            "N last\t10\t(5%)\n");
  InstallUserChannel(std::move(previous));
}

}  // namespace
}  // namespace zefa
