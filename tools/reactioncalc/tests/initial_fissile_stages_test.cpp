// Stage I's count and the Coulomb-fission channel, stage II with its result
// files and log, and the charts of the initial-fissile-nuclei search.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "deexcitation/abra_abla.h"
#include "foundation/escape_poll.h"
#include "tools/reactioncalc/initial_fissile_charts.h"
#include "tools/reactioncalc/initial_fissile_nuclei.h"
#include "tools/reactioncalc/tests/initial_fissile_fixture.h"

namespace zefa {
namespace {

using IfnStagesTest = testing::InitialFissileNucleiFixture;

// Splits at line feeds and keeps complete lines: text after the last line feed is dropped, so a
// row counts here once its line end has been written.
std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::string text = testing::ReadBytes(path), line;
  for (char c : text) {
    if (c != '\n') line += c;
    else lines.push_back(std::exchange(line, {}));
  }
  return lines;
}

// Counts tabs plus one, so an empty field between or after tabs still counts as a column, and an
// empty line gives 1.
int Columns(const std::string& line) { return static_cast<int>(std::count(line.begin(), line.end(), '\t')) + 1; }

TEST_F(IfnStagesTest, ANucleusAtTheThresholdIsInTheRegionButNotUsed) {
  auto search = Counted(Celement(50, 82));
  EXPECT_EQ(search->State(), 1);
  EXPECT_EQ(search->InRegion(), 3);
  EXPECT_EQ(search->Used(), 3);
  double total = 0, work = 0, least = 1e300;
  AbraAbla* smallest = nullptr;
  // First and Next move the run's own cursor, so the loop must not be mixed with Find on the same
  // run. The pointer kept in smallest is used again after Recount, which has to leave the nuclei
  // in place.
  for (AbraAbla* a = search->Run()->First(); a != nullptr; a = search->Run()->Next()) {
    const double cs = InitialFissileNucleiSearch::FissionCrossSection(*a);
    total += cs;
    // The work estimate is checked as the sum of the squared mean fission excitations, so one
    // highly excited nucleus can outweigh several cold ones.
    work += a->fissionMean * a->fissionMean;
    if (cs < least) std::tie(least, smallest) = std::pair(cs, a);
  }
  EXPECT_NEAR(search->TotalCrossSection(), total, 1e-9 * total);
  EXPECT_NEAR(search->WorkEstimate(), work, 1e-9 * work);
  // The threshold is set to exactly the smallest cross section. That nucleus then drops out of the
  // used ones, so a nucleus has to exceed the threshold, not just reach it.
  gOptions->AbrasionFissionCSthreshold = least;
  gIfnSettings.threePoints = true;
  search->Recount();
  EXPECT_EQ(search->InRegion(), 3);
  EXPECT_EQ(search->Used(), 2);
  EXPECT_FALSE(search->IsUsed(*smallest));
  // The total still holds all three nuclei: the threshold changes which ones are used, not what
  // the region adds up to.
  EXPECT_NEAR(search->TotalCrossSection(), total, 1e-9 * total);
  const double used = work - smallest->fissionMean * smallest->fissionMean;
  // Three points per nucleus triple the work, and the nucleus at the threshold no longer takes
  // part: 3 * (sum of all squares - its square).
  EXPECT_NEAR(search->WorkEstimate(), 3 * used, 1e-9 * used);
}

TEST_F(IfnStagesTest, TheCoulombFissionChannelAddsTheBeam) {
  gIfnSettings.coulombFission = true;
  auto search = Counted(Celement(50, 82));
  // The three nuclei of the plain count plus the beam, 238U, which the channel appends.
  EXPECT_EQ(search->InRegion(), 4);
  // Find leaves the cursor on the nucleus it found, and the next line reads it from there, so
  // nothing may move the cursor in between.
  ASSERT_TRUE(search->Run()->Find(92, 146, false));
  const AbraAbla& beam = *search->Run()->Cursor();
  const IfnCoulombChannel& channel = search->CoulombChannel();
  EXPECT_GT(channel.total, 0);
  EXPECT_GT(channel.centre, 2);
  EXPECT_LT(channel.centre, 70);
  EXPECT_GT(channel.left, 0);
  EXPECT_GT(channel.right, 0);
  EXPECT_EQ(InitialFissileNucleiSearch::FissionCrossSection(beam), channel.total);
  EXPECT_EQ(beam.fissionMean, channel.centre);
  // The channel can have different widths on its two sides. The single sigma takes the left one,
  // while Ex_L and Ex_H keep both: centre - left and centre + right.
  EXPECT_EQ(beam.fissionSigma, channel.left);
  EXPECT_EQ(beam.Ex_L, channel.centre - channel.left);
  EXPECT_EQ(beam.Ex_H, channel.centre + channel.right);
}

// The cascade of the beam lists the beam itself: it takes the Coulomb-fission channel.
TEST_F(IfnStagesTest, TheCoulombFissionChannelGoesToABeamAlreadyInTheRun) {
  gIfnSettings.coulombFission = true;
  InitialFissileNucleiSearch search(Celement(50, 82));
  // The coefficients are applied before the hand-built run is handed over, because the count made
  // from that run is checked straight afterwards.
  search.ApplyCoefficients();
  search.UseRun(std::make_unique<ManagementAbrationAblation>(false, Celement(92, 146), 0, kRunOneNucleus, false, 92,
                                                             EvaporationFiles{}, 20, 40, 100, kShapeGaussian, nullptr,
                                                             92145));
  // The beam's existing entry takes the channel's values, so the count of 2 already includes it
  // and no second 238U is added.
  EXPECT_EQ(search.InRegion(), 2);
  ASSERT_TRUE(search.Run()->Find(92, 146, false));
  EXPECT_EQ(InitialFissileNucleiSearch::FissionCrossSection(*search.Run()->Cursor()), search.CoulombChannel().total);
  EXPECT_EQ(search.Run()->Cursor()->fissionMean, search.CoulombChannel().centre);
}

TEST_F(IfnStagesTest, StageTwoNeedsUsedNuclei) {
  // This search has had no stage I, so stage II refuses to start.
  InitialFissileNucleiSearch none(Celement(50, 82));
  EXPECT_FALSE(none.RunStageTwo());
  // Set before the count, which applies it: the nuclei are still found, but no cross section
  // reaches 1e10, so none is used. Stage II then leaves the state at 1 and creates no log.
  gOptions->AbrasionFissionCSthreshold = 1e10;
  auto search = Counted(Celement(50, 82));
  EXPECT_EQ(search->Used(), 0);
  EXPECT_FALSE(search->RunStageTwo());
  EXPECT_EQ(search->State(), 1);
  EXPECT_FALSE(std::filesystem::exists(search->logPath));
}

TEST_F(IfnStagesTest, StageTwoWritesTheDetailedOutputAndAppendsToTheLog) {
  gIfnSettings.detailedOutput = true;
  gIfnSettings.statistics = kIfnMean;
  auto search = Counted(Celement(50, 82));
  search->RebuildDetailedOutputName();
  ASSERT_TRUE(search->RunStageTwo());
  EXPECT_EQ(search->State(), 2);
  // One element per used nucleus, as three points are not switched on here; with them the same
  // region gives nine.
  ASSERT_EQ(search->Elements().size(), 3u);
  double gated = 0;
  for (const IFN_element& e : search->Elements()) {
    EXPECT_GT(e.finalCS, 0) << e.GetText();
    EXPECT_GT(e.velocity, 0.5) << e.GetText();
    gated += e.finalCS;
  }
  // The gated cross section is the plain sum over the elements, so the comparison allows for no
  // more than rounding.
  EXPECT_NEAR(search->GatedCrossSection(), gated, 1e-12 * gated);
  EXPECT_NEAR(search->ZStatistic().centre, 92, 1e-9);  // every fissile nucleus is uranium
  // The used nuclei are uranium isotopes lighter than the beam with its N of 146, so their
  // weighted mean N has to fall in this window.
  EXPECT_GT(search->NStatistic().centre, 142.5);
  EXPECT_LT(search->NStatistic().centre, 145.5);
  EXPECT_GT(search->Statistic(kIfnFissileExcitation).centre, 0);
  EXPECT_GT(search->Histogram(kIfnFragmentExcitation).MaxValue(), 0);

  const std::vector<std::string> detailed = FileLines(search->detailedOutputPath);
  // A heading and one row for each of the three elements.
  ASSERT_EQ(detailed.size(), 4u);
  EXPECT_EQ(detailed[0], "!~\tEl\tZ\tN\tPri\tCS\tE*\tVcm\tdN\tdZ");
  EXPECT_EQ(detailed[1].substr(0, 13), "1\t237U\t92\t145");
  EXPECT_EQ(Columns(detailed[1]), 10);

  // The second run shows that the log is appended to: its heading is written once, so two runs
  // leave 1 + 2 = 3 lines.
  ASSERT_TRUE(search->RunStageTwo());
  const std::vector<std::string> log = FileLines(search->logPath);
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].substr(0, 19), "! Date \tStop Time\tE");
  EXPECT_EQ(Columns(log[0]), 35);
  for (int row : {1, 2}) {
    EXPECT_EQ(Columns(log[row]), 35);
    EXPECT_NE(log[row].find("\t132Sn\t50\t82\t69\t117\t"), std::string::npos) << log[row];
  }
}

TEST_F(IfnStagesTest, AFragmentThatNoNucleusFeedsStillGetsItsLogRow) {
  gIfnSettings.threePoints = true;
  auto search = Counted(Celement(10, 10));
  ASSERT_TRUE(search->RunStageTwo());
  // Three nuclei at three points each. The elements exist although none of them feeds 20Ne, and
  // stage II still succeeds with every statistic centred at 0.
  EXPECT_EQ(search->Elements().size(), 9u);
  EXPECT_EQ(search->GatedCrossSection(), 0);
  for (int kind = 0; kind < kIfnHistogramCount; ++kind) EXPECT_EQ(search->Statistic(kind).centre, 0) << kind;
  EXPECT_EQ(search->ZStatistic().centre, 0);
  EXPECT_EQ(FileLines(search->logPath).size(), 2u);
  // Not one cell of the gated chart is drawn.
  const IfnChart chart = GatedChart(*search);
  // There is one cell per nucleus, not one per element, and -777 marks a cell that is not drawn.
  EXPECT_EQ(chart.values, std::vector<double>(3, -777));
}

TEST_F(IfnStagesTest, AnUnwritableLogKeepsStageOneWithTheResults) {
  auto search = Counted(Celement(50, 82));
  search->logPath = folder_.Path();  // a folder, not a log
  EXPECT_FALSE(search->RunStageTwo());
  EXPECT_EQ(search->State(), 1);
  // The calculation comes before the log is written, so its results stay available, but the state
  // moves to 2 only once the log row is stored.
  EXPECT_GT(search->GatedCrossSection(), 0);
  ASSERT_EQ(Recorder().Messages().size(), 1u);
  EXPECT_EQ(Recorder().Messages()[0].text, "Can't open result file!");
  EXPECT_EQ(Recorder().Messages()[0].caption, folder_.Path());
}

TEST_F(IfnStagesTest, AnUnwritableDetailedOutputComputesNothing) {
  gIfnSettings.detailedOutput = true;
  auto search = Counted(Celement(50, 82));
  // The parent folder does not exist. The detailed file is opened before anything is calculated,
  // so the elements stay empty and the log is not touched.
  search->detailedOutputPath = folder_.Path() + "/missing/out.zfncs";
  EXPECT_FALSE(search->RunStageTwo());
  EXPECT_EQ(search->State(), 1);
  EXPECT_TRUE(search->Elements().empty());
  ASSERT_EQ(Recorder().Messages().size(), 1u);
  EXPECT_EQ(Recorder().Messages()[0].caption, search->detailedOutputPath);
  EXPECT_FALSE(std::filesystem::exists(search->logPath));
}

TEST_F(IfnStagesTest, EscapeLeavesTheRemainingElementsAtZero) {
  auto search = Counted(Celement(50, 82));
  // The single Escape is seen before the first element is finished, so all three stay at 0. Stage
  // II still counts as done and returns true.
  Recorder().QueueEscapes(1);
  ASSERT_TRUE(search->RunStageTwo());
  for (const IFN_element& e : search->Elements()) EXPECT_EQ(e.finalCS, 0);
  EXPECT_EQ(gAbortCalculation, 0);  // cleared outside a batch
}

TEST_F(IfnStagesTest, ChartsOfTheRegionAndOfTheGatedNuclei) {
  gIfnSettings.threePoints = true;
  auto search = Counted(Celement(50, 82));
  const IfnChart region = RegionChart(*search);
  EXPECT_EQ(region.values.size(), 3u);
  // The full frame runs from Z 69, N 117 up to the beam. In N that is 30 nuclei wide: centre
  // 131.5, half width 15.
  EXPECT_EQ(region.nCentre, (146 + 117) / 2.0);
  EXPECT_EQ(region.nHalfWidth, (146 - 117 + 1) / 2.0);
  EXPECT_EQ(region.zCentre, (92 + 69) / 2.0);
  EXPECT_EQ(region.zHalfWidth, (92 - 69 + 1) / 2.0);
  EXPECT_EQ(region.nLow, 142.5 - 0.5);
  EXPECT_EQ(region.nHigh, 147 + 0.5);
  EXPECT_EQ(region.zLow, 91 - 1);
  EXPECT_NEAR(region.zHigh, 93 + 0.2, 1e-12);
  ASSERT_TRUE(search->RunStageTwo());
  ASSERT_EQ(search->Elements().size(), 9u);
  const IfnChart gated = GatedChart(*search);
  ASSERT_EQ(gated.values.size(), 3u);
  // The three points of a nucleus lie next to each other in the elements, so cell 1 is the sum of
  // elements 3, 4 and 5 and takes its N from element 3.
  for (std::size_t cell = 0; cell < 3; ++cell) {
    double sum = 0;
    for (int k = 0; k < 3; ++k) sum += search->Elements()[3 * cell + k].finalCS;
    EXPECT_DOUBLE_EQ(gated.values[cell], sum);
    EXPECT_EQ(gated.n[cell], search->Elements()[3 * cell].GetN());
  }
}

}  // namespace
}  // namespace zefa
