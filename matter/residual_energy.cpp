/*
 * Works in range instead of energy: the layer's thickness is taken off the ion's range and the
 * remainder is read back as an energy. Range has to run first, since the lookups after it use the
 * current table slot. The signed functions build on this and carry stopped ions as negative
 * energies.
 */
#include "matter/residual_energy.h"

#include <cmath>

#include "matter/range_table.h"
#include "foundation/compound.h"
#include "foundation/nucleus.h"

namespace zefa {

namespace {

constexpr double kStoppedZeroEnergy = -0.00001;  // MeV/u

}  // namespace

double ResidualEnergy(const Celement& ion, double energy, const Compound& material,
                      double thickness) {
  if (!(energy > 0.0)) return 0.0;
  if (thickness == 0.0 || ion.GetZ() < 1) return energy;
  const double range = Range(ion, energy, material);
  if (gRangeTables[gRangeTableSlot].referenceMass == 0) return energy;
  if (range - thickness < 0.0) return 0.0;
  // The table's own energy at this range corrects the interpolation error of the pair.
  const double e1 = EnergyFromRangeInCurrentTable(ion, range, nullptr);
  const double e2 = EnergyFromRangeInCurrentTable(ion, range - thickness, nullptr);
  // If 100 MeV/u reads back as 100.2 and the remaining range as 80.1, the result is 79.9. The
  // clamp below catches a correction that falls under zero.
  const double residual = e2 + (energy - e1);
  return residual < 0.0 ? 0.0 : residual;
}

double ResidualEnergyInCompound(const Celement& ion, double energy, const Compound& material) {
  return ResidualEnergy(ion, energy, material, material.GetEffectiveMassThickness());
}

double SignedResidualEnergy(const Celement& ion, double energy, const Compound& material,
                            double thickness) {
  // An exact zero would come back from ResidualEnergy as 0 whatever the thickness, so a further
  // layer could not take the ion below zero.
  if (energy == 0.0) energy = kStoppedZeroEnergy;
  if (energy > 0.0) {
    const double residual = ResidualEnergy(ion, energy, material, thickness);
    if (residual > 0.0) return residual;
    // With a range of 30 and a thickness of 50, this is minus the energy whose range is 20.
    return -EnergyFromRange(ion, thickness - Range(ion, energy, material), material);
  }
  const double sign = thickness >= 0.0 ? 1.0 : -1.0;
  return -sign * ResidualEnergy(ion, -energy, material, -std::fabs(thickness));
}

double SignedRange(const Celement& ion, double energy, const Compound& material) {
  const double range = Range(ion, std::fabs(energy), material);
  return energy < 0.0 ? -range : range;
}

}  // namespace zefa
