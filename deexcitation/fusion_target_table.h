#pragma once
// The fusion quantities across the production target: one row each for a
// reaction at the entrance (row 0), at half the thickness (1) and at the exit
// (2) of gTargetBlock's material, and their averages over the target.

#include <array>

namespace zefa {

// Eleven columns in this order; FusionTargetAverage picks them by index.
struct FusionTargetPoint {
  double BeamEnergy = 0;            // MeV/u at the point, floored at 0.0001 by the reaction model
  double CmEnergy = 0;              // MeV
  double ExcitationEnergy = 0;      // MeV of the compound nucleus; -777 without a Q value
  double CaptureCS = 0;             // mb, Bass capture cross section
  double FusionCS = 0;              // mb, CaptureCS x FormationProbability
  double ResidueEnergy = 0;         // MeV/u of the setting fragment behind target and stripper
  double ResidueCharge = 0;         // mean charge state of that fragment
  double BreakupCS = 0;             // mb, break-up in the first de-excitation step
  double FirstChanceFissionCS = 0;  // mb, first-chance fission in that step
  double EvaporationCS = 0;         // mb, evaporation in that step
  double FormationProbability = 0;  // compound formation at L = 0 (1 with the option "P_CN" off)
};

inline std::array<FusionTargetPoint, 3> gFusionTargetTable{};

// Refills the beam, reaction and residue columns (0 to 6 and 10) of the three
// rows for gProjectile on the fusion component of gTargetBlock's material;
// the residue is gSettingNucleus behind the rest of the target and
// gStripperBlock, its charge taken in the stripper (in the target when the
// stripper is empty). The de-excitation columns (7 to 9) keep their values.
void FillFusionTargetTable();

// Selector 0, 1, 2: FusionCS, FirstChanceFissionCS or BreakupCS averaged over
// the excitation-energy range of the target (mb); 10, 11, 12: the mean
// excitation energy (MeV) weighted by that column. 0 when the column sums to
// 0 or less; across less than 0.02 MeV of excitation energy the largest value
// (below 10) or the middle excitation energy (10 and more). -1 for another selector.
double FusionTargetAverage(int selector);

}  // namespace zefa
