#include "plot/plot_axis_scale.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

TEST(PlotAxisScale, EqualLinearLimitsWidenTheTop) {
  PlotAxisScale scale(5, 5, 0, 1, 0, 0);
  EXPECT_DOUBLE_EQ(scale.GetXLow(), 5);
  EXPECT_DOUBLE_EQ(scale.GetXHigh(), 6);
}

}  // namespace
}  // namespace zefa
