/*
 * Samples ranges, stopping powers, equilibrium thicknesses and angular straggling over an energy
 * grid, one method per curve. Each plot function gives a grid to CurveBuilder, adds its curves in
 * order, takes the finished plot and sets its vertical limits. Add evaluates the whole curve
 * before it returns, so temporary option values and captured locals need to live no longer than
 * that call. Take moves the plot out, so whatever is needed through Curve has to be read first.
 */
#include "engine/energy_loss_plot_curves.h"

#include <algorithm>
#include <cmath>

#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/nucleus.h"
#include "foundation/scoped_value.h"
#include "matter/angular_straggling.h"
#include "matter/energy_loss_method_texts.h"
#include "matter/equilibrium_thickness.h"
#include "matter/range_table.h"
#include "matter/stopping_power.h"
#include "matter/straggling.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr double kThickLayer = 1e20;      // mg/cm2: the lateral spread at the stopping point
constexpr double kStragglingLayer = 1.0;  // mg/cm2
// 1 mg/cm2 at 1 g/cm3 is 0.001 cm, that is 10 micron.
constexpr double kMicronPerMgCm2AtUnitDensity = 10.0;

// Collects curves that share one grid. Each curve is its own heap object, so the reference
// returned by Add stays valid while later curves make the vector grow.
class CurveBuilder {
 public:
  // The grid needs at least two energies, because its ends and its interval count define every
  // curve. The curve count serves only as the divisor of the progress figure.
  CurveBuilder(std::vector<double> grid, int curves, const CurveProgress& progress)
      : grid_(std::move(grid)), curves_(curves), progress_(progress) {}

  // A curve of value(E) at every grid energy.
  distribution2& Add(std::string name, const std::function<double(double)>& value) {
    // Integer division: before the third of nine curves this reports 100 * 2 / 9 = 22. The value
    // 100 is not reported from here.
    if (progress_) progress_(100 * static_cast<int>(plot_.curves.size()) / curves_);
    const int n = static_cast<int>(grid_.size()) - 1;
    auto curve = std::make_unique<distribution2>(grid_.front(), grid_.back(), n, "MeV/u");
    // n intervals have n + 1 points, hence the inclusive loop. Each point carries its own energy,
    // since a geometric grid is not evenly spaced.
    for (int j = 0; j <= n; ++j) curve->PutPoint(j, grid_[j], value(grid_[j]));
    curve->UpdateRange();
    plot_.curves.push_back(std::move(curve));
    plot_.names.push_back(std::move(name));
    return *plot_.curves.back();
  }
  EnergyLossPlotCurves Take() {
    plot_.xLow = grid_.front();
    plot_.xHigh = grid_.back();
    return std::move(plot_);
  }
  const distribution2& Curve(int i) const { return *plot_.curves[i]; }

 private:
  std::vector<double> grid_;
  int curves_;
  // Held by reference, so the caller's function must outlive the builder.
  const CurveProgress& progress_;
  EnergyLossPlotCurves plot_;
};

std::vector<double> RangeGrid() { return {RangeEnergyGrid.begin(), RangeEnergyGrid.end()}; }

}  // namespace

// Both limits must be positive and intervals at least 1. From 1 to 1000 in 3 intervals, r is 10
// and the grid 1, 10, 100, 1000; repeated multiplication can leave the last point a rounding error
// away from upper.
std::vector<double> GeometricEnergyGrid(double lower, double upper, int intervals) {
  const double r = std::exp(std::log(upper / lower) / intervals);
  std::vector<double> grid(intervals + 1, lower);
  for (int j = 1; j <= intervals; ++j) grid[j] = grid[j - 1] * r;
  return grid;
}

double ShownThicknessPerMgCm2(const Compound& material) {
  if (material.GetUnit() & kMgPerCm2) return 1.0;
  // At 2.7 g/cm3, 1 mg/cm2 is shown as 10 / 2.7 = 3.70 micron.
  return kMicronPerMgCm2AtUnitDensity / material.GetDensity();
}

std::string ShownThicknessUnit(const Compound& material) {
  return material.UnitName(1, (material.GetUnit() & kMgPerCm2) ? kMgPerCm2 : kMicron);
}

EnergyLossPlotCurves RangePlotCurves(const Celement& ion, const Compound& material, const CurveProgress& progress) {
  const double f = ShownThicknessPerMgCm2(material);
  CurveBuilder builder(RangeGrid(), 9, progress);
  for (int method = 0; method < 4; ++method) {
    // Range takes no method argument, so the method is chosen through the option, which has to
    // stay set until Add has evaluated every point.
    const ScopedValue<int> stopping(gOptions->EnergyLoss, method);
    builder.Add(kStoppingMethodTexts[method], [&](double e) { return Range(ion, e, material) * f; });
  }
  const char* const straggling[] = {"4 - Range straggling - method [0] - ZEFA",
                                    "5 - Range straggling - method [1] - Atima"};
  for (int method = 0; method < 2; ++method) {
    const ScopedValue<int> kept(gOptions->EnergyStraggling, method);
    builder.Add(straggling[method], [&](double e) { return RangeStraggling(ion, e, material) * f; });
  }
  const char* const lateral[] = {"6 - Lateral range - method [0] - ZEFA", "7 - Lateral range - method [1] - Atima",
                                 "8 - Lateral range - method [2] - PDG"};
  // 1 mm at 1 g/cm3 is 100 mg/cm2. Multiplying by f then gives the shown unit; in micron the
  // density cancels, leaving 1000 per mm.
  const double mgPerMm = 100 * material.GetDensity();
  for (int method = 0; method < 3; ++method)
    builder.Add(lateral[method],
                [&](double e) { return LateralStraggling(ion, e, material, kThickLayer, method) * mgPerMm * f; });
  // The vertical limits come from the end points of the first two range curves, the lower from the
  // first energy and the upper from the last. Straggling and lateral curves do not widen them.
  const double firsts[] = {builder.Curve(0).GetValue(0), builder.Curve(1).GetValue(0)};
  const int last = builder.Curve(0).GetN();
  const double lasts[] = {builder.Curve(0).GetValue(last), builder.Curve(1).GetValue(last)};
  EnergyLossPlotCurves plot = builder.Take();
  plot.yLow = std::min(firsts[0], firsts[1]);
  plot.yHigh = std::max(lasts[0], lasts[1]);
  return plot;
}

EnergyLossPlotCurves StoppingPowerPlotCurves(const Celement& ion, const Compound& material,
                                             const CurveProgress& progress) {
  // Inverse of the thickness factor, as the thickness is in the denominator: at 2 g/cm3, 1 mg/cm2
  // is 5 micron, so 10 per mg/cm2 becomes 2 per micron.
  const double perUnit = 1.0 / ShownThicknessPerMgCm2(material);
  // The order must match kStoppingMethodTexts, which is read with the same index. These functions
  // are called directly, so the stopping option is not switched here.
  const std::function<double(double)> methods[] = {
      [&](double e) { return HubertStoppingInCompound(ion, e, material); },
      [&](double e) { return ZieglerStoppingInCompound(ion, e, material); },
      [&](double e) { return AtimaStoppingInCompound(ion, e, material, true); },
      [&](double e) { return AtimaStoppingInCompound(ion, e, material, false); },
      [&](double e) { return ZieglerElectronicStoppingInCompound(ion, e, material); },
      [&](double e) { return NuclearStoppingInCompound(ion, e, material); },
  };
  CurveBuilder builder(RangeGrid(), 6, progress);
  double low = 1e50, high = 0;
  for (int method = 0; method < 6; ++method) {
    const distribution2& curve =
        builder.Add(kStoppingMethodTexts[method], [&](double e) { return methods[method](e) * perUnit; });
    for (int j = 0; j <= curve.GetN(); ++j) {
      const double v = curve.GetValue(j);
      // Zero and negative values stay out of the lower limit, which therefore remains positive.
      if (v > 0) low = std::min(low, v);
      high = std::max(high, v);
    }
  }
  EnergyLossPlotCurves plot = builder.Take();
  plot.yLow = low;
  plot.yHigh = high;
  return plot;
}

EnergyLossPlotCurves EquilibriumThicknessPlotCurves(const Celement& ion, const Compound& material,
                                                    const CurveProgress& progress) {
  const double f = ShownThicknessPerMgCm2(material);
  struct Method {
    const char* name;
    int code;
  };
  const Method methods[] = {{"0 - \"Charge\": NIM B142(1998)441", kEquilibriumByCrossSections},
                            {"1 - \"GLOBAL\": NIM B142(1998)441", kEquilibriumByGlobal}};
  CurveBuilder builder(GeometricEnergyGrid(1.0, 2000.0, gDefaultBinCount), 2, progress);
  double low = 1e50, high = -1e50;
  for (const Method& m : methods) {
    builder.Add(m.name, [&](double e) {
      // The limits are gathered here because the stored curve holds kAbsentValue where t is 0, and
      // that marker would spoil a minimum taken from the curve.
      const double t = std::max(EquilibriumThickness(m.code, ion, e, material) * f, 0.0);
      low = std::min(low, t);
      high = std::max(high, t);
      return t > 0 ? t : kAbsentValue;
    });
    // A clamped thickness of 0 would put the lower limit at 0, so it is replaced by a small
    // positive one after each curve.
    if (low == 0) low = 1e-5;
  }
  EnergyLossPlotCurves plot = builder.Take();
  plot.xLow = 0.999;
  plot.xHigh = 1.001 * 2000.0;
  plot.yLow = 0.95 * low;
  plot.yHigh = 1.05 * high;
  return plot;
}

EnergyLossPlotCurves AngularStragglingPlotCurves(const Celement& ion, const Compound& material,
                                                 const CurveProgress& progress) {
  CurveBuilder builder(GeometricEnergyGrid(0.03, 1000.0, gDefaultBinCount), 3, progress);
  // The limits use the curve ends only: the smallest value at the highest energy and the largest
  // at the lowest. An extreme between the ends would not be counted.
  double smallestLast = 1e50, largestFirst = -1e50;
  for (int method = 0; method < 3; ++method) {
    const distribution2& curve = builder.Add(kAngularStragglingMethodTexts[method], [&](double e) {
      return AngularStraggling(ion, e, material, kStragglingLayer, method);
    });
    smallestLast = std::min(smallestLast, curve.GetValue(curve.GetN()));
    largestFirst = std::max(largestFirst, curve.GetValue(0));
  }
  EnergyLossPlotCurves plot = builder.Take();
  plot.xLow = 0.99 * 0.03;
  plot.xHigh = 1.01 * 1000.0;
  plot.yLow = 0.99 * smallestLast;
  plot.yHigh = 1.01 * largestFirst;
  return plot;
}

}  // namespace zefa
