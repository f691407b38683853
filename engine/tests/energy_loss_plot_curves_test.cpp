// The curves of the energy-loss comparison plots against the matter functions
// they come from, their grids, units and the options they leave behind.

#include "engine/energy_loss_plot_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/scoped_value.h"
#include "matter/angular_straggling.h"
#include "matter/equilibrium_thickness.h"
#include "matter/range_table.h"
#include "matter/stopping_power.h"
#include "matter/tests/energy_loss_fixtures.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing_fixtures::Element;
using testing_fixtures::Ion;
using testing_fixtures::Water;

// GetN() is the index of the last point, so the loop includes it and a curve has GetN() + 1
// points. The expected value is taken at the curve's own abscissa, so a wrong grid would go
// unnoticed here and has to be checked separately.
void ExpectEveryPoint(const distribution2& curve, const std::function<double(double)>& value, const char* name) {
  for (int j = 0; j <= curve.GetN(); ++j)
    EXPECT_DOUBLE_EQ(curve.GetValue(j), value(curve.GetXAt(j))) << name << " at " << curve.GetXAt(j);
}

TEST(EnergyLossPlotCurvesTest, GeometricGridsStartAndEndAtTheirLimits) {
  struct Case {
    double lower, upper;
  };
  for (const Case& c : {Case{1.0, 2000.0}, Case{0.03, 1000.0}})
    for (int intervals : {64, 256, 1000}) {
      const std::vector<double> grid = GeometricEnergyGrid(c.lower, c.upper, intervals);
      ASSERT_EQ(grid.size(), static_cast<size_t>(intervals + 1));
      EXPECT_EQ(grid.front(), c.lower);
      // The start must equal the limit exactly, while the end may be off by rounding: 2e-9 at
      // 2000.
      EXPECT_NEAR(grid.back(), c.upper, 1e-12 * c.upper) << intervals;
      // Equal ratios at the first and last step show the geometric spacing: from 1 to 2000 in 64
      // intervals, each point is 2000^(1/64), about 1.126, times the one before.
      EXPECT_NEAR(grid[1] / grid[0], grid[intervals] / grid[intervals - 1], 1e-12);
    }
}

TEST(EnergyLossPlotCurvesTest, StoppingCurvesAreTheMethodsPerShownUnit) {
  const Celement proton = Ion(1, 1);
  Compound water = Water();
  // Curves are picked by position, ATIMA at 2 and nuclear stopping at 5, so reordering them breaks
  // the checks below.
  const EnergyLossPlotCurves plot = StoppingPowerPlotCurves(proton, water);
  ASSERT_EQ(plot.curves.size(), 6u);
  EXPECT_EQ(plot.curves[0]->GetN() + 1, kRangeGridPoints);
  EXPECT_EQ(plot.curves[0]->GetXAt(0), RangeEnergyGrid.front());
  ExpectEveryPoint(
      *plot.curves[2], [&](double e) { return AtimaStoppingInCompound(proton, e, water, true); }, "ATIMA");
  ExpectEveryPoint(
      *plot.curves[5], [&](double e) { return NuclearStoppingInCompound(proton, e, water); }, "nuclear");
  // PSTAR: 7.29 MeV cm2/g for 100 MeV protons.
  EXPECT_NEAR(plot.curves[2]->Interpolate(100.0, kOrderLinear, true), 0.00729, 0.02 * 0.00729);
  EXPECT_GT(plot.yLow, 0);
  EXPECT_GE(plot.yHigh, plot.curves[0]->MaxValue());

  water.SetUnit(kMicron);
  const EnergyLossPlotCurves perMicron = StoppingPowerPlotCurves(proton, water);
  // A micron at density rho g/cm3 is 1e-4 cm times rho, or 0.1 rho mg/cm2, so the loss per mg/cm2
  // is multiplied by that factor: 0.1 for a density of 1.
  EXPECT_NEAR(perMicron.curves[1]->GetValue(100), plot.curves[1]->GetValue(100) * 0.1 * water.GetDensity(), 1e-15);
  EXPECT_EQ(ShownThicknessUnit(water), water.UnitName(1, kMicron));
}

TEST(EnergyLossPlotCurvesTest, RangeCurvesFollowTheMethodsAndPutTheOptionsBack) {
  // Range() has no method argument and depends on this option. The values set here must still
  // stand after the plot is made.
  const ScopedValue<int> stopping(gOptions->EnergyLoss, 1);
  const ScopedValue<int> straggling(gOptions->EnergyStraggling, 0);
  const Celement carbon = Ion(6, 12);
  Compound aluminium = Element(13);
  aluminium.SetUnit(kMicron);
  const EnergyLossPlotCurves plot = RangePlotCurves(carbon, aluminium);
  ASSERT_EQ(plot.curves.size(), 9u);
  EXPECT_EQ(gOptions->EnergyLoss, 1);
  EXPECT_EQ(gOptions->EnergyStraggling, 0);
  // Converts mg/cm2 to microns: 1 mg/cm2 is 1e-3 / rho cm, which is 10 / rho micron, about 3.7 for
  // aluminium at 2.7 g/cm3.
  const double micron = 10 / aluminium.GetDensity();
  for (int method : {0, 3}) {
    // Range() has to run with the method its curve was made with; the guard puts method 1 back at
    // the end of each pass.
    const ScopedValue<int> m(gOptions->EnergyLoss, method);
    ExpectEveryPoint(
        *plot.curves[method], [&](double e) { return Range(carbon, e, aluminium) * micron; },
        plot.names[method].c_str());
  }
  // The density cancels: 100 rho times 10 / rho is 1000, whatever the material.
  const double mm = 100 * aluminium.GetDensity() * micron;
  const int j = 200;
  EXPECT_DOUBLE_EQ(plot.curves[8]->GetValue(j),
                   LateralStraggling(carbon, RangeEnergyGrid[j], aluminium, 1e20, kAngularPdg) * mm);
  EXPECT_EQ(plot.names[4], "4 - Range straggling - method [0] - ZEFA");
  EXPECT_EQ(plot.yLow, std::min(plot.curves[0]->GetValue(0), plot.curves[1]->GetValue(0)));
}

TEST(EnergyLossPlotCurvesTest, EquilibriumThicknessLeavesAbsentValuesUndrawn) {
  // The grid takes its interval count from this setting, so the last point has index 64.
  const ScopedValue<int32_t> bins(gDefaultBinCount, 64);
  const Celement helium = Ion(2, 4);
  const Compound carbon = Element(6);
  const EnergyLossPlotCurves plot = EquilibriumThicknessPlotCurves(helium, carbon);
  ASSERT_EQ(plot.curves.size(), 2u);
  EXPECT_EQ(plot.curves[0]->GetXAt(0), 1.0);
  EXPECT_NEAR(plot.curves[0]->GetXAt(64), 2000.0, 2000.0 * 1e-12);
  ExpectEveryPoint(
      *plot.curves[0],
      [&](double e) {
        // A result of zero or below means there is no value, and the curve must hold -777 at that
        // energy instead.
        const double t = EquilibriumThickness(kEquilibriumByCrossSections, helium, e, carbon);
        return t > 0 ? t : -777;
      },
      "Charge");
  for (int j = 0; j <= 64; ++j) EXPECT_EQ(plot.curves[1]->GetValue(j), -777) << j;  // GLOBAL: Z > 2 only
  // Curve 1 is -777 throughout, yet the lower limit stays positive: undrawn points must not enter
  // it.
  EXPECT_NEAR(plot.yLow, 0.95e-5, 1e-12);
  EXPECT_EQ(plot.names[1], "1 - \"GLOBAL\": NIM B142(1998)441");
}

TEST(EnergyLossPlotCurvesTest, AngularStragglingOfOneMilligramPerMethod) {
  const ScopedValue<int32_t> bins(gDefaultBinCount, 64);
  const Celement argon = Ion(18, 40);
  const Compound gold = Element(79);
  const EnergyLossPlotCurves plot = AngularStragglingPlotCurves(argon, gold);
  ASSERT_EQ(plot.curves.size(), 3u);
  EXPECT_EQ(plot.curves[1]->GetXAt(0), 0.03);
  // The curve index equals the method number here, so each curve is compared with its own method.
  for (int method = 0; method < 3; ++method)
    ExpectEveryPoint(
        *plot.curves[method], [&](double e) { return AngularStraggling(argon, e, gold, 1.0, method); },
        plot.names[method].c_str());
  EXPECT_LT(plot.yLow, plot.yHigh);
}

}  // namespace
}  // namespace zefa
