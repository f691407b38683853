#pragma once
// ReactionCinematique: relativistic kinematics of a two-body reaction
// A + B -> C + D (or of a decay in flight A -> C + D without target): Q value,
// centre-of-mass motion, the products' energies in the centre of mass and, for a
// centre-of-mass angle of the ejectile, both products' laboratory angles and
// energies. Angles in degrees, energies in MeV, energies per mass in MeV/u.

#include <memory>

#include "reactions/relativistic_participant.h"

namespace zefa {

class Compound;

class ReactionCinematique {
 public:
  // The projectile with energy per mass E, the others at rest; E >= 0 sets the energy.
  ReactionCinematique(double E, const Celement& projectileNucleus, double projectileEx,
                      const Celement& targetNucleus, double targetEx, const Celement& ejectileNucleus,
                      double ejectileEx, const Celement& residueNucleus, double residueEx, bool noTarget);
  // The target is component 0 of the material, which is kept as a copy.
  ReactionCinematique(double E, const Celement& projectileNucleus, double projectileEx, const Compound& material,
                      double targetEx, const Celement& ejectileNucleus, double ejectileEx,
                      const Celement& residueNucleus, double residueEx, bool noTarget);
  ReactionCinematique(const ReactionCinematique& other);
  ReactionCinematique& operator=(const ReactionCinematique& other);
  ~ReactionCinematique();

  // Q = initial rest energy - Mc - Md. With absorb, a negative Q is taken from the
  // products' excitations (the residue's first) and becomes 0.
  double ComputeQ(bool absorb);
  // E: kinetic energy per mass of the projectile (MeV/u); puts the products at
  // centre-of-mass angle 0.
  void SetEnergy(double E);
  // Centre-of-mass angle of the ejectile.
  void SetCmAngle(double theta);
  // The most probable nucleus left after the product (0 ejectile, 1 residue)
  // evaporates particles (one evaporation run at its excitation, with fixed
  // settings restored afterwards); a product without excitation is itself,
  // with survival 1 and no evaporated nucleons.
  const Celement& EvaporateProduct(int which);

  double GetQ() const { return Q; }
  double GetEta() const { return eta; }
  double InitialRestEnergy() const;
  double InitialA() const;
  double InitialZ() const;
  double InitialN() const;
  // Initial rest energy less the rest energy (nuclear mass) of the nucleus
  // with the initial Z and N, MeV; -777 when that nucleus has no chart state.
  double FusionEnergy() const;

  RelativElement projectile;
  RelativElement target;
  RelativElement ejectile;
  RelativElement residue;
  RelativElement ejectileCm;
  RelativElement residueCm;
  std::unique_ptr<Compound> material;
  unsigned char noTarget = 0;
  double availableEnergy = 0;
  std::unique_ptr<Celement> ejectileFinal;
  std::unique_ptr<Celement> residueFinal;
  double ejectileSurvival = 0;
  double residueSurvival = 0;
  double ejectileEvaporated = 0;
  double residueEvaporated = 0;
  double eta = 0;
  long double betaCm = 0;
  long double gammaCm = 1;
  long double totalLabEnergy = 0;
  double invariantMass = 0;
  double Q = 0;
};

// Folds an angle (degrees, changed in place) into 0..180: a negative angle turns
// positive and the sign -1 is returned (else +1), full turns are removed, and an
// angle above 180 becomes 360 minus it.
int NormalizeAngle(double& angle);

}  // namespace zefa
