/*
 * Feeds MonotoneAxisMap with values over eleven points and checks the axis it writes and the code
 * it returns. Monotonic values come back unchanged. Others are continued straight beyond their
 * turning point, or replaced by one straight line when the last argument is true. The intensity
 * matters through its peak, which marks the point whose value must survive.
 */
#include "engine/monotone_axis_map.h"

#include <cmath>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "numerics/distribution2.h"

namespace zefa {
namespace {

constexpr int kIntervals = 10;

// Intensity over x = 0..10 (step 1) peaking at point `peak`.
distribution2 Intensity(int peak) {
  distribution2 intensity(0.0, kIntervals, kIntervals);
  for (int i = 0; i <= kIntervals; ++i) {
    intensity.PutPoint(i, i, std::exp(-0.5 * (i - peak) * (i - peak)));
  }
  return intensity;
}

std::vector<double> Values(const std::function<double(double)>& f) {
  std::vector<double> values(kIntervals + 1);
  for (int i = 0; i <= kIntervals; ++i) values[i] = f(i);
  return values;
}

// One pass tests both directions, and an equal pair of neighbours rules out both.
bool StrictlyMonotonic(const std::vector<double>& w) {
  bool rising = true, falling = true;
  for (std::size_t k = 1; k < w.size(); ++k) {
    rising = rising && w[k] > w[k - 1];
    falling = falling && w[k] < w[k - 1];
  }
  return rising || falling;
}

TEST(MonotoneAxisMap, MonotonicValuesAreCopied) {
  struct Case {
    std::function<double(double)> f;
    int code;
  };
  const Case cases[] = {
      {[](double x) { return 2 * x + 1; }, kAxisRising},
      {[](double x) { return 5000 - x * x; }, kAxisFalling},
  };
  for (const Case& c : cases) {
    distribution2 intensity = Intensity(4);
    const std::vector<double> v = Values(c.f);
    std::vector<double> w(v.size(), -1);
    EXPECT_EQ(MonotoneAxisMap(intensity, v, w, false), c.code);
    EXPECT_EQ(w, v);
  }
}

TEST(MonotoneAxisMap, ExtremumBesideThePeakIsContinuedStraight) {
  struct Case {
    std::function<double(double)> f;
    int peak;
    int firstKept, lastKept;  // points where the parabola itself is kept
  };
  // In the first row f(1) = 1 climbs back above f(2) = 0, so the left branch cannot be kept. In
  // the second f(8) and f(9) are both 99.75, a tie, so 8 is the last point kept.
  const Case cases[] = {
      // Minimum at x = 2, left of the peak: the values left of it fall away.
      {[](double x) { return (x - 2) * (x - 2); }, 6, 3, kIntervals},
      // Maximum at x = 8.5, right of the peak: the values right of it keep rising.
      {[](double x) { return 100 - (x - 8.5) * (x - 8.5); }, 3, 0, 8},
  };
  for (const Case& c : cases) {
    distribution2 intensity = Intensity(c.peak);
    const std::vector<double> v = Values(c.f);
    std::vector<double> w(v.size());
    EXPECT_EQ(MonotoneAxisMap(intensity, v, w, false), kAxisMixed);
    EXPECT_TRUE(StrictlyMonotonic(w));
    EXPECT_NEAR(w[c.peak], v[c.peak], 1e-9);
    for (int k = c.firstKept; k <= c.lastKept; ++k) EXPECT_NEAR(w[k], v[k], 1e-8) << k;
  }
}

TEST(MonotoneAxisMap, ForcedMapIsALineThroughThePeakValue) {
  struct Case {
    std::function<double(double)> f;
    double step;  // expected difference between neighbours
  };
  // The first row zigzags 0, 7, 6, 13, but its trend is 3 per step, and the line must pass through
  // 19 at the peak x = 5. In the second row the slope is raised to 1e-4 x 1000 = 0.1.
  const Case cases[] = {
      {[](double x) { return 3 * x + 4 * (static_cast<int>(x) % 2); }, 3.0},
      // Nearly flat: the slope becomes 1e-4 of the intercept.
      {[](double x) { return 1000 + 1e-9 * x + 1e-8 * (static_cast<int>(x) % 2); }, 0.1},
  };
  for (const Case& c : cases) {
    distribution2 intensity = Intensity(5);
    const std::vector<double> v = Values(c.f);
    std::vector<double> w(v.size());
    EXPECT_EQ(MonotoneAxisMap(intensity, v, w, true), kAxisMixed);
    EXPECT_NEAR(w[5], v[5], 1e-9);
    for (int k = 1; k <= kIntervals; ++k) EXPECT_NEAR(w[k] - w[k - 1], c.step, 1e-6) << k;
  }
}

TEST(MonotoneAxisMap, ShortSpansAreRejected) {
  distribution2 intensity = Intensity(5);
  // Ten values cannot cover eleven points. The output must keep its -5 filling, so a rejected call
  // may not write to it.
  const std::vector<double> v(kIntervals, 1.0);
  std::vector<double> w(kIntervals + 1, -5);
  EXPECT_EQ(MonotoneAxisMap(intensity, v, w, false), kAxisMapBadSize);
  EXPECT_EQ(w, std::vector<double>(kIntervals + 1, -5));
}

}  // namespace
}  // namespace zefa
