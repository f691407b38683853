/*
 * Checks the conversion between axis values and fractions of the plot's width or height, and the
 * choice of tick marks and labels. An axis scale is built from linear limits and a log flag for
 * each axis; on a log axis its low and high are logarithms, with the top widened. The tick
 * functions stand apart: they choose a step, the distance between labelled ticks and the digits of
 * a label.
 */
#include "plot/plot_axis_scale.h"
#include "plot/axis_ticks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

namespace zefa {
namespace {

TEST(PlotAxisScale, LimitsAsStored) {
  struct Case {
    double x1, x2;
    int xLog;
    double low, high;
  };
  // In the second case 0 has no logarithm and 0.001 stands in for it; the span of 3 decades from
  // -3 to 0 then adds 0.3 at the top.
  const Case cases[] = {
      {5, 5, 0, 5, 6},        // equal limits widen the top
      {0, 0, 1, -3, 0.3},     // log10(0.001) .. 1.1 log10(1) + 0.3
      {1, 1000, 1, 0, 3.3},   // the top widened by a tenth of the span
      {1000, 1, 1, 0, 3.3},   // a log axis is ordered
  };
  for (const Case& c : cases) {
    const PlotAxisScale scale(c.x1, c.x2, 1, 2, c.xLog, 0);
    EXPECT_NEAR(scale.GetXLow(), c.low, 1e-12) << c.x1 << ".." << c.x2;
    EXPECT_NEAR(scale.GetXHigh(), c.high, 1e-12) << c.x1 << ".." << c.x2;
  }
  const PlotAxisScale y(0, 1, 0, 0, 0, 1);
  EXPECT_NEAR(y.GetYLow(), -3, 1e-12);
  EXPECT_NEAR(y.GetYHigh(), 0.3, 1e-12);
}

TEST(PlotAxisScale, FractionsAreLimitedAndReversedAxesCountFromTheRight) {
  const PlotAxisScale reversed(10, 0, 0, 100, 0, 0);
  EXPECT_DOUBLE_EQ(reversed.XFraction(10), 0);
  EXPECT_DOUBLE_EQ(reversed.XFraction(0), 1);
  // On an axis from 10 down to 0, the value 2.5 is 7.5 of 10 units from the left edge, hence 0.75.
  EXPECT_DOUBLE_EQ(reversed.XFraction(2.5), 0.75);
  EXPECT_DOUBLE_EQ(reversed.XFromFraction(0.75), 2.5);
  EXPECT_DOUBLE_EQ(reversed.YFraction(-5), 0);
  EXPECT_DOUBLE_EQ(reversed.YFraction(500), 1);
  // The fraction 2 is limited to 1 and gives the top of 100; the unclamped call continues the line
  // to 200.
  EXPECT_DOUBLE_EQ(reversed.YFromFraction(2), 100);
  EXPECT_DOUBLE_EQ(reversed.YFromFractionUnclamped(2), 200);

  const PlotAxisScale log(1, 1000, 1, 1000, 1, 1);
  EXPECT_DOUBLE_EQ(log.XFraction(0), 0);
  EXPECT_DOUBLE_EQ(log.YFraction(-4), 0);
  // log10(100) is 2 on an axis from 0 to 3.3.
  EXPECT_NEAR(log.YFraction(100), 2 / 3.3, 1e-12);
  EXPECT_NEAR(log.XFromFraction(1), 3.3, 1e-12);  // the logarithm of the value
  EXPECT_NEAR(log.XHighValue(), std::pow(10, 3.3), 1e-9);
}

TEST(PlotAxisScale, TogglingOneAxisLeavesTheOtherAsItWas) {
  PlotAxisScale scale(1, 100, 10, 1000, 0, 1);
  const double yLow = scale.GetYLow();
  const double yHigh = scale.GetYHigh();
  scale.ToggleXLog();
  EXPECT_EQ(scale.XLog(), 1);
  // The limits 1 and 100 become 0 and 2, plus a tenth of the span.
  EXPECT_NEAR(scale.GetXHigh(), 2.2, 1e-12);
  scale.ToggleXLog();
  EXPECT_EQ(scale.XLog(), 0);
  // Going back must give 1 and 100 exactly. Limits recomputed from the widened top would end at
  // about 158 and grow with each toggle.
  EXPECT_DOUBLE_EQ(scale.GetXLow(), 1);
  EXPECT_DOUBLE_EQ(scale.GetXHigh(), 100);
  EXPECT_DOUBLE_EQ(scale.GetYLow(), yLow);
  EXPECT_DOUBLE_EQ(scale.GetYHigh(), yHigh);
  scale.ToggleYLog();
  EXPECT_DOUBLE_EQ(scale.GetYLow(), 10);
  EXPECT_DOUBLE_EQ(scale.GetYHigh(), 1000);
}

}  // namespace
}  // namespace zefa

namespace zefa {
namespace {

TEST(AxisTicks, StepsAreReducedAndDoubled) {
  const AxisTicks three = LinearAxisTicks(0, 3, 0, 3, true);
  EXPECT_DOUBLE_EQ(three.step, 0.4);
  EXPECT_DOUBLE_EQ(three.first, 0);
  EXPECT_DOUBLE_EQ(three.end, 3);  // ticks 0, 0.4, ..., 2.8
  EXPECT_DOUBLE_EQ(LinearAxisTicks(0, 1, 0, 1, true).step, 0.1);
  // The same range gets a different step through the last argument alone.
  EXPECT_DOUBLE_EQ(LinearAxisTicks(0, 1, 0, 1, false).step, 0.2);  // y doubles at 10 ticks
  EXPECT_DOUBLE_EQ(LinearAxisTicks(20000, 40000, 20000, 40000, true).step, 5000);
}

// The stride is the smallest number of ticks whose total spacing holds label and gap: 450 + 50
// just fits in 500, 451 + 50 needs two ticks. The sign of the spacing does not matter, so 700 + 40
// over -300 gives 3, and zero spacing gives 1.
TEST(AxisTicks, LabelStrideLeavesRoomForTheWidestLabel) {
  const struct {
    double spacing;
    int widest;
    int gap;
    int stride;
  } cases[] = {{500, 300, 50, 1}, {500, 450, 50, 1}, {500, 451, 50, 2}, {-300, 700, 40, 3}, {0, 100, 10, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(TickLabelStride(c.spacing, c.widest, c.gap), c.stride) << c.spacing << " " << c.widest;
}

TEST(AxisTicks, LabelDigitsTellNeighbouringTicksApart) {
  const struct {
    double step, low, high;
    int digits;
  } cases[] = {{10, 0, 100, 5},          {1e-4, -3.5e-4, 3.5e-4, 5}, {5000, 20000, 40000, 5},
               {0.002, 99.99, 100.01, 7}, {0.25, 1000, 1001, 6},      {1e-9, 1, 2, 11}};
  for (const auto& c : cases) {
    const int digits = TickLabelDigits(c.step, c.low, c.high);
    EXPECT_EQ(digits, c.digits) << c.step << " " << c.low;
    // Prints the two topmost ticks as labels. With step 1e-9 below 2, nine digits would print both
    // as 2.
    char a[32], b[32];
    std::snprintf(a, sizeof a, "%.*g", digits, c.high - c.step);
    std::snprintf(b, sizeof b, "%.*g", digits, c.high);
    EXPECT_STRNE(a, b);
  }
}

}  // namespace
}  // namespace zefa
