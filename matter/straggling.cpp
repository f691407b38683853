/*
 * Computes the spread in range and in energy that an ion picks up in matter. EnergyStraggling
 * resolves the options, then either compares the range spreads before and after the layer or steps
 * through the layer in slices; a negative result from the first route hands over to the second.
 * RangeStraggling itself uses the slice integration above the energy grid, so that integration
 * must not come to depend on RangeStraggling.
 */
#include "matter/straggling.h"

#include <algorithm>
#include <cmath>

#include "matter/energy_loss_options.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "matter/stopping_power.h"
#include "matter/straggling_rate.h"
#include "foundation/nucleus.h"
#include "settings/point_count.h"

namespace zefa {

namespace {

constexpr double kLowestExitEnergy = 0.001;  // MeV/u

double StoppingWithOption(const Celement& ion, const Compound& material, double energy) {
  return StoppingPower(ion, material, energy, EnergyLossOptions().EnergyLoss);
}

}  // namespace

double RangeStraggling(const Celement& ion, double energy, const Compound& material) {
  if (!(energy > 0.0) || ion.GetZ() < 1) return 0.0;
  // The slot has to be selected before the reference is bound, or the columns of another ion or
  // material could be read.
  SelectRangeTable(ion, material);
  const RangeTable& table = gRangeTables[gRangeTableSlot];
  if (table.referenceMass == 0) return 0.0;
  const double mIon = ion.GetNuclearMass();
  // The variance column belongs to the reference mass; an ion of four times that mass gets twice
  // the spread.
  const double f = std::sqrt(mIon / table.referenceMass);
  const RangeColumn& V = table.variance;
  const double eFirst = RangeEnergyGrid.front();
  const double eLast = RangeEnergyGrid.back();
  if (energy < eFirst) return std::sqrt(V.front()) * energy / eFirst * f;
  if (energy > eLast) {
    // Beyond the grid: the energy straggling over the range above the last point, turned
    // into a range spread.
    const double beyond = Range(ion, energy, material) - table.range.back();
    const double s =
        IntegratedEnergyStraggling(ion, energy, material, beyond, kMethodFromOptions) * mIon;
    const double stopping = StoppingWithOption(ion, material, eLast);
    const double spread = stopping > 0.0 ? s / stopping : 0.0;
    // Independent spreads add as squares: 3 from the grid and 4 from beyond it give 5 before the
    // mass factor.
    return std::sqrt(V.back() + spread * spread) * f;
  }
  return std::sqrt(InterpolateOnRangeGrid(V, energy)) * f;
}

double EnergyStragglingFromRangeTable(const Celement& ion, double energy,
                                      const Compound& material, double thickness) {
  if (!(energy > 0.0) || !(thickness > 0.0)) return 0.0;
  const double before = RangeStraggling(ion, energy, material);
  const double exitEnergy = ResidualEnergy(ion, energy, material, thickness);
  const double after = exitEnergy > 0.0 ? RangeStraggling(ion, exitEnergy, material) : 0.0;
  const double exitStopping =
      StoppingWithOption(ion, material, std::max(exitEnergy, kLowestExitEnergy));
  // This test must come before the root, whose argument would be negative; the -1 makes
  // EnergyStraggling integrate instead.
  if (before < after) return -1.0;
  return std::sqrt(before * before - after * after) * exitStopping / ion.GetNuclearMass();
}

double IntegratedEnergyStraggling(const Celement& ion, double energy, const Compound& material,
                                  double thickness, int method) {
  if (!(thickness > 0.0) || !(energy > 0.0)) return 0.0;
  method = MethodOrOption(method, EnergyLossOptions().EnergyStraggling);
  const int slices = std::max(gDefaultBinCount, 1);
  const double slice = thickness / slices;
  // Each slice's variance reaches the exit scaled by (S_out / S_slice)^2: an energy offset
  // at energy e leaves the layer multiplied by S_out / S(e).
  double e = energy;
  // Holds variance over squared stopping power. The exit stopping power is a common factor that is
  // known once the loop ends, so it is applied last.
  double scaledVariance = 0.0;
  for (int i = 0; i < slices; ++i) {
    const double previous = e;
    e = ResidualEnergy(ion, previous, material, slice);
    // Leaving before the sum drops the slice in which the ion stops, and the zero left in e then
    // selects the floor energy for the exit.
    if (!(e > 0.0)) break;
    const double stopping = StoppingWithOption(ion, material, previous);
    if (stopping > 0.0)
      scaledVariance +=
          EnergyLossVariance(ion, previous, material, slice, method) / (stopping * stopping);
  }
  const double exitStopping = StoppingWithOption(ion, material, std::max(e, kLowestExitEnergy));
  return std::sqrt(scaledVariance) * exitStopping / ion.GetNuclearMass();
}

double EnergyStraggling(const Celement& ion, double energy, const Compound& material,
                        double thickness, int method, int mode) {
  if (thickness == 0.0 || ion.GetZ() < 1) return 0.0;
  const ProgramOptions& options = EnergyLossOptions();
  method = MethodOrOption(method, options.EnergyStraggling);
  mode = MethodOrOption(mode, options.EnerStragMethod);
  // The method is not passed to the table route; it matters here when the integration runs.
  if (mode == kStragglingFromRangeTable) {
    const double fromTable = EnergyStragglingFromRangeTable(ion, energy, material, thickness);
    if (fromTable >= 0.0) return fromTable;
  }
  return IntegratedEnergyStraggling(ion, energy, material, thickness, method);
}

}  // namespace zefa
