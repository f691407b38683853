/*
 * Checks which decay modes belong to a chart state, and how the spontaneous fission half-life is
 * bounded for a light and a heavy nucleus.
 */
#include "deexcitation/decay_half_lives.h"

#include <gtest/gtest.h>

#include "foundation/constants.h"
#include "foundation/nucleus.h"

namespace zefa {
namespace {

TEST(StateHasDecayMode, FollowsTheChartStates) {
  const struct {
    int state;
    bool modes[5];  // beta-, beta+, proton, alpha, fission
  } cases[] = {
      {4, {true, true, false, false, false}},  {10, {false, false, true, true, false}},
      {14, {false, false, false, true, true}}, {17, {true, false, false, false, false}},
      {1, {false, false, false, false, false}}, {16, {false, false, false, false, false}},
  };
  for (const auto& c : cases)
    for (int mode = 0; mode < 5; ++mode) EXPECT_EQ(StateHasDecayMode(c.state, mode), c.modes[mode]) << c.state << " " << mode;
  // Modes end at 4, so index 5 must give false even for state 4, which has two modes.
  EXPECT_FALSE(StateHasDecayMode(4, 5));
}

TEST(SpontaneousFissionHalfLife, ClampsAndRefusesUnknownModels) {
  const Celement light(20, 20, 20, true), heavy(100, 156, 100, true);
  for (int model : {2, 3}) EXPECT_EQ(SpontaneousFissionHalfLife(light, model), kStableHalfLife) << model;
  EXPECT_GE(SpontaneousFissionHalfLife(heavy, 4), 1e-20);
  EXPECT_LT(SpontaneousFissionHalfLife(heavy, 2), kStableHalfLife);
  // An unknown model yields the absent value, which a caller can tell from a half-life clamped to
  // a bound.
  EXPECT_EQ(SpontaneousFissionHalfLife(heavy, 6), kAbsentValue);
}

}  // namespace
}  // namespace zefa
