/*
 * Checks the decay analysis from its single rules up to the whole result for a nucleus. The
 * channel tests build small sets of open channels with chosen half-lives and pass them to the
 * rules for beta competition, leading channels, predicted state and chart conflict. The last test
 * runs AnalyseDecay with formula masses and looks at the bound flag, the channels, the prediction
 * and the texts together.
 */
#include "tools/nucleardata/decay_analysis.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

#include "foundation/chart_tables.h"
#include "foundation/nucleus.h"
#include "foundation/tests/mass_model_fixture.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

DecayChannels Channels(std::initializer_list<std::pair<int, double>> open) {
  DecayChannels channels;
  for (auto [channel, seconds] : open) channels.Open(channel, seconds);
  return channels;
}

TEST(DecayAnalysisChannels, BetaCompetitionClosesTheWeakerBeta) {
  // A gap of 1 between the two energies is enough to close the weaker beta, as with 4 and 3, while
  // a gap of 0.5 leaves both open.
  const struct { double qbm, qbp; bool minusOpen, plusOpen; } cases[] = {
      {2.0, 4.0, false, true}, {4.0, 3.0, true, false}, {3.0, 3.5, true, true}};
  for (const auto& c : cases) {
    DecayChannels channels = Channels({{kChartBetaMinus, 1}, {kChartBetaPlus, 1}});
    CompeteBetaChannels(channels, c.qbm, c.qbp);
    EXPECT_EQ(channels.open[kChartBetaMinus], c.minusOpen) << c.qbm << " " << c.qbp;
    EXPECT_EQ(channels.open[kChartBetaPlus], c.plusOpen) << c.qbm << " " << c.qbp;
  }
}

TEST(DecayAnalysisChannels, BranchRatioCutAndTheSlowestOfThreeClose) {
  DecayChannels two = Channels({{kChartBetaPlus, 1}, {kChartAlpha, 30}});
  // The expected 20 equals 100 / 5. Alpha, 30 times slower than beta plus, lies beyond that ratio
  // and closes.
  EXPECT_DOUBLE_EQ(KeepLeadingChannels(two, -777, 1e14, 5), 20);
  EXPECT_TRUE(two.open[kChartBetaPlus]);
  EXPECT_FALSE(two.open[kChartAlpha]);

  // Ratios of 3 and 2 are both within 20, so the cut spares them; the proton closes only because
  // it is the slowest of three.
  DecayChannels three = Channels({{kChartBetaPlus, 1}, {kChartProton, 3}, {kChartAlpha, 2}});
  KeepLeadingChannels(three, -777, 1e14, 5);
  EXPECT_EQ(three.Count(), 2);
  EXPECT_FALSE(three.open[kChartProton]);

  // Here 2e14 exceeds the limit of 1e14, so every channel closes although the channels' own
  // half-lives are short, and the nucleus is predicted stable.
  DecayChannels longLived = Channels({{kChartBetaMinus, 10}, {kChartAlpha, 20}});
  KeepLeadingChannels(longLived, 2e14, 1e14, 5);
  EXPECT_EQ(longLived.Count(), 0);
  EXPECT_EQ(PredictedChartState(true, longLived), kStateStable);
}

TEST(DecayAnalysisChannels, PredictedStates) {
  const struct { std::initializer_list<int> open; int state; } cases[] = {
      {{}, 1},
      {{kChartBetaMinus}, 3},
      {{kChartProton}, 8},
      {{kChartAlpha, kChartBetaPlus}, 6},
      {{kChartFission, kChartBetaMinus}, 13},
      {{kChartProton, kChartBetaMinus}, 1},  // not a listed pair
  };
  for (const auto& c : cases) {
    DecayChannels channels;
    // All channels get the same half-life, so the result depends only on which of them are open.
    for (int k : c.open) channels.Open(k, 1);
    EXPECT_EQ(PredictedChartState(true, channels), c.state) << c.state;
  }
  // An unbound nucleus is absent even when a channel is open.
  EXPECT_EQ(PredictedChartState(false, Channels({{kChartAlpha, 1}})), kStateAbsent);
}

TEST(DecayAnalysisChannels, ConflictsWithTheChart) {
  // The rows below hold references to these two sets, so both must outlive the table.
  const DecayChannels none;
  const DecayChannels alpha = Channels({{kChartAlpha, 1}});
  // Neighbouring rows differ in what decides the outcome. An absent nucleus that is bound
  // conflicts with the chart, but not when its code is 5 and its time of 1e-12 lies below the 1e-9
  // passed in the call.
  const struct { int state; bool bound; int code; double tp; const DecayChannels& channels; bool conflict; } cases[] = {
      {kStateStable, true, 8, -777, alpha, true},
      {kStateStable, true, 0, -777, none, false},
      {kStateUnknown, true, 8, -777, alpha, false},
      {kStateUnknown, false, 1, -777, none, true},
      {kStateAbsent, true, 0, -777, none, true},
      {kStateAbsent, true, 5, 1e-12, none, false},  // a short-lived proton emitter
      {kStateAbsent, false, 2, -777, none, false},
      {5, true, 8, -777, alpha, false},              // listed as alpha emitter
      {kStateBetaMinus, true, 8, -777, alpha, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsChartConflict(c.state, c.bound, c.code, c.tp, 1e-9, c.channels), c.conflict)
        << c.state << " " << c.code;
}

TEST(DecayAnalysisOfANucleus, BetaUnstableWithoutTableValueGetsHalfTheStableThreshold) {
  // The masses come from a formula through this object, which stays in scope for both analyses.
  testing::FormulaMasses masses;
  ProgramOptions options;
  const DecayAnalysis tin = AnalyseDecay(Celement(50, 82, 50), kStateBetaMinus, options);  // 132Sn
  EXPECT_TRUE(tin.bound);
  EXPECT_EQ(tin.view.texts.at(kAnalysisDatabaseHalfLife + 1), "* 1e-4 *");
  EXPECT_TRUE(tin.channels.open[kChartBetaMinus]);
  // Half the threshold keeps the assumed half-life below the limit for stable nuclei, so the
  // prediction remains beta minus and agrees with the chart state passed in.
  EXPECT_DOUBLE_EQ(tin.channels.halfLife[kChartBetaMinus], options.HalflifeThresholdStable / 2);
  EXPECT_EQ(tin.predictedState, kStateBetaMinus);
  EXPECT_FALSE(tin.conflict);
  EXPECT_FALSE(tin.view.shown.at(kConflictPicture));
  EXPECT_TRUE(tin.view.shown.at(9141));
  EXPECT_FALSE(tin.view.shown.at(9140));

  // The chart state is unknown but the nucleus comes out unbound, which counts as a conflict, as
  // in the matching row of the conflict table above.
  const DecayAnalysis helium = AnalyseDecay(Celement(2, 8, 2), kStateUnknown, options);  // 10He
  EXPECT_FALSE(helium.bound);
  EXPECT_TRUE(helium.conflict);
  EXPECT_EQ(helium.view.texts.at(kAnalysisPredictedState), "Doesn't exist!");
  EXPECT_EQ(helium.view.texts.at(kAnalysisDatabaseHalfLife), "unbound");
}

}  // namespace
}  // namespace zefa
