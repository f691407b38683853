#pragma once
// The fusion-residue calculator: the beam on a target of negligible thickness
// at a beam energy given in any of six forms, with the reaction's Q value, Bass
// barrier and radius, the fusion cross section and the residue's energy and
// charge state. The beam, the target material and gFusionCompound are left as
// they were.

#include <array>
#include <string>

#include "reactions/fusion_energy_kinds.h"

namespace zefa {

// The six forms, in the order of the calculator's rows.
enum FusionResidueForm : int {
  kResidueFormBeamPerNucleon = 0,  // MeV/u
  kResidueFormBeamEnergy = 1,      // MeV
  kResidueFormCmEnergy = 2,        // MeV
  kResidueFormExcitation = 3,      // MeV
  kResidueFormRecoil = 4,          // MeV, of the compound
  kResidueFormResidueEnergy = 5,   // MeV/u, of the residue
};
inline constexpr int kFusionResidueFormCount = 6;

// The masses and Q value of the fusion compound, and the compound's velocity
// over the beam's that carries the residue on.
struct FusionCalculatorMasses : FusionMasses {
  double residueVelocityRatio = 1;
};

// The beam energy per nucleon (MeV/u) that a value of the form gives.
double FusionBeamEnergyFromForm(int form, double value, const FusionCalculatorMasses& masses);

// The masses of gFusionCompound and gProjectile with the target's nuclear mass
// and the velocity ratio, as the fusion target table takes them.
FusionCalculatorMasses FusionResidueMasses();

// "beam(E MeV/u) + target -> compound *  -> fragment" for gProjectile,
// gTargetBlock's material, gFusionCompound and gSettingNucleus.
std::string FusionReactionLine(double energy);

struct FusionResidueResult {
  std::string reaction;
  bool computed = false;  // the beam energy was above 0
  std::array<double, kFusionResidueFormCount> forms{};
  double Q = 0;            // MeV
  double barrier = 0;      // MeV
  double radius = 0;       // fm
  double crossSection = 0;  // mb
  double charge = 0;       // mean charge state of the residue
};

// The entrance row of gFusionTargetTable for the beam at `energy` (MeV/u) on a
// 0.01 mg/cm2 untilted target; nothing is computed for an energy not above 0.
FusionResidueResult ComputeFusionResidue(double energy);

}  // namespace zefa
