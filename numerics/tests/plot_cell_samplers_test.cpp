/*
 * Checks cumulative tables, profile samplers and two-dimensional plot draws against tables small
 * enough to work out by hand and against the statistics of many draws. Weights become running
 * sums, a uniform number picks an index or a profile value from them, and MonteCarloPlot chains
 * both steps: a cell first, then x and y from that cell's profiles. The fixture seeds the
 * generator before each test, so the statistical checks repeat exactly. Tests that depend on the
 * global gMCTransform set it before they build a sampler.
 */
#include "numerics/plot_cell_samplers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/random.h"
#include "numerics/tests/sampler_statistics.h"
#include "settings/plot_options.h"

namespace zefa {
namespace {

using testing_fixtures::DrawStatistics;

class PlotCellSamplers : public ::testing::Test {
 protected:
  // Without a fixed seed the checks with a tolerance of four standard deviations could fail now
  // and then.
  void SetUp() override { SeedRandom(4711); }
  void TearDown() override { gMCTransform = saved_; }

  // A Gaussian profile (mean, sigma) on [-20, 20] with n intervals and its axis.
  static distribution Profile(int n, double mean, double sigma) {
    distribution profile(-20, 20, n);
    profile.SetGaussianRange(-20, 20, mean, sigma);
    return profile;
  }
  static distribution2 Axis(int n) {
    distribution2 axis(-20, 20, n);
    axis.SetValuesToX();
    return axis;
  }

  // Initialized when the fixture is constructed, before a test body can change gMCTransform, so
  // TearDown puts back the value from before the test.
  const int saved_ = gMCTransform;
};

// Running sums are divided by the total: 1, 1, 2 gives 1/4, 2/4, 4/4. An all-zero table returns
// false and keeps its zeros, yet the second call returns true for it too, so only the first result
// tells whether there are weights.
TEST_F(PlotCellSamplers, CumulativeWeights) {
  struct Case { std::vector<double> weights; bool has; std::vector<double> cumulative; };
  const Case cases[] = {
      {{1, 1, 2}, true, {0.25, 0.5, 1}},
      {{0, 0}, false, {0, 0}},
      {{0, 3, 0}, true, {0, 1, 1}},
  };
  for (const Case& c : cases) {
    distributionRint table(static_cast<int>(c.weights.size()));
    for (int i = 0; i < table.GetCount(); ++i) table.SetWeight(i, c.weights[i]);
    EXPECT_EQ(table.MakeCumulative(), c.has);
    for (int i = 0; i < table.GetCount(); ++i) EXPECT_DOUBLE_EQ(table.GetWeight(i), c.cumulative[i]) << i;
    // Once only: a second call answers at once and changes nothing.
    EXPECT_TRUE(table.MakeCumulative());
    EXPECT_DOUBLE_EQ(table.GetWeight(0), c.cumulative[0]);
  }
}

TEST_F(PlotCellSamplers, IndexesAreDrawnByWeight) {
  distributionRint table(3);
  const double weights[] = {1, 1, 2};
  for (int i = 0; i < 3; ++i) table.SetWeight(i, weights[i]);
  table.MakeCumulative();
  int counts[3] = {0, 0, 0};
  const int draws = 40000;
  for (int n = 0; n < draws; ++n) ++counts[table.SampleIndex()];
  // Each count is binomial. For p = 0.25 the expected 10000 has a standard deviation of 86.6, so
  // the check allows about 346 either way.
  for (int i = 0; i < 3; ++i) {
    const double p = weights[i] / 4;
    EXPECT_NEAR(counts[i], p * draws, 4 * std::sqrt(draws * p * (1 - p))) << i;
  }
  // Never cumulative: no running sum lies above the uniform number, the last index is drawn.
  distributionRint empty(2);
  empty.MakeCumulative();
  EXPECT_EQ(empty.SampleIndex(), 1);
}

TEST_F(PlotCellSamplers, ProfileGroups) {
  gMCTransform = 2;
  distribution weights(0, 4, 4);
  const double w[] = {1, 2, 3, 4, 5};
  for (int i = 0; i <= 4; ++i) weights.PutValue(i, w[i]);
  distribution2 axis(10, 50, 4);
  axis.SetValuesToX();
  // The widths 3 and 4 add in quadrature to a spread of 5. The four intervals form two groups with
  // weights 1 + 2 = 3 and 3 + 4 = 7. The fifth weight starts no interval and stays out of the
  // total of 10, so the inner boundary lies at 0.3 with axis value 30.
  const distributionR sampler(weights, axis, 3, 4);
  EXPECT_EQ(sampler.GroupCount(), 2);
  EXPECT_DOUBLE_EQ(sampler.Spread(), 5);
  const double total = 1 + 2 + 3 + 4;
  const double x[] = {0, 3 / total, 1};
  const double value[] = {10, 30, 50};
  for (int k = 0; k <= 2; ++k) {
    EXPECT_DOUBLE_EQ(sampler.Sampler().GetXAt(k), x[k]) << k;
    EXPECT_DOUBLE_EQ(sampler.Sampler().GetValue(k), value[k]) << k;
  }
}

TEST_F(PlotCellSamplers, AProfileSamplerReproducesItsProfile) {
  gMCTransform = 1;
  const distribution profile = Profile(400, 3, 2);
  distributionR sampler(profile, Axis(400), 0.5, 0);
  DrawStatistics x;
  for (int n = 0; n < 20000; ++n) x.Add(sampler.Sample(Random()));
  // A weight counts from its point to the next: half a step (0.05) up.
  EXPECT_NEAR(x.Mean(), 3.05, x.MeanTolerance());
  // The extra width 0.5 smears the draws: sqrt(4 + 0.25) = 2.06. ValueAt(0.5) below is held to the
  // unsmeared median.
  EXPECT_NEAR(x.Sigma(), std::hypot(2.0, 0.5), 0.04);
  EXPECT_NEAR(sampler.ValueAt(0.5), 3.05, 0.01);
}

TEST_F(PlotCellSamplers, PlotDrawsCellsAndTheirProfiles) {
  gMCTransform = 1;
  const double first[] = {1, 3, 0};
  const double second[] = {0, 0, 0};
  const double third[] = {0, 0, 5};
  MonteCarloPlot plot(3, false, {first, second, third});
  EXPECT_TRUE(plot.HasWeights(0));
  EXPECT_FALSE(plot.HasWeights(1));
  // An index beyond the three tables and a table without weights both fall back to table 0.
  EXPECT_EQ(plot.SelectTable(5), 0);
  EXPECT_EQ(plot.SelectTable(1), 0);

  const distribution2 axis = Axis(200);
  double xMedian = 0, yMedian = 0;
  plot.SetCell(0, Profile(200, -5, 1), Profile(200, 5, 1), axis, axis, 0, 0, 0, 0, xMedian, yMedian);
  // Half a step (0.1) above the profiles' medians.
  EXPECT_NEAR(xMedian, -4.9, 0.01);
  EXPECT_NEAR(yMedian, 5.1, 0.01);
  EXPECT_DOUBLE_EQ(plot.XLow(), -20);
  EXPECT_DOUBLE_EQ(plot.YHigh(), 20);
  // An x spread of 1 widens the limits by five spreads, from 20 to 25 on both sides. Cell 0 had no
  // spread and left them at the axis ends.
  plot.SetCell(1, Profile(200, 5, 1), Profile(200, -5, 1), axis, axis, 1, 0, 0, 0, xMedian, yMedian);
  EXPECT_DOUBLE_EQ(plot.XLow(), -25);
  EXPECT_DOUBLE_EQ(plot.XHigh(), 25);
  // Weight 0 in the current table: no samplers.
  plot.SetCell(2, Profile(200, 0, 1), Profile(200, 0, 1), axis, axis, 0, 0, 0, 0, xMedian, yMedian);

  int counts[3] = {0, 0, 0};
  DrawStatistics x1;
  const int draws = 20000;
  for (int n = 0; n < draws; ++n) {
    double x, y;
    const int k = plot.SampleXY(x, y);
    ASSERT_TRUE(k == 0 || k == 1);
    ++counts[k];
    // Cell 1 pairs x near 5 with y near -5 and cell 0 the reverse, so a negative y shows that the
    // samplers belong to the returned cell.
    if (k == 1) {
      x1.Add(x);
      EXPECT_LT(y, 0);
    }
  }
  // Table 0 gives cell 1 a share of 3 / (1 + 3). The x width below joins profile sigma 1 and
  // spread 1 to sqrt(2).
  EXPECT_NEAR(counts[1], 0.75 * draws, 4 * std::sqrt(draws * 0.75 * 0.25));
  EXPECT_NEAR(x1.Mean(), 5.1, x1.MeanTolerance());
  EXPECT_NEAR(x1.Sigma(), std::sqrt(2.0), 0.04);

  // Table 2 draws only cell 2, which has no samplers: no point.
  EXPECT_EQ(plot.SelectTable(2), 2);
  // Starting from 1 shows that a failed draw writes zeros into both coordinates.
  double x = 1, y = 1;
  EXPECT_EQ(plot.SampleXY(x, y), -1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
}

TEST_F(PlotCellSamplers, APlotWithoutWeightsDrawsNothing) {
  const double zero[] = {0, 0};
  MonteCarloPlot plot(2, true, {zero, zero, zero});
  double x = 1, y = 1;
  EXPECT_EQ(plot.SampleXY(x, y), -1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // With no cell set the limits are still inverted, low above high.
  EXPECT_EQ(plot.XLow(), 1e50);
  EXPECT_EQ(plot.XHigh(), -1e50);
}

TEST_F(PlotCellSamplers, SharedRandomDrawsXAndYTogether) {
  gMCTransform = 1;
  const double one[] = {1};
  // With true, one uniform number serves both axes. The profiles differ only by a shift of 10, so
  // equal probabilities give y - x = 10 on each draw.
  MonteCarloPlot plot(1, true, {one, one, one});
  const distribution2 axis = Axis(200);
  double xMedian, yMedian;
  plot.SetCell(0, Profile(200, 0, 2), Profile(200, 10, 2), axis, axis, 0, 0, 0, 0, xMedian, yMedian);
  for (int n = 0; n < 100; ++n) {
    double x, y;
    ASSERT_EQ(plot.SampleXY(x, y), 0);
    EXPECT_NEAR(y - x, 10, 0.05);
  }
}

}  // namespace
}  // namespace zefa
