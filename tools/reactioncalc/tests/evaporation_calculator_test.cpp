/*
 * Checks the evaporation calculator from its inputs to its plots. The first tests need no cascade:
 * they cover the energy window and cross section taken from a fusion table, the last-Z limits, the
 * result file names and the rules of the decay channel selection. The fixture tests then run a
 * real cascade of 80Zr and compare the readout texts, curve lists and charts with the run's own
 * records. Expected values there are computed from the run instead of being fixed, so the tests
 * hold when the physics shifts the numbers.
 */
#include "testing/test_paths.h"
#include "tools/reactioncalc/evaporation_calculator.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "deexcitation/tests/evaporation_fixture.h"
#include "foundation/text_format.h"
#include "tools/reactioncalc/decay_channel_selection.h"
#include "tools/reactioncalc/evaporation_charts.h"
#include "tools/reactioncalc/excitation_curve_lists.h"

namespace zefa {
namespace {

// Sets the two columns these tests read and leaves the rest of the row at its defaults.
FusionTargetPoint FusionRow(double excitation, double cs) {
  FusionTargetPoint p;
  p.ExcitationEnergy = excitation;
  p.FusionCS = cs;
  return p;
}

// The expected windows depend on the first and last rows alone; the default row between them must
// not matter. Negative energies are raised to 0 before the width is checked: 0.05 and -3 become
// 0.05 and 0, narrower than 0.2, so the mean 0.025 +- 0.1 gives -0.075 to 0.125, and the lower end
// is raised to 0 again. With both ends negative the mean is 0 and the window 0 to 0.1.
TEST(EvaporationCalculatorSetup, WindowAndCrossSectionFromTheFusionTable) {
  struct Case {
    double entrance, exit, lower, upper;
  } cases[] = {
      {58, 54, 54, 58},        // entrance is the upper end
      {56.05, 56, 55.925, 56.125},  // narrower than 0.2 MeV: the mean +- 0.1
      {0.05, -3, 0, 0.125},    // lower end raised to 0
      {-1, -2, 0, 0.1},
  };
  for (const Case& c : cases) {
    const ExcitationWindow w = ExcitationWindowFromFusionTable({FusionRow(c.entrance, 0), {}, FusionRow(c.exit, 0)});
    EXPECT_NEAR(w.lower, c.lower, 1e-12) << c.entrance;
    EXPECT_NEAR(w.upper, c.upper, 1e-12) << c.entrance;
  }
  // The result is a trapezoidal mean, with the end rows at half weight: (5 + 20 + 25) / 2 = 25,
  // where a plain mean would give 26.67. An empty table gives a tiny positive value instead of 0.
  EXPECT_DOUBLE_EQ(InitialCrossSectionFromFusionTable({FusionRow(0, 10), FusionRow(0, 20), FusionRow(0, 50)}), 25);
  EXPECT_DOUBLE_EQ(InitialCrossSectionFromFusionTable({}), 1e-12);
}

// The three defaults are one less than the smaller argument, so an argument of 1 leads to 0, a
// value the check refuses in two of the modes. The upper limit is inclusive: 40 passes for an
// initial Z of 40 and 41 does not.
TEST(EvaporationCalculatorSetup, LastZModesAndItsCheck) {
  EXPECT_EQ(DefaultLastZ(50, 40), 39);
  EXPECT_EQ(DefaultLastZ(2, 40), 1);
  EXPECT_EQ(DefaultLastZ(50, 1), 0);
  EXPECT_EQ(InitialModeForMechanism(1), kEvaporateExcitedNucleus);
  EXPECT_EQ(InitialModeForMechanism(2), kEvaporateExcitedNucleus);
  EXPECT_EQ(InitialModeForMechanism(0), kEvaporateBeamFragments);
  EXPECT_EQ(InitialModeForMechanism(4), kEvaporateBeamFragments);
  EXPECT_EQ(EvaporationRunModeCode(kEvaporateExcitedNucleus), kRunOneNucleus);
  EXPECT_EQ(EvaporationRunModeCode(kEvaporateBeamFragments), kRunAbrasionAblation);
  EXPECT_EQ(EvaporationRunModeCode(kEvaporateInitialFile), kRunInitialFile);
  // An initial nucleus of Z 1 has the default last Z 0: refused in modes 0 and 1, run in mode 2.
  for (int mode : {kEvaporateExcitedNucleus, kEvaporateBeamFragments})
    EXPECT_EQ(LastZProblem(mode, DefaultLastZ(1, 1), 1), "Last Z must be >= 1 and  =< 1 !");
  EXPECT_EQ(LastZProblem(kEvaporateInitialFile, 0, 1), "");
  EXPECT_EQ(LastZProblem(kEvaporateExcitedNucleus, 41, 40), "Last Z must be >= 1 and  =< 40 !");
  EXPECT_EQ(LastZProblem(kEvaporateExcitedNucleus, 40, 40), "");
}

// The month in std::tm counts from 0, so 2 appears as 3 in the name. The hour is padded with a
// space and the minute with a zero, hence " 9_05".
TEST(EvaporationCalculatorSetup, ResultFileNames) {
  std::tm now{};
  now.tm_mon = 2;
  now.tm_mday = 7;
  now.tm_hour = 9;
  now.tm_min = 5;
  const Celement uranium(92, 146), beryllium(4, 5);
  struct Case {
    int mode;
    Celement initial;
    std::string csev, cs, pd, fcs;
  } cases[] = {
      {kEvaporateExcitedNucleus, Celement(40, 40), "", "/cs/f80Zr.zcs", "/cs/f80Zr.zpd", "/cs/f80Zr.zfcs"},
      {kEvaporateBeamFragments, uranium, "", "/cs/23892_00904.zcs", "/cs/23892_00904.zpd", "/cs/23892_00904.zfcs"},
      {kEvaporateInitialFile, uranium, "", "/cs/file_3_7_-_ 9_05.zcs", "/cs/file_3_7_-_ 9_05.zpd",
       "/cs/file_3_7_-_ 9_05.zfcs"},
      {kEvaporateInitialFile, uranium, "sub/a.csev", "/cs/a.cs", "/cs/a.pd", "/cs/a.fcs"},
  };
  for (const Case& c : cases) {
    const EvaporationResultNames names = MakeEvaporationResultNames(c.mode, c.initial, beryllium, now, "/cs", c.csev);
    EXPECT_EQ(names.crossSections, c.cs);
    EXPECT_EQ(names.references, c.pd);
    EXPECT_EQ(names.fission, c.fcs);
  }
}

// Just the cross section file is created, so the first call must report it alone with every box
// ticked, and the second must report nothing once its box is cleared, although the file is still
// there.
TEST(EvaporationCalculatorSetup, ExistingResultFilesOfTickedBoxes) {
  const std::string folder = testing::RunFolder().string() + "/";
  std::tm now{};
  // The names come from the CSEV file here, so the zeroed time has no effect on them.
  const EvaporationResultNames names =
      MakeEvaporationResultNames(kEvaporateInitialFile, Celement(), Celement(), now, folder, "existing_a.csev");
  // The stream is a temporary that closes at the end of the statement, so the file is complete
  // before it is looked for.
  std::ofstream(names.crossSections) << "mine\n";
  EXPECT_EQ(ExistingResultFiles(names, {true, true, true}), std::vector<std::string>{names.crossSections});
  EXPECT_TRUE(ExistingResultFiles(names, {false, true, true}).empty());
  std::filesystem::remove(names.crossSections);
}

// Fission and breakup force the value to the total of evaporation, and for fission a ratio to S
// parent becomes one to So total. The initial channel goes the other way, replacing that total by
// S parent but keeping S evap. An ordinary channel such as 1p passes through unchanged.
TEST(DecayChannelRules, Table) {
  struct Case {
    DecayChannelSelection before, after;
  } cases[] = {
      {{kChannelFission, kSResidue, kRatioValue, kRatioSParent}, {kChannelFission, kSoTotalEvap, kRatioValue, kRatioSoTotal}},
      {{kChannelBreakup, kSParent, kAbsoluteValue, kRatioSrTotal}, {kChannelBreakup, kSoTotalEvap, kAbsoluteValue, kRatioSrTotal}},
      {{kInitialDecayChannel, kSoTotalEvap, 0, 0}, {kInitialDecayChannel, kSParent, 0, 0}},
      {{kInitialDecayChannel, kSEvap, 0, 0}, {kInitialDecayChannel, kSEvap, 0, 0}},
      {{kChannel1p, kSoTotalEvap, 1, kRatioSParent}, {kChannel1p, kSoTotalEvap, 1, kRatioSParent}},
  };
  for (const Case& c : cases) {
    DecayChannelSelection s = c.before;
    ApplyDecayChannelRules(s);
    EXPECT_EQ(s.Value, c.after.Value) << c.before.Channel;
    EXPECT_EQ(s.RatioTo, c.after.RatioTo) << c.before.Channel;
  }
  EXPECT_FALSE(EntryValuesAllowed(kChannelFission));
  EXPECT_TRUE(EntryValuesAllowed(kInitialDecayChannel));
  EXPECT_FALSE(LeavingValueAllowed(kInitialDecayChannel));
  EXPECT_TRUE(LeavingValueAllowed(kChannelBreakup));
}

// The mode text names the denominator for a ratio and drops it for an absolute value, even though
// RatioTo is still set. On reopening, a channel that is switched off falls back to 1n, while the
// initial channel is kept.
TEST(DecayChannelRules, ModeTextAndReopening) {
  EXPECT_EQ(DecayChannelModeText({kChannelAlpha, kSResidue, kAbsoluteValue, kRatioSrTotal}),
            "Current mode:  a  ->    [ S residue ]");
  EXPECT_EQ(DecayChannelModeText({kInitialDecayChannel, kSEvap, kRatioValue, kRatioSrTotal}),
            "Current mode:  Initial CS  ->    [ S evap ] / [ Sr total ]");
  ChannelSwitches switches = kDefaultChannelSwitches;  // 2n off
  DecayChannelSelection s{kChannel2n, kSParent, 0, 0};
  ReopenDecayChannelSelection(s, switches);
  EXPECT_EQ(s.Channel, kChannel1n);
  s.Channel = kInitialDecayChannel;
  ReopenDecayChannelSelection(s, switches);
  EXPECT_EQ(s.Channel, kInitialDecayChannel);
}

// Supplies the cascade that both run tests read; each test picks the watched nucleus and how far
// down in Z the run goes.
class EvaporationCalculatorRunTest : public testing::EvaporationTest {
 protected:
  // 80Zr from 40Ca + 40Ca at 56 MeV, as the calculator's mode 0 runs it.
  // Down to Z 30 the cascade keeps the balance; charts need fewer nuclei.
  std::unique_ptr<ManagementAbrationAblation> ZirconiumRun(const Celement& finalNucleus, int lastZ = 30) {
    // Beam and settings must be in place before the run is constructed, because the constructor
    // carries out the cascade: the tests read totals from the returned object without starting
    // anything. The window of 55.9 to 56.1 MeV is the 0.2 MeV width the calculator uses for a
    // sharp energy.
    UseBeam(20, 20, 3.5, 20, 1.0);
    gEvaporationSettings.NPevaporation = 16;
    return std::make_unique<ManagementAbrationAblation>(
        false, Celement(40, 40), 0, EvaporationRunModeCode(kEvaporateExcitedNucleus), false, lastZ, EvaporationFiles{},
        55.9, 56.1, 10.0, kShapeGaussian, &finalNucleus, 0);
  }
};

TEST_F(EvaporationCalculatorRunTest, ReadOutOfAModeZeroRun) {
  const Celement yttrium(39, 40);  // 80Zr less a proton
  auto run = ZirconiumRun(yttrium);
  const EvaporationReadout r = ReadEvaporationRun(*run, yttrium, true);
  const ChannelValues& T = run->totalToDaughter;
  // What stays as residue, fissions, breaks up or is lost must add up to the initial cross section
  // within 0.1 %.
  EXPECT_NEAR(run->totalRest + T[kChannelFission] + T[kChannelBreakup] + run->totalLost, run->totalInit,
              1e-3 * run->totalInit);
  EXPECT_EQ(r.residueTotal, Format("%.2e", run->totalRest));
  EXPECT_EQ(r.initialTotal, Format("%.2e", run->totalInit));
  EXPECT_EQ(r.channelSums[kChannelFission], Format("%.2e", T[kChannelFission]));
  EXPECT_EQ(r.count, Format("%d", run->GetCount()));
  ASSERT_TRUE(r.finalReached);
  // Find places the cursor that the next line dereferences, so a miss has to end the test here.
  ASSERT_TRUE(run->Find(39, 40, false));
  const AbraAbla& a = *run->Cursor();
  EXPECT_GT(a.fromParent[kChannel1p], 0);
  // A channel without a positive cross section shows a single blank instead of a zero.
  for (int k = 0; k < kShownEvaporationChannels; ++k) {
    EXPECT_EQ(r.parents[k], a.fromParent[k] > 0 ? Format("%.2e", a.fromParent[k]) : " ") << k;
    EXPECT_EQ(r.daughters[k], a.toDaughter[k] > 0 ? Format("%.2e", a.toDaughter[k]) : " ") << k;
  }
  EXPECT_EQ(r.parentName, a.par);
  EXPECT_EQ(r.daughterName, a.dau);
  EXPECT_EQ(r.residueCS, Format("%.2e", a.csRest));
  // Two thresholds are in play. The one including fission decides whether the cell is blank, at
  // 1e20 or above, and whether it is marked negative; the number shown is the threshold without
  // fission.
  const double threshold = a.LowestThreshold(true);
  EXPECT_EQ(r.particleThreshold, threshold >= 1e20 ? " " : Format("%.2f", a.LowestThreshold(false)));
  EXPECT_EQ(r.negativeThreshold, threshold < 0);
  // Without fission the threshold is the particles' alone.
  EXPECT_EQ(ReadEvaporationRun(*run, yttrium, false).negativeThreshold, a.LowestThreshold(false) < 0);
  // A nucleus the run never reached leaves the nucleus cells blank.
  const EvaporationReadout far = ReadEvaporationRun(*run, Celement(60, 80), true);
  EXPECT_FALSE(far.finalReached);
  EXPECT_EQ(far.residueCS, "");
  EXPECT_EQ(far.parents[0], " ");
  EXPECT_EQ(far.residueTotal, r.residueTotal);

  // The excitation plot's lists of what the run kept of the final nucleus.
  const WatchedNucleus& w = *run->Watched();
  const std::array<ExcitationCurveList, 4> lists = ExcitationCurveLists(w);
  // The presence of sumInit renames the first curve in both lists, since the sums with and without
  // breakup then differ.
  const bool breakup = w.sumInit != nullptr;
  EXPECT_EQ(lists[kEnteringCurves].curves[0].name, breakup ? "sum with breakup" : "sum");
  EXPECT_EQ(lists[kChannelCurves].curves[0].name, breakup ? "sum without breakup" : "sum");
  EXPECT_EQ(lists[kChannelCurves].curves[1].name, "remain");
  int parents = 0;
  for (const ExcitationCurve& c : lists[kEnteringCurves].curves) parents += c.name.ends_with("-parent");
  // One parent curve is expected for each population present among the first eight, so the limit
  // of 10 below leaves room for the sum and one more.
  EXPECT_EQ(parents, std::count_if(w.incoming.begin(), w.incoming.begin() + 8, [](const Population& p) { return p != nullptr; }));
  EXPECT_LE(lists[kEnteringCurves].curves.size(), 10u);
  // The axes must include zero, span at least 0.1 and reach the highest point of every curve, or a
  // plot would be cut off.
  for (const ExcitationCurveList& list : lists) {
    EXPECT_LE(list.xLow, 0);
    EXPECT_GE(list.xHigh, 0.1);
    for (const ExcitationCurve& c : list.curves) EXPECT_LE(c.curve->MaxValidValue(), list.yHigh);
  }
  const ThresholdBand band = DecayThresholdBand(w);
  // The band's lower edge lies at the smaller of the two energies.
  EXPECT_NEAR(band.centre - band.halfWidth, std::min(w.threshold, w.separation), 1e-9);
}

// Counts in the run's records how many cells each chart should have, then compares the charts with
// those counts. The fission excitation chart is counted by temperature, not by fission, so it also
// holds cells of nuclei that do not fission, and these must read 0.
TEST_F(EvaporationCalculatorRunTest, ChartsHaveOneCellPerRecordWithTheirQuantity) {
  const Celement zirconium(40, 40);
  auto run = ZirconiumRun(zirconium, 37);
  int positive[kEvaporationChartKinds] = {};
  int withoutFission = 0;
  int walked = 0;
  // The walk is bounded by the run's count as well as by a null record, so the tally cannot exceed
  // the number of records.
  for (AbraAbla* a = run->First(); a != nullptr && walked < run->GetCount(); a = run->Next(), ++walked) {
    positive[kResidueChart] += a->csRest > 0;
    positive[kTemperatureChart] += a->temperature > 0;
    positive[kFissionExcitationChart] += a->temperature > 0;
    positive[kFissionChannelChart] += a->toDaughter[kChannelFission] > 0;
    positive[kBreakupChannelChart] += a->toDaughter[kChannelBreakup] > 0;
    withoutFission += a->temperature > 0 && !(a->toDaughter[kChannelFission] > 0);
  }
  for (int kind = 0; kind < kEvaporationChartKinds; ++kind) {
    const EvaporationChart chart = EvaporationRunChart(*run, kind, zirconium);
    EXPECT_EQ(static_cast<int>(chart.values.size()), positive[kind]) << kind;
    // The axes must leave at least one nucleus plus a margin around the initial one: N down to
    // 38.5 or lower, Z up to 41.2 or higher.
    EXPECT_LE(chart.nLow, 40 - 1 - 0.5);
    EXPECT_GE(chart.zHigh, 40 + 1 + 0.2);
    EXPECT_EQ(chart.nInitial, 40);
  }
  // Without such a nucleus the comparison of zeros below would prove nothing.
  ASSERT_GT(withoutFission, 0);
  const EvaporationChart fission = EvaporationRunChart(*run, kFissionExcitationChart, zirconium);
  EXPECT_EQ(std::count(fission.values.begin(), fission.values.end(), 0.0), withoutFission);
  EXPECT_STREQ(ChartStyle(kResidueChart).title, "Final Evaporation Residue cross-sections");

  DecayChannelSelection absolute{kChannel1n, kSoTotalEvap, kAbsoluteValue, kRatioSParent};
  const EvaporationChart chart = DecayChannelChart(*run, absolute, zirconium);
  // Unlike the charts above, this one has a cell for every record, whether its value is positive
  // or not.
  EXPECT_EQ(static_cast<int>(chart.values.size()), run->Size());
  ASSERT_TRUE(run->Find(40, 40, false));
  const AbraAbla& compound = *run->Cursor();
  EXPECT_DOUBLE_EQ(DecayChannelValueOf(compound, absolute), compound.toDaughter[kChannel1n]);
  // The compound has no parents: a ratio to S parent is not drawn.
  const DecayChannelSelection ratio{kChannel1n, kSEvap, kRatioValue, kRatioSParent};
  EXPECT_EQ(DecayChannelValueOf(compound, ratio), -777);
  const DecayChannelSelection initial{kInitialDecayChannel, kSParent, kRatioValue, kRatioSiTotal};
  // The whole initial cross section enters at the compound nucleus, so its share of the initial
  // total is exactly 1.
  EXPECT_DOUBLE_EQ(DecayChannelValueOf(compound, initial), 1.0);
}

}  // namespace
}  // namespace zefa
