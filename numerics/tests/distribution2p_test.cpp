/*
 * Checks a sampler that inverts a source's cumulative: x holds the fraction reached, the value
 * holds the position, and a draw looks up a uniform random number between them.
 */
#include "numerics/distribution2p.h"

#include <cstdint>

#include <gtest/gtest.h>

#include "foundation/random.h"
#include "numerics/tests/distribution_fixtures.h"

namespace zefa {
namespace {

using testing_fixtures::Filled;

// A flat source on [0, 10] sampled on its own grid.
distribution FlatSource() { return Filled(0, 10, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}); }

TEST(Distribution2P, FlatSourceGivesTheInverseOfALinearCumulative) {
  distribution source = FlatSource();
  distribution2P sampler(10, 0, 10, 2, false, source);
  for (int i = 0; i <= 10; ++i) {
    EXPECT_NEAR(sampler.GetXAt(i), 0.1 * i, 1e-12) << i;
    EXPECT_NEAR(sampler.GetValue(i), i, 1e-12) << i;
  }
  for (int k = 0; k < 20; ++k) {
    // Restoring the seed makes Sample() use the number just seen, so r = 0.37 must give 3.7.
    const std::int32_t seed = gRandomSeed;
    const double r = Random();
    gRandomSeed = seed;
    EXPECT_NEAR(sampler.Sample(), 10.0 * r, 1e-9);
  }
}

TEST(Distribution2P, LimitsAreOrderedAndAnEmptyRangeTakesOneUnit) {
  distribution source = FlatSource();
  distribution2P reversed(10, 5, 2, 2, false, source);
  EXPECT_EQ(reversed.GetLow(), 2);
  EXPECT_EQ(reversed.GetHigh(), 5);
  EXPECT_DOUBLE_EQ(reversed.GetValue(10), 5);
  // Equal limits would leave nothing to invert, so the upper one moves up by 1, giving 3 to 4.
  distribution2P empty(10, 3, 3, 2, false, source);
  EXPECT_DOUBLE_EQ(empty.GetValue(0), 3);
  EXPECT_DOUBLE_EQ(empty.GetValue(10), 4);
}

TEST(Distribution2P, SingleSpikeTakesEveryDraw) {
  // Linear interpolation spreads the spike at x = 4 to its neighbours, so draws may fall between 3
  // and 5.
  distribution source = Filled(0, 10, {0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0});
  distribution2P sampler(10, 0, 10, 2, false, source);
  for (int k = 0; k < 200; ++k) {
    const double v = sampler.Sample();
    EXPECT_GE(v, 3.0);
    EXPECT_LE(v, 5.0);
  }
}

TEST(Distribution2P, ZeroSourceDrawsZero) {
  // There is no mass to normalize by; the draw must be 0 and not NaN.
  distribution source = Filled(0, 10, {0, 0, 0, 0, 0});
  distribution2P sampler(4, 0, 10, 3, false, source);
  EXPECT_EQ(sampler.Sample(), 0.0);
}

}  // namespace
}  // namespace zefa
