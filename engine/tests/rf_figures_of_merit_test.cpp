/*
 * Checks the scan-range helpers on bare numbers, then takes three scan points through the whole
 * evaluation. TrackRfPoint stores a point's rate and purity and keeps the best of both in the
 * shared RfFigures. CombineRfFigures has to follow it, because it normalises the points against
 * those maxima and weights the result. RfOptimisationLog then prints the same points and figures.
 */
#include "engine/rf_figures_of_merit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace zefa {
namespace {

TEST(RfScanRange, StepsAndTheDialogsRules) {
  // Twenty columns leave 19 gaps, hence 180 / 19 and not 180 / 20.
  EXPECT_DOUBLE_EQ(RfScanStep(0, 180, 20), 180.0 / 19);
  EXPECT_DOUBLE_EQ(RfScanStep(5, 5, 1), 1.0);  // a single column is 1 wide
  EXPECT_DOUBLE_EQ(RfScanStep(5, 5, 4), 1.0);
  struct Case {
    double minimum, maximum;
    int count;
    double wantMinimum, wantMaximum;
    int wantCount;
  };
  // Equal ends with several columns are widened by 1, reversed ends are swapped, and a count of 0
  // becomes 1, which also pulls the maximum down to the minimum: 1, 3, 0 gives 1, 1, 1.
  const Case cases[] = {
      {5, 5, 3, 5, 6, 3}, {5, 5, 1, 5, 5, 1}, {8, 2, 4, 2, 8, 4}, {1, 3, 0, 1, 1, 1}, {-2, 2, 5, -2, 2, 5},
  };
  // Copied by value, since the call below rewrites the three numbers in place.
  for (Case c : cases) {
    NormaliseRfScanRange(c.minimum, c.maximum, c.count);
    EXPECT_EQ(c.minimum, c.wantMinimum);
    EXPECT_EQ(c.maximum, c.wantMaximum);
    EXPECT_EQ(c.count, c.wantCount);
  }
}

class RfFiguresTest : public ::testing::Test {
 protected:
  // Three widths at one phase: rates 100, 1000 (the best) and one below the threshold.
  void SetUp() override {
    const double rates[] = {100, 1000, 1e-40};
    const double sums[] = {200, 4000, 1};
    for (int n = 0; n < 3; ++n) {
      points_.push_back({.t = 90, .w = 2.0 + n});
      TrackRfPoint(points_[n], rates[n], sums[n], 1e-30, n, figures_);
    }
    // The weights apply to rateN, purityN and their product in turn.
    CombineRfFigures(points_, {1.0, 1.0, 0.1}, figures_);
  }
  std::vector<RfScanPoint> points_;
  RfFigures figures_;
};

TEST_F(RfFiguresTest, NormalisedToTheBestPointAndCombined) {
  ASSERT_TRUE(figures_.Valid());
  EXPECT_EQ(figures_.intensity.maximumIndex, 1);
  EXPECT_EQ(figures_.purity.maximumIndex, 0);  // 100 / 200 beats 1000 / 4000
  EXPECT_DOUBLE_EQ(points_[1].rateN, 1);
  // The rate is not simply divided by the best one, which would give 100 / 1000 = 0.1 here; the
  // purity is, as 0.25 / 0.5 = 0.5 below shows.
  EXPECT_DOUBLE_EQ(points_[0].rateN, 0);
  EXPECT_DOUBLE_EQ(points_[1].purityN, 0.5);
  EXPECT_DOUBLE_EQ(points_[1].combined, 1 + 0.5 + 0.1 * 0.5);
  // -777 marks a point whose rate fell below the threshold 1e-30 passed to TrackRfPoint.
  EXPECT_EQ(points_[2].rate, -777);
  EXPECT_EQ(points_[2].combined, -777);
  EXPECT_EQ(figures_.combined.maximumIndex, 1);
}

TEST_F(RfFiguresTest, TheLogListsThePointsAndTheirStatistics) {
  const std::string log = RfOptimisationLog(points_, figures_, "Phase(deg)");
  EXPECT_EQ(log.rfind("N\tPhase(deg)   \tSlits Width \tRate        \tPurity       \tRateN", 0), 0u);
  EXPECT_NE(log.find("\n1\t9.000e+01 \t3.000e+00 \t1.000e+03 \t2.500e-01 \t1.000e+00 \t5.000e-01 \t5.000e-01 \t"
                     "1.550e+00 \n"),
            std::string::npos);
  EXPECT_EQ(log.find("\n2\t"), std::string::npos);  // no rate, no line
  EXPECT_NE(log.find("\n=============== statistics ==================\n\nmodel    \tmaximum     \tPhase(deg)   \t"),
            std::string::npos);
  EXPECT_NE(log.find("Intensity\t1.000e+03 \t9.000e+01 \t3.000e+00 \t1\n"), std::string::npos);
  EXPECT_NE(log.find("Purity   \t5.000e-01 \t9.000e+01 \t2.000e+00 \t0\n"), std::string::npos);
  // The Combined row quotes rate, purity and the normalised product at the point with the best
  // combined value, here point 1.
  EXPECT_NE(log.find("model    \tIntensity     \tPurity     \tIP\nCombined \t1.000e+03 \t2.500e-01 \t5.000e-01 \n"),
            std::string::npos);

  // Figures that have tracked no point give an empty log, even though the points themselves are
  // filled.
  RfFigures nothing;
  EXPECT_EQ(RfOptimisationLog(points_, nothing, "Phase(deg)"), "");
}

}  // namespace
}  // namespace zefa
