#pragma once
// C_fusion_compound: the compound nucleus that complete fusion of the beam with
// the target material's fusion component (for a natural element its most
// abundant isotope, foundation/natural_abundance.h) forms, with the reaction's Q value,
// centre-of-mass and excitation energies and its Bass barrier and cross section.
// gFusionCompound stands for the current beam on the production target; code that
// changes beam or target calls Reset.

#include "foundation/nucleus.h"

namespace zefa {

class Compound;
class Cproj;

class C_fusion_compound : public Celement {
 public:
  C_fusion_compound(const Cproj& beam, Compound& material);
  C_fusion_compound(const C_fusion_compound& other);
  C_fusion_compound& operator=(const C_fusion_compound& other);

  void Reset(const Cproj& beam, Compound& material);
  // Beam energy in MeV/u.
  void SetBeamEnergy(double E);
  void ComputeQ();

  double GetQ() const { return Q; }
  double GetCmEnergy() const { return cmEnergy; }
  double GetExcitation() const { return excitation; }
  double GetProjectileMass() const { return beam.GetNuclearMass(); }
  const Celement& GetBeam() const { return beam; }
  const Celement& GetTarget() const { return target; }

  double bassBarrier = 0;          // MeV
  double bassFusionRadius = 0;     // fm
  double bassBarrierPosition = 0;  // fm
  double fusionCrossSection = 0;   // mb, of the shape of the option "BarrierShape"

 private:
  void SetNuclei(const Celement& beamNucleus, Compound& material);

  Celement beam;
  Celement target;
  double Q = 0;
  double cmEnergy = 0;
  double excitation = 0;
};

// Created with the program's global objects from gProjectile and the production target.
inline C_fusion_compound* gFusionCompound = nullptr;

}  // namespace zefa
