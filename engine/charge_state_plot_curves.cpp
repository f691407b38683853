/*
 * Samples the charge-state calculation over energy and over the six models and stores the results
 * as curves. A call of ChargeStateDistribution leaves the fractions in the shared
 * gChargeStateFractions and returns the mean charge, so the fractions must be read before the next
 * call. The model is chosen through gOptions->ChargeStateMethod, which a scoped value puts back on
 * leaving. Curves over energy within one result share a grid, so point p means the same energy in
 * each of them.
 */
#include "engine/charge_state_plot_curves.h"

#include <algorithm>

#include "beamline/block.h"
#include "beamline/kinematic_distributions.h"
#include "foundation/compound.h"
#include "foundation/nucleus.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "matter/charge_state_distribution.h"
#include "matter/energy_loss_method_texts.h"
#include "settings/point_count.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr double kLowestPlotEnergy = 0.001;  // MeV/u
constexpr double kLeastPlotStep = 0.01;      // MeV/u
constexpr double kShownWeight = 0.1;         // %
constexpr double kLeastModelFraction = 1e-8;  // %
constexpr int kChargeDistributionIntervals = 256;
constexpr int kMeanChargeIntervals = 128;
constexpr const char* kChargeUnit = "% and MeV/u";

std::unique_ptr<distribution> EnergyGridCurve(const ChargePlotGrid& grid, std::string name) {
  return std::make_unique<distribution>(kLowestPlotEnergy, grid.last, grid.intervals, kChargeUnit, name.c_str());
}

// The six models at one energy, one curve over the charge state each.
void ModelCurves(ChargeDistributionCurves& result, const Celement& fragment, const Compound& material, double energy) {
  const int Z = fragment.GetZ();
  // The flag follows the option here, while the scans over energy pass true.
  const bool suspend = gOptions->EquilibriumMode != 0;
  const ScopedValue<int> model(gOptions->ChargeStateMethod, 0);
  for (int m = 0; m < kChargeModelCount; ++m) {
    gOptions->ChargeStateMethod = m;
    ChargeStateDistribution(fragment, energy, material, suspend);
    // Z intervals from 0 to Z make the point index equal to the charge Q.
    ChargePlotCurve c{std::make_unique<distribution>(0.0, Z, Z, kChargeUnit, Format("CM=%d", m).c_str()), 1.0,
                gChargeMethodLabels[m]};
    for (int Q = 0; Q <= Z; ++Q) {
      // Fractions are indexed by the electrons left, Z - Q: for Z = 20 and Q = 18 the entry is 2.
      // Q = 0 is not looked up and counts as 0.
      const double percent = Q > 0 ? 100 * gChargeStateFractions[Z - Q] : 0.0;
      if (percent > 0) c.curve->SetValue(Q, percent);
      // Tiny tails are still stored in the curve but do not widen the axis limits.
      if (percent > kLeastModelFraction) {
        result.qLow = std::min<double>(result.qLow, Q);
        result.qHigh = std::max<double>(result.qHigh, Q);
        result.fractionLow = std::min(result.fractionLow, percent);
      }
    }
    result.models.push_back(std::move(c));
  }
}

}  // namespace

ChargePlotGrid MakeChargePlotGrid(double beamEnergy, int leastIntervals) {
  ChargePlotGrid grid;
  grid.intervals = std::max<int>(gDefaultBinCount, leastIntervals);
  // The lower bound keeps the grid rising for small or zero beam energies. With 256 intervals, 100
  // MeV/u gives a step of about 0.586, but 1 MeV/u would give 0.0059 and gets 0.01, so that grid
  // ends at 2.561.
  grid.step = std::max((1.5 * beamEnergy - kLowestPlotEnergy) / grid.intervals, kLeastPlotStep);
  grid.last = kLowestPlotEnergy + grid.intervals * grid.step;
  return grid;
}

int ShownChargeCurves(const std::vector<ChargePlotCurve>& charges) {
  bool seenAbove = false;
  for (int q = 0; q < static_cast<int>(charges.size()); ++q) {
    const double w = charges[q].weight;
    // Small weights ahead of the first large one do not end the list. Weights 40, 30, 5, 0.02, 3
    // return 3, so the last curve is hidden although it exceeds the limit.
    if (q > 2 && w < kShownWeight && seenAbove) return q;
    if (w > kShownWeight) seenAbove = true;
  }
  return static_cast<int>(charges.size());
}

ChargeDistributionCurves ComputeChargeDistributionCurves(const Celement& fragment, const Compound& material,
                                                         double beamEnergy, double modelEnergy,
                                                         const ChargeProgress& progress) {
  ChargeDistributionCurves result;
  result.grid = MakeChargePlotGrid(beamEnergy, kChargeDistributionIntervals);
  const int Z = fragment.GetZ();
  for (int q = 0; q < Z; ++q)
    result.charges.push_back(
        {EnergyGridCurve(result.grid, Format("Z-Q=%d", q)), 1.0, Format("Q=%-3d Z-Q=%-3d", Z - q, q)});
  const int n = result.grid.intervals;
  for (int p = 0; p <= n; ++p) {
    if (progress) progress(p * 100 / n);
    ChargeStateDistribution(fragment, kLowestPlotEnergy + p * result.grid.step, material, true);
    for (int q = 0; q < Z; ++q) result.charges[q].curve->SetValue(p, gChargeStateFractions[q]);
  }
  // The peak is kept as the weight in % because the curve itself is scaled to 1: a peak fraction
  // of 0.35 gives 35. This must precede ShownChargeCurves, which judges by the weights.
  for (ChargePlotCurve& c : result.charges) c.weight = 100 * c.curve->NormalizeToMax(false);
  result.shown = ShownChargeCurves(result.charges);
  ModelCurves(result, fragment, material, modelEnergy);
  return result;
}

MeanChargeCurves ComputeMeanChargeCurves(const Celement& fragment, const Compound& material, double beamEnergy,
                                         const ChargeProgress& progress) {
  MeanChargeCurves result;
  const ChargePlotGrid& grid = result.grid = MakeChargePlotGrid(beamEnergy, kMeanChargeIntervals);
  for (int m = 0; m < kChargeModelCount; ++m)
    result.models.push_back({EnergyGridCurve(grid, Format("CM=%d", m)), 1.0, gChargeMethodLabels[m]});
  const ScopedValue<int> model(gOptions->ChargeStateMethod, 0);
  for (int p = 0; p <= grid.intervals; ++p) {
    if (progress) progress(p * 100 / grid.intervals);
    const double energy = kLowestPlotEnergy + p * grid.step;
    for (int m = 0; m < kChargeModelCount; ++m) {
      gOptions->ChargeStateMethod = m;
      result.models[m].curve->SetValue(p, ChargeStateDistribution(fragment, energy, material, true));
    }
  }
  return result;
}

bool EnergyCurveAfterBlock(const Celement& fragment, const BLOCK& block, distribution& curve) {
  const distribution* momenta = block.ExitMomentum();
  if (!momenta) return false;
  distribution probe(*momenta);
  // Written as a negation so that a NaN maximum is refused too. The tests use a copy of the
  // block's distribution, and curve is still untouched when they fail.
  if (!(probe.MaxValue() > 0) || probe.XOfMax() == 0) return false;
  MomentumToEnergyDistribution(fragment, *momenta, curve);
  curve.NormalizeToMax(false);
  curve.SetUnit("E-Distrib");
  return true;
}

}  // namespace zefa
