// The curves of the charge-state plots: the energy grid, which charge curves
// are shown, the model option put back, and carbon fully stripped after
// beryllium at 100 MeV/u in every model.

#include "engine/charge_state_plot_curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "foundation/scoped_value.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

// The number of intervals is the larger of the default bin count and `least`: 64 bins against 256
// give 256, 512 bins give 512. The points start at 0.001 and the range asks for 1.5 times the beam
// energy, but a step below 0.01 is raised to 0.01. At a beam energy of 1 the grid then ends at
// 0.001 + 256 * 0.01 = 2.561, beyond 1.5.
TEST(ChargeStatePlotCurvesTest, GridStepFromTheBeamEnergyAtLeastOneHundredth) {
  struct Case { double beam; int bins; int least; int intervals; double step; };
  const Case cases[] = {
      {100.0, 64, 256, 256, (150.0 - 0.001) / 256},
      {100.0, 512, 256, 512, (150.0 - 0.001) / 512},
      {100.0, 64, 128, 128, (150.0 - 0.001) / 128},
      {1.0, 64, 256, 256, 0.01},  // 1.499 / 256 is below 0.01
  };
  for (const Case& c : cases) {
    // The bin count has to be in place before the grid is made, and the scope of the loop body
    // puts it back after each case.
    const ScopedValue<int32_t> bins(gDefaultBinCount, c.bins);
    const ChargePlotGrid grid = MakeChargePlotGrid(c.beam, c.least);
    EXPECT_EQ(grid.intervals, c.intervals) << c.beam << " " << c.bins;
    EXPECT_DOUBLE_EQ(grid.step, c.step) << c.beam << " " << c.bins;
    EXPECT_DOUBLE_EQ(grid.last, 0.001 + c.intervals * c.step);
  }
}

// In the first row q = 3 is small, beyond 2 and behind visible curves, so three are shown. In the
// second, q = 3 is small too, but no visible curve precedes it, so counting passes the 80 at q = 4
// and stops at q = 5. In the third, the small curves lie at q = 1 and 2, too early to end the
// list.
TEST(ChargeStatePlotCurvesTest, ChargeCurvesEndAfterTheLastVisibleOne) {
  struct Case { const char* name; std::vector<double> weights; int shown; };
  const Case cases[] = {
      {"ends at the first small curve beyond q = 2", {50, 40, 9, 0.05, 0.01}, 3},
      {"small curves before a visible one do not end it", {0.01, 0.02, 0.05, 0.05, 80, 0.01}, 5},
      {"light fragment keeps every curve", {99, 0.01, 0.001}, 3},
      {"nothing small after a visible curve", {20, 30, 40, 10}, 4},
  };
  for (const Case& c : cases) {
    std::vector<ChargePlotCurve> charges(c.weights.size());
    for (size_t q = 0; q < c.weights.size(); ++q) charges[q].weight = c.weights[q];
    EXPECT_EQ(ShownChargeCurves(charges), c.shown) << c.name;
  }
}

class CarbonInBerylliumTest : public ::testing::Test {
 protected:
  Celement carbon_{6, 6, 6};
  Compound beryllium_{4, 100.0, kMgPerCm2};
  ScopedValue<int32_t> bins_{gDefaultBinCount, 64};
  // The calculations go through six models, so the tests start from model 2 and check afterwards
  // that this option is back.
  ScopedValue<int> model_{gOptions->ChargeStateMethod, 2};
};

TEST_F(CarbonInBerylliumTest, MeanChargeOfEveryModelIsFullyStrippedAtOneHundred) {
  const MeanChargeCurves mean = ComputeMeanChargeCurves(carbon_, beryllium_, 100.0);
  EXPECT_EQ(gOptions->ChargeStateMethod, 2);
  ASSERT_EQ(mean.models.size(), 6u);
  EXPECT_EQ(mean.grid.intervals, 128);
  // This is the grid point nearest the beam energy, counted from the grid's start at 0.001. A step
  // of 149.999 / 128 = 1.172 gives 85.3, so p = 85, at about 99.6 MeV/u.
  const int p = static_cast<int>(std::lround((100.0 - 0.001) / mean.grid.step));
  for (const ChargePlotCurve& m : mean.models) EXPECT_GT(m.curve->GetValue(p), 5.95) << m.legend;
  EXPECT_EQ(mean.models[3].legend, "3-GLOBAL+W");
}

TEST_F(CarbonInBerylliumTest, ChargeDistributionsAndTheSixModels) {
  const ChargeDistributionCurves result = ComputeChargeDistributionCurves(carbon_, beryllium_, 100.0, 100.0);
  EXPECT_EQ(gOptions->ChargeStateMethod, 2);
  // The list begins with the bare ion, so index 0 is Q = 6, and carbon has six electrons at most
  // to strip, with the neutral atom left out of the six entries.
  ASSERT_EQ(result.charges.size(), 6u);
  EXPECT_EQ(result.charges[0].legend, "Q=6   Z-Q=0  ");
  EXPECT_NEAR(result.charges[0].weight, 100.0, 0.1);  // bare at high energy
  // The curve itself peaks at 1, and its share in percent is kept apart in `weight`.
  EXPECT_NEAR(result.charges[0].curve->MaxValue(), 1.0, 1e-12);
  ASSERT_EQ(result.models.size(), 6u);
  for (const ChargePlotCurve& m : result.models) EXPECT_GT(m.curve->GetValue(6), 95.0) << m.legend;
  EXPECT_EQ(result.qHigh, 6);
  EXPECT_GT(result.fractionLow, 0);
}

}  // namespace
}  // namespace zefa
