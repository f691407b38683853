// The initial-fissile-nuclei search: sampling, statistics texts, file names,
// stage I's count, stage II with its files, and the batch.

#include "tools/reactioncalc/initial_fissile_nuclei.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numeric>
#include <string>

#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "numerics/distribution2.h"
#include "numerics/histogram_folding.h"
#include "settings/program_paths.h"
#include "tools/reactioncalc/tests/initial_fissile_fixture.h"

namespace zefa {
namespace {

// A width of 4 around 30 MeV gives points at 30, 25.29 and 34.71 MeV. Their weights add up to 1,
// so splitting a nucleus keeps its cross section, and each point carries a reduced width of about
// 3.02.
TEST(IfnElementTest, ThreePointSamplingOfAFissileNucleus) {
  const Celement nucleus(90, 140);
  EXPECT_NEAR(std::accumulate(kIfnPointWeights.begin(), kIfnPointWeights.end(), 0.0), 1.0, 1e-9);
  const double offsets[] = {0, -1.1775, 1.1775};
  for (int k = 0; k < 3; ++k) {
    const IFN_element e(nucleus, 100, 30, 4, k, true);
    EXPECT_EQ(e.point, k);
    EXPECT_DOUBLE_EQ(e.crossSection, 100 * kIfnPointWeights[k]);
    EXPECT_DOUBLE_EQ(e.excitation, 30 + offsets[k] * 4);
    EXPECT_DOUBLE_EQ(e.width, 4 * 0.7562409812);
    EXPECT_EQ(e.finalCS, 0);
  }
  // With sampling off the element keeps the full cross section, mean and width.
  const IFN_element one(nucleus, 100, 30, 4, 0, false);
  EXPECT_EQ(one.crossSection, 100);
  EXPECT_EQ(one.excitation, 30);
  EXPECT_EQ(one.width, 4);
  // The code is 1000 Z + N, here 90 * 1000 + 140.
  EXPECT_EQ(one.GetZNCode(), 90140);
}

// The mean shows one width, the left one, and at least two decimals even when one is asked for.
// The other statistics show both sides with the decimals as given; 2.25 is exact in binary, so one
// decimal rounds it to the even digit, 2.2.
TEST(IfnStatisticTest, TextsFollowTheChosenStatistics) {
  const IfnStatistic s{12.3456, 1.5, 2.25};
  struct Case {
    int statistics, decimals;
    const char* text;
  };
  for (const Case& c : {Case{kIfnMean, 1, "12.35    (1.50)"}, Case{kIfnMean, 3, "12.346    (1.500)"},
                        Case{kIfnMedian, 1, "12.3  (-1.5; +2.2)"}, Case{kIfnMostProbable, 2, "12.35  (-1.50; +2.25)"},
                        Case{kIfnMedian, 3, "12.346  (-1.500; +2.250)"}})
    EXPECT_EQ(StatisticText(s, c.statistics, c.decimals), c.text) << c.statistics << " " << c.decimals;
}

// Points at 10, 12 and 14 MeV weighted 1, 2, 1, folded with width 1: every
// statistic centres on 12; the mean's width is the spread plus the fold's.
TEST(IfnStatisticTest, StatisticsOfAFoldedHistogram) {
  distribution2 points(0, 1, 2);
  points.PutPoint(0, 10, 1);
  points.PutPoint(1, 12, 2);
  points.PutPoint(2, 14, 1);
  points.UpdateRange();
  distribution histogram(0, 1, 300);
  ASSERT_TRUE(FoldIntoHistogram(points, histogram, 1));
  const double bin = histogram.GetStep();
  for (int statistics : {kIfnMean, kIfnMostProbable, kIfnMedian}) {
    const IfnStatistic s = HistogramStatistic(histogram, statistics);
    // The centre can be off by a bin, and the two widths by a bin each.
    EXPECT_NEAR(s.centre, 12, bin) << statistics;
    EXPECT_NEAR(s.left, s.right, 2 * bin) << statistics;
  }
  // The points' variance is (1 * 4 + 2 * 0 + 1 * 4) / 4 = 2, and the fold adds 1, which gives
  // sqrt(3).
  EXPECT_NEAR(HistogramStatistic(histogram, kIfnMean).left, std::sqrt(3.0), 0.01 * std::sqrt(3.0));
  distribution empty(0, 1, 300);
  // An empty histogram has to yield zeros instead of a division by its zero sum.
  const IfnStatistic none = HistogramStatistic(empty, kIfnMedian);
  EXPECT_EQ(none.centre, 0);
  EXPECT_EQ(none.left, 0);
}

using InitialFissileNucleiTest = testing::InitialFissileNucleiFixture;

// Names join mass and charge of beam, target and fragment: 238 92, 009 04, 132 50. The digit in
// the suffix is the number of points and the last letter follows the statistics. Changed settings
// reach the name when the fragment is set or the name is rebuilt.
TEST_F(InitialFissileNucleiTest, DefaultFileNamesInTheCrossSectionsFolder) {
  // Undoes the fixture's changes, so that the first name reflects the default settings.
  gIfnSettings = IfnSettings{};
  InitialFissileNucleiSearch search(Celement(50, 82));
  EXPECT_EQ(search.detailedOutputPath, JoinPath(folder_.Path(), "23892_00904_13250_p1m.zfncs"));
  EXPECT_EQ(search.logPath, JoinPath(folder_.Path(), "IFN.log"));
  gIfnSettings.threePoints = true;
  gIfnSettings.statistics = kIfnMostProbable;
  search.SetFinalFragment(Celement(40, 60));
  EXPECT_EQ(std::filesystem::path(search.detailedOutputPath).filename(), "23892_00904_10040_p3p.zfncs");
  gIfnSettings.statistics = kIfnMean;
  search.RebuildDetailedOutputName();
  EXPECT_EQ(std::filesystem::path(search.detailedOutputPath).filename(), "23892_00904_10040_p3a.zfncs");
}

TEST_F(InitialFissileNucleiTest, CoefficientsGiveTheStopNumbersAndRefuseOutsideTheirRange) {
  InitialFissileNucleiSearch search(Celement(50, 82));
  search.ApplyCoefficients();
  EXPECT_EQ(search.Zstop(), 69);
  EXPECT_EQ(search.Nstop(), 117);
  // Changed after the coefficients were applied, so RunStageOne has to check them itself. It must
  // refuse with one message and leave the state at 0.
  gOptions->AbrasionFissionZbCoef = 1.01;
  EXPECT_FALSE(search.RunStageOne(false));
  EXPECT_EQ(search.State(), 0);
  ASSERT_EQ(Recorder().Messages().size(), 1u);
  EXPECT_EQ(Recorder().Messages()[0].text, "check coefficients to get Zstop and Nstop!");
}

}  // namespace
}  // namespace zefa
