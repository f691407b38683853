#pragma once
// ReactionNew: one projectile nucleus on one target nucleus at one beam energy,
// with the compound nucleus of complete fusion. Construction works out the
// energy-independent geometry (Q value, radii, Coulomb barriers, fission
// quantities of the compound); every energy change recomputes the centre-of-mass
// and excitation energies, grazing quantities, the total reaction cross section
// and, unless built for the reaction cross section only, the Bass fusion barrier
// and cross sections and the barriers of the total potential against L.
//
// Units: MeV, beam energy MeV/u, fm, degrees, mb, u, hbar. Callers read the fields.

#include <array>

#include "deexcitation/bass_fusion.h"
#include "foundation/participant.h"

namespace zefa {

class Compound;

class ReactionNew {
 public:
  ReactionNew(const Celement& projectileNucleus, const Celement& targetNucleus, double E, bool reactionOnly);
  // The target is component 0 of the material.
  ReactionNew(const Celement& projectileNucleus, const Compound& material, double E, bool reactionOnly);
  // The beam (gProjectile) at its energy on component i of the production target.
  explicit ReactionNew(int component);

  void SetEnergy(double E);
  void SetCmEnergy(double Ecm);
  void Recompute();
  void ComputeAngularMomenta();

  // Potentials at distance r (fm) and angular momentum L; mode -1 takes the option "Potential".
  double CoulombPotential(double r) const;
  double NuclearPotential(double r, int mode) const;
  double CentrifugalPotential(double r, double L) const;
  double TotalPotential(double r, double L, int mode) const;

  // The barrier of the total potential at L: at Rint without search, else the
  // maximum found walking inwards from 1.3 Rint. Sets barrierValue and
  // barrierPosition; returns the position.
  double FindBarrier(int L, bool search, int mode);
  double EnergyAboveBarrier(int L, bool search);
  double TurningPoint(double E, int L, int mode) const;
  int CriticalAngularMomentum(int mode);
  double MaxAngularMomentumAtRint();
  int DirectAngularMomentum(double E) const;

  // Lmax: the larger of Lmax(grazing) and Lmax(R_int).
  double MaxAngularMomentum() const { return Lgrazing > LmaxRint ? Lgrazing : LmaxRint; }

  double RotationalEnergy(double L) const;
  double ExcitationAtL(double L) const;
  // Through the parabolic barrier at L: 1 when E_CM is above it, else
  // 1 / (1 + exp(2 pi (V_B - E_CM) / hbar omega)); hbar omega from the options.
  double Transmission(int L, bool search);
  double CompoundFormationProbability(int L) const;
  double EnergyAboveBassBarrier(int L) const;
  double SymmetricFissionTKE() const;

  Participant projectile;
  Participant target;
  Participant compound;
  unsigned char singleTarget = 1;
  unsigned char reactionOnly = 0;
  double Q = 0;
  double sumCubeRoots = 0;
  double sumSharpRadii = 0;
  double sumHalfDensityRadii = 0;
  double Rint = 0;
  double scaledCubeRoots = 0;
  double Rint2 = 0;
  double Rbar = 0;
  double Rc = 0;
  double R0 = 0;
  double reducedHalfDensityRadius = 0;
  double reducedSharpRadius = 0;
  double reducedMass = 0;
  double VC = 0;
  double VC_Rc = 0;
  double VC_Rbar = 0;
  double Xf = 0;
  double TKE1 = 0;
  double TKE2 = 0;
  double RintB = 0;
  double Bint = 0;
  double pcnWeight = 0;
  double pcnAtL0 = 1;
  double energy = 0;
  double labEnergy = 0;
  double cmEnergy = 0;
  double excitation = 0;
  double halfClosestApproach = 0;
  double classicalGrazingAngle = 0;
  double eta = 0;
  double waveNumber = 0;
  double etaOverK = 0;
  double quantumGrazingAngle = 0;
  double grazingAngle = 0;
  double Lgrazing2 = 0;  // grazing L at the sum of the sharp radii (Coulomb orbit touching there)
  int Lcritical = 0;
  double Ecritical = 0;
  double Lgrazing = 0;
  double LmaxRint = 0;
  int Ldirect = 0;
  double barrierAtL0 = 0;
  double barrierValue = 0;
  double barrierPositionAtL0 = 0;
  double barrierPosition = 0;
  double sigmaGrazing = 0;
  double sigmaGrazing2 = 0;
  double sigmaReaction = 0;
  double sigmaGeometric = 0;
  double grazingDistance = 0;
  double reducedWavelength = 0;
  double diffractionAngle = 0;
  double bassBarrier = 0;
  double bassFusionRadius = 0;
  std::array<double, 3> bassSigma{};
  double sigmaInteraction = 0;
  double bassBarrierPosition = 0;

 private:
  void InitGeometry();
  double AngularMomentumLimit() const;
};

// Total reaction cross section (mb) of an ion in a material at E MeV/u: the
// atom-fraction-weighted sum over the components.
double ReactionCrossSection(const Celement& ion, const Compound& material, double E);
// The Kox parametrisation alone (S. Kox et al., Phys. Rev. C 35 (1987) 1678), mb.
double KoxReactionCrossSection(const Celement& ion, const Compound& material, double E);

}  // namespace zefa
