#pragma once
// RelativElement: one participant of a two-body reaction (projectile, target,
// ejectile, residue, or a photon when Z = N = 0) with its relativistic state.
// Energies in MeV, kept in extended precision. Callers read and set the fields.

#include "foundation/nucleus.h"

namespace zefa {

class RelativElement : public Celement {
 public:
  // The nucleus with excitation Ex (MeV; a photon: its energy) and kinetic energy
  // per mass e (MeV/u).
  RelativElement(const Celement& nucleus = Celement(), double Ex = 0, double e = 0);
  RelativElement(const RelativElement& other);
  RelativElement& operator=(const RelativElement& other) { Assign(other); return *this; }

  void Assign(const RelativElement& other);
  void Set(const Celement& nucleus, double Ex, double e);
  // Sets the excitation of a nucleus, or the energy of a photon (negative: 0), and
  // recomputes the state.
  void SetKineticEnergy(double x);
  void SetEnergyPerMass(long double e);
  void SetTotalEnergy(long double E);
  double GetExcitation() const { return static_cast<double>(excitation); }
  bool IsPhoton() const { return IsEmpty(); }

  long double restEnergy = 0;     // M: nuclear mass x kAtomicMassUnitMeV + excitation; 0 for a photon
  long double kineticEnergy = 0;  // T
  long double totalEnergy = 0;    // E = M + T
  long double momentum = 0;       // p = beta E (MeV/c)
  long double beta = 0;
  long double gamma = 1;
  long double energyPerMass = 0;  // T / nuclear mass (MeV/u); a photon: T
  long double velocityRatio = 0;  // beta of the centre of mass / own beta there (centre-of-mass copies)
  long double angle = 0;          // degrees
  double spin = 0;                // (Z mod 2 + N mod 2) / 2
  long double excitation = 0;     // Ex

 private:
  void UpdateVelocity();
};

}  // namespace zefa
