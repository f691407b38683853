/*
 * Transmits one nucleus again, reads the momentum distribution leaving the preceding enabled block
 * and converts it to energy, then to depth, and finally folds in range straggling. The same curve
 * object is rewritten at each stage, so its axis changes meaning on the way and the order of the
 * steps matters. The fraction stopped is what lies before the block's back face.
 */
#include "engine/implantation_distribution.h"

#include <algorithm>
#include <vector>

#include "beamline/kinematic_distributions.h"
#include "beamline/matter_blocks.h"
#include "beamline/transport_services.h"
#include "engine/rate_at_block.h"
#include "engine/result_registry.h"
#include "foundation/scoped_value.h"
#include "matter/residual_energy.h"
#include "matter/straggling.h"
#include "numerics/distribution2.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr int kChangeKeepingNegative = 1;
constexpr double kBelowEverything = -1e50;

// Range straggling in the depth unit at the energy of every point, or one
// width (at the central point) for every point.
std::vector<double> StragglingWidths(const Ccalc& ion, const distribution& energies, const Compound& material,
                                     double unit, int stragglingMode) {
  const int n = energies.GetN();
  if (stragglingMode == 0)
    return std::vector<double>(n + 1, RangeStraggling(ion, energies.GetX(n / 2), material) * unit);
  std::vector<double> widths(n + 1);
  for (int j = 0; j <= n; ++j) widths[j] = RangeStraggling(ion, energies.GetX(j), material) * unit;
  return widths;
}

// The energy distribution re-expressed over the depth at which each energy stops.
void EnergiesToDepths(const Ccalc& ion, distribution& curve, const Compound& material, double unit) {
  distribution2 depths(curve);
  std::vector<double> u(curve.GetN() + 1);
  for (int j = 0; j <= curve.GetN(); ++j) u[j] = SignedRange(ion, curve.GetX(j), material) * unit;
  depths.TransformVariable(u.data(), kChangeKeepingNegative, nullptr, false);
  curve.Assign(depths);
}

void FoldWithStraggling(distribution& curve, const std::vector<double>& widths, int stragglingMode) {
  if (stragglingMode != 0) {
    curve.FoldVariableWidth(widths.data(), nullptr, false);
    return;
  }
  const double w = widths.front();
  // The negated test also catches NaN; without a positive width the curve stays unfolded.
  if (!(w > 0)) return;
  distribution gaussian(0.0, 1.0, curve.GetN());
  gaussian.SetGaussian(-3 * w, 3 * w, 0, w);
  // The curve is itself an input of the convolution, so the result goes into a separate object and
  // is assigned back afterwards.
  distribution* parts[] = {&curve, &gaussian};
  distribution folded(0.0, 1.0, curve.GetN(), curve.UnitText());
  folded.Convolve(2, parts, kInterpolateSpline, false, 1);
  curve.Assign(folded);
}

}  // namespace

double ImplantationDistribution(BLOCK_Compound& block, int index, distribution& curve, double& rate, bool keepGrid,
                                bool reset, int stragglingMode) {
  Ccalc& entry = index < 0 || index > gLastResultIndex ? *gCalc : *gResults[index];
  const Compound& material = block.Material();
  BLOCK* upstream = block.PrevEnabled();
  distribution* momenta = upstream ? upstream->ExitMomentum() : nullptr;
  // Cleared first so that what is read below does not come from an earlier run.
  if (momenta) momenta->Clear();
  {
    // The inner scope puts the option back before the rate is computed.
    const ScopedValue<int> mechanism(gOptions->MainMechanism, entry.GetMechanism());
    TransmitNucleus(entry, nullptr, nullptr, false, reset);
  }
  rate = RateAtBlock(&block, index, false);
  // Without an upstream block the rate is still set, but curve is left untouched.
  if (!momenta) return 0.0;
  MomentumToEnergyDistribution(entry, *momenta, curve);
  const double massThickness = material.GetEffectiveMassThickness();
  if (rate <= 0 || massThickness <= 0 || !(curve.IntegralSimpson() > 0)) return 0.0;

  const double h = material.GetEffectiveThicknessInCurrentUnit();
  // Depth per mg/cm2: 20 micron weighing 5.4 mg/cm2 give 3.70. The check above keeps the divisor
  // positive.
  const double unit = h / massThickness;
  // Needs the energy axis, so it must run before EnergiesToDepths replaces it with depths.
  const std::vector<double> widths = StragglingWidths(entry, curve, material, unit, stragglingMode);
  EnergiesToDepths(entry, curve, material, unit);
  FoldWithStraggling(curve, widths, stragglingMode);

  const double low = std::max(curve.LowX(), 0.0);
  // With h = 100, a curve from 120 to 150 lies wholly behind the back face and gives 0, while one
  // from 20 to 80 gives 1 without integration. Both return before the regridding.
  if (low > h) return 0.0;
  if (curve.HighX() <= h && curve.LowX() >= 0) return 1.0;
  // The open lower limit includes the part at negative depth. The fraction is taken before Rebin
  // cuts the curve to the block.
  const double fraction = curve.FractionBetween(kBelowEverything, h);
  if (!keepGrid) curve.Rebin(low, h, kInterpolateLagrange, true);
  return fraction;
}

}  // namespace zefa
