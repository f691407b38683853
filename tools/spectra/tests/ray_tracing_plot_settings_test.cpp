// The kept choices of the ray-tracing results window: their limits.

#include "tools/spectra/ray_tracing_plot_settings.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

TEST(RayTracingPlotSettings, SmoothingStaysWithinItsRange) {
  struct Case {
    double typed, stored;
  };
  // NaN needs its own case: it compares false with both limits, so a plain clamp would let it
  // through.
  const Case cases[] = {{25, 10}, {-3, 0}, {2.5, 2.5}, {NAN, 0}, {10, 10}};
  for (const Case& c : cases) {
    MoterPlotSettings settings;
    settings.SetSmoothing(c.typed);
    EXPECT_EQ(settings.smoothing, c.stored) << c.typed;
  }
}

TEST(RayTracingPlotSettings, IndexesFollowShorterFiles) {
  MoterPlotSettings settings;
  EXPECT_EQ(settings.yCoordinate, 2);
  EXPECT_TRUE(settings.modify);
  settings.xLocation = 5;
  settings.yLocation = 1;
  settings.FitLocations(3);
  EXPECT_EQ(settings.xLocation, 2);
  EXPECT_EQ(settings.yLocation, 1);
  // Without locations the index falls to 0, not to -1 as count minus one would give.
  settings.FitLocations(0);
  EXPECT_EQ(settings.xLocation, 0);
  settings.raySelection = 7;
  // The limit itself is allowed here, unlike a location index, because selection 0 stands for all
  // rays and the rays count from 1.
  settings.FitRaySelection(4);
  EXPECT_EQ(settings.raySelection, 4);
  settings.FitRaySelection(9);
  EXPECT_EQ(settings.raySelection, 4);
}

}  // namespace
}  // namespace zefa
