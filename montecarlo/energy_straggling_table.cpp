/*
 * Gives the energy spread of an ion behind a layer from tables summed once per ion, material and
 * range method. Sigma asks Select for the entry, which is found in the cache or built over the
 * range energy grid, and then only interpolates in its two columns. The running sum depends on the
 * grid being walked upwards.
 */
#include "montecarlo/energy_straggling_table.h"

#include <algorithm>
#include <cmath>

#include "matter/energy_loss_options.h"
#include "matter/residual_energy.h"
#include "matter/stopping_power.h"
#include "matter/straggling_rate.h"
#include "foundation/nucleus.h"

namespace zefa {
namespace {

constexpr double kLowestExitEnergy = 0.001;  // MeV/u: the stopping power of a stopped ion

double Stopping(const Celement& ion, const Compound& material, double energy) {
  return StoppingPower(ion, material, energy, EnergyLossOptions().EnergyLoss);
}

}  // namespace

double EnergyStragglingTable::Sigma(const Celement& ion, const Compound& material, double energy,
                                    double exitEnergy) {
  // Written as a negation so that a NaN energy also gives 0.
  if (!(energy > 0) || ion.GetZ() < 1) return 0;
  const Entry& entry = Select(ion, material);
  const double out = std::max(exitEnergy, 0.0);
  // An ion that stops has nothing to subtract, as the sum counts from zero range. Interpolation
  // can leave a slightly negative difference, hence the floor before the root.
  const double g = InterpolateOnRangeGrid(entry.cumulative, energy) -
                   (out > 0 ? InterpolateOnRangeGrid(entry.cumulative, out) : 0);
  return std::sqrt(std::max(g, 0.0)) * InterpolateOnRangeGrid(entry.stopping, std::max(out, kLowestExitEnergy)) /
         ion.GetNuclearMass();
}

const EnergyStragglingTable::Entry& EnergyStragglingTable::Select(const Celement& ion, const Compound& material) {
  const RangeTableMethods methods = CurrentRangeMethods();
  const StoppingMatter matter(material);
  const auto matches = [&](const Entry& e) {
    return e.z == ion.GetZ() && e.n == ion.GetN() && e.methods == methods && e.material == matter;
  };
  const auto build = [&] {
    Entry entry{ion.GetZ(), ion.GetN(), methods, matter, {}, {}};
    const int method = EnergyLossOptions().EnergyStraggling;
    double previousRange = 0, sum = 0;
    for (int k = 0; k < kRangeGridPoints; ++k) {
      const double e = RangeEnergyGrid[k];
      const double range = SignedRange(ion, e, material);
      // The slice is evaluated at the geometric mean of its ends: 2 for a slice from 1 to 4.
      const double mid = k > 0 ? std::sqrt(e * RangeEnergyGrid[k - 1]) : e;
      const double stopping = Stopping(ion, material, mid);
      // A slice where the range does not grow adds nothing, and a zero stopping power is never
      // divided by.
      if (stopping > 0 && range > previousRange)
        sum += EnergyLossVariance(ion, mid, material, range - previousRange, method) / (stopping * stopping);
      entry.cumulative[k] = sum;
      entry.stopping[k] = Stopping(ion, material, e);
      previousRange = range;
    }
    return entry;
  };
  return entries_.Get(matches, build);
}

}  // namespace zefa
