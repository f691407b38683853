/*
 * Computes the energy an ion loses per mg/cm2 of a material. StoppingPower resolves the method and
 * passes on to one of the compound functions, which hand SumByMassFraction a lambda giving the
 * stopping in one component of atomic number z and mass m. The Hubert, Ziegler electronic and
 * Atima lambdas also choose the mean excitation energy by whether the material holds several
 * elements.
 */
#include "matter/stopping_power.h"

#include "matter/component_sum.h"
#include "matter/energy_loss_options.h"
#include "foundation/nucleus.h"
#include "platform/energyloss/bound_atom_excitation.h"
#include "platform/energyloss/helium_based_stopping.h"
#include "platform/energyloss/ion_stopping.h"
#include "platform/energyloss/low_energy_stopping.h"

namespace zefa {

namespace {

constexpr double kLowestEnergy = 1e-50;  // MeV/u
// eV per 1e15 atoms/cm2 times this over the atomic mass (u) gives MeV per mg/cm2.
constexpr double kAtomicToMassStopping = 0.6022;

// Compares atomic numbers, not component slots: used components with Z 6 and 6 count as one
// element, 1 and 8 as several. A first of 0 means that no used component has been met yet, so a
// material without components gives false.
bool HoldsSeveralElements(const Compound& material) {
  int first = 0;
  for (int c = 0; c < kMaxComponents; ++c) {
    if (!material.IsComponentUsed(c)) continue;
    const int z = material.GetComponentZ(c);
    if (first == 0) first = z;
    if (z != first) return true;
  }
  return false;
}

// Mean excitation energy (eV) of element z in the Bethe part of the material's stopping: that
// of the atom bound in a gaseous or condensed compound when the material holds more than one
// element, else 0 (the element's own value).
double ConstituentMeanExcitation(const Compound& material, int z) {
  return HoldsSeveralElements(material) ? BoundAtomMeanExcitation(z, material.IsGas()) : 0.0;
}

}  // namespace

double HubertStoppingInCompound(const Celement& ion, double energy, const Compound& material) {
  const double mIon = ion.GetNuclearMass();
  return SumByMassFraction(material, [&](int z, double m) {
    return HubertStopping(ion.GetZ(), mIon, z, m, energy, material.IsGas(),
                          ConstituentMeanExcitation(material, z));
  });
}

double ZieglerElectronicStoppingInCompound(const Celement& ion, double energy,
                                           const Compound& material) {
  return SumByMassFraction(material, [&](int z, double m) {
    // The conversion sits inside the sum because it depends on the component's own mass: at 12 u a
    // value of 100 becomes 100 * 0.6022 / 12 = 5.02 MeV per mg/cm2.
    return ZieglerStopping(ion.GetZ(), energy, z, material.IsGas(),
                           ConstituentMeanExcitation(material, z)) *
           kAtomicToMassStopping / m;
  });
}

double NuclearStoppingInElement(const Celement& ion, int zTarget, double mTarget, double energy) {
  return NuclearStopping(ion.GetZ(), ion.GetNuclearMass(), zTarget, mTarget, energy);
}

double NuclearStoppingInCompound(const Celement& ion, double energy, const Compound& material) {
  return SumByMassFraction(
      material, [&](int z, double m) { return NuclearStoppingInElement(ion, z, m, energy); });
}

double ZieglerStoppingInCompound(const Celement& ion, double energy, const Compound& material) {
  // Both terms are already in MeV per mg/cm2, the electronic one having been converted component
  // by component, so they add directly.
  return ZieglerElectronicStoppingInCompound(ion, energy, material) +
         NuclearStoppingInCompound(ion, energy, material);
}

double AtimaStoppingInCompound(const Celement& ion, double energy, const Compound& material,
                               bool lindhardSorensen) {
  const double mIon = ion.GetNuclearMass();
  return SumByMassFraction(material, [&](int z, double m) {
    return dedx(ion.GetZ(), z, mIon, m, nullptr, ConstituentMeanExcitation(material, z), 1.0,
                energy, material.IsGas(), lindhardSorensen ? 1 : 0);
  });
}

double StoppingPower(const Celement& ion, const Compound& material, double energy, int method) {
  if (energy < kLowestEnergy) return 0.0;
  switch (MethodOrOption(method, EnergyLossOptions().EnergyLoss)) {
    case kStoppingHubert:
      return HubertStoppingInCompound(ion, energy, material);
    case kStoppingZiegler:
      return ZieglerStoppingInCompound(ion, energy, material);
    case kStoppingAtimaLS:
      return AtimaStoppingInCompound(ion, energy, material, true);
    case kStoppingAtima:
      return AtimaStoppingInCompound(ion, energy, material, false);
    // An unknown code gives zero and no error, so a caller that divides by the result has to test
    // it first.
    default:
      return 0.0;
  }
}

}  // namespace zefa
