/*
 * Keeps a participant's energies, momentum, beta and gamma consistent with each other. The
 * excitation is part of the rest energy, so SetKineticEnergy settles that first and then passes
 * through SetEnergyPerMass, which derives the rest of the state. SetTotalEnergy works backwards,
 * from the total energy to the energy per mass.
 */
#include "reactions/relativistic_participant.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"

namespace zefa {

RelativElement::RelativElement(const Celement& nucleus, double Ex, double e) { Set(nucleus, Ex, e); }

RelativElement::RelativElement(const RelativElement& other) : Celement(other) { Assign(other); }

void RelativElement::Set(const Celement& nucleus, double Ex, double e) {
  Celement::Assign(nucleus);
  excitation = 0;
  // Must be stored before SetKineticEnergy, which rebuilds the state of a nucleus from it.
  energyPerMass = e;
  spin = (GetZ() % 2 + GetN() % 2) / 2.0;
  SetKineticEnergy(Ex);
}

void RelativElement::Assign(const RelativElement& other) {
  if (&other == this) return;
  Celement::Assign(other);
  energyPerMass = other.energyPerMass;
  spin = other.spin;
  SetKineticEnergy(other.GetExcitation());
}

void RelativElement::SetKineticEnergy(double x) {
  x = std::max(x, 0.0);
  if (IsPhoton()) {
    restEnergy = 0;
    energyPerMass = x;
  } else {
    excitation = x;
    restEnergy = static_cast<long double>(GetNuclearMass()) * kAtomicMassUnitMeV + x;
  }
  SetEnergyPerMass(energyPerMass);
}

// Needs restEnergy, kineticEnergy and totalEnergy up to date. M = 3 and E = 5 give beta 0.8 and p
// = 4; a photon with M = 0 gets beta 1 and p = E.
void RelativElement::UpdateVelocity() {
  beta = kineticEnergy > 0 && totalEnergy > 0
             ? std::sqrt(1.0L - restEnergy * restEnergy / (totalEnergy * totalEnergy))
             : 0.0L;
  momentum = beta * totalEnergy;
}

void RelativElement::SetEnergyPerMass(long double e) {
  energyPerMass = std::max(e, 0.0L);
  kineticEnergy = IsPhoton() ? energyPerMass : static_cast<long double>(GetNuclearMass()) * energyPerMass;
  totalEnergy = restEnergy + kineticEnergy;
  UpdateVelocity();
  // A photon's zero rest energy cannot be a divisor.
  gamma = IsPhoton() ? 1.0L : 1.0L + kineticEnergy / restEnergy;
}

void RelativElement::SetTotalEnergy(long double E) {
  totalEnergy = std::max(E, 0.0L);
  kineticEnergy = totalEnergy - restEnergy;
  UpdateVelocity();
  const double nuclearMass = GetNuclearMass();
  if (restEnergy > 0 && nuclearMass > 0) {
    gamma = 1.0L + kineticEnergy / restEnergy;
    energyPerMass = kineticEnergy / nuclearMass;
  } else {
    energyPerMass = kineticEnergy;
  }
}

}  // namespace zefa
