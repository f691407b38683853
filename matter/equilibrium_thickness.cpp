/*
 * Turns an ion, its energy and a material into a thickness in mg/cm2, either through the
 * charge-state code or through capture and ionization cross sections. A selector function picks
 * the route, and both use component slot 0 alone. The first route can end in kAbsentValue, so
 * callers must test for it before using the result as a length.
 */
#include "matter/equilibrium_thickness.h"

#include <algorithm>

#include "matter/charge_exchange_cross_sections.h"
#include "matter/charge_state_fractions.h"
#include "matter/charge_state_models.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "platform/chargestate/global_extern.h"

namespace zefa {

namespace {

constexpr int kLightestGlobalZ = 2;

}  // namespace

double EquilibriumThickness(int method, const Celement& ion, double energy, const Compound& material) {
  if (method == kEquilibriumByCrossSections) return ChargeExchangeEquilibriumThickness(ion, energy, material);
  return GlobalEquilibriumThickness(ion, energy, material.GetComponentZ(0), material.GetComponentMass(0));
}

double GlobalEquilibriumThickness(const Celement& ion, double energy, double targetZ, double targetMass) {
  const int Z = ion.GetZ();
  if (Z <= kLightestGlobalZ || energy <= kGlobalLowestEnergy) return kAbsentValue;
  ChargeFractions work{};
  double result[kGlobalResultCount] = {};
  // Z is capped at kGlobalHighestZ while the mass number goes in unchanged. work is dropped
  // afterwards.
  const int status = GlobalExtern(work.data(), result, 1, ion.GetAAsDouble(), std::min<double>(Z, kGlobalHighestZ),
                                  targetMass, targetZ, 0, energy, 0, kGlobalAfterLayer);
  return status == kGlobalSuccess ? result[kGlobalEquilibriumThickness] : kAbsentValue;
}

double ChargeExchangeEquilibriumThickness(const Celement& ion, double energy, const Compound& material) {
  const double Zp = ion.GetZ();
  const double Zt = material.GetComponentZ(0);
  const double Mt = material.GetComponentMass(0);
  double nonRadiative = 0;
  NonRadiativeCaptureCrossSection(Zp, Zt, energy, nonRadiative);
  const double radiative = RadiativeCaptureCrossSection(Zp, Zt, energy);
  const double reduction = 0.5 * kFineStructure * Zp;
  // The ionization is divided by (1 + (alpha Zp / 2)^2)^2: for Zp = 92 reduction is about 0.336
  // and the divisor about 1.24.
  const double ionization = KShellIonizationCrossSection(Zp, Zt, energy) / ((1 + reduction * reduction) * (1 + reduction * reduction));
  const double atomsPerCm2 = kChargeEquilibriumDecay / (0.5 * (nonRadiative + radiative) + ionization);
  return atomsPerCm2 * Mt * kAtomicMassUnitMg;
}

}  // namespace zefa
