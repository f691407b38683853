/*
 * Estimates the total excitation of a fission-fragment pair from the mass balance and splits a
 * given total between the two fragments. Both steps rest on the fragments' level-density
 * parameters.
 */
#include "deexcitation/fission_fragment_excitation.h"

#include <algorithm>

#include "deexcitation/level_density.h"
#include "foundation/constants.h"
#include "foundation/nucleus.h"
#include "numerics/liquid_drop.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

double ScissionDeformationEnergy(const Celement& nucleus, double fixedBeta) {
  const double beta = gOptions->FisBetaFit == 1 ? ScissionDeformation(nucleus.GetZ()) : fixedBeta;
  return LiquidDropDeformationEnergy(nucleus.GetZ(), nucleus.GetN(), beta);
}

}  // namespace

double MassDifferenceTotalExcitation(const Celement& parent, double parentExcitation, const Celement& first,
                                     const Celement& second) {
  const double Q = (parent.GetNuclearMass() - first.GetNuclearMass() - second.GetNuclearMass()) * kAtomicMassUnitMeV;
  const double fQ = gOptions->FisF * Q;
  // fQ stands where the temperature does in E = a T^2: fQ = 0.8 with a1 + a2 = 24 adds 15.36 MeV.
  return fQ * fQ * (LevelDensityParameter(first, 0, false, true) + LevelDensityParameter(second, 0, false, true)) +
         parentExcitation;
}

void FissionFragmentExcitation(const Celement& first, const Celement& second, double E, double& E1, double& E2) {
  if (E <= 0) {
    E1 = E2 = 0;
    return;
  }
  // A split by mass gives the energies at which a1 and a2 are evaluated; it stands as the result
  // if both are not positive.
  E1 = E * first.GetA() / (first.GetA() + second.GetA());
  E2 = E - E1;
  const double a1 = LevelDensityParameter(first, E1, false, true);
  const double a2 = LevelDensityParameter(second, E2, false, true);
  if (a1 <= 0 || a2 <= 0) {
    if (a1 <= 0 && a2 > 0) {
      E1 = 0;
      E2 = E;
    } else if (a2 <= 0 && a1 > 0) {
      E1 = E;
      E2 = 0;
    }
    return;
  }
  const double r = a1 / a2;
  // Solves (E1 - P1) / a1 = (E2 - P2) / a2 with E1 + E2 = E. For E = 30, a1 = 16, a2 = 8, P1 = 1,
  // P2 = 2: E2 = (30 - 1 + 4) / 3 = 11 and E1 = 19. The clamp keeps both from going negative.
  E2 = std::clamp((E - PairingEnergy(first, false) + r * PairingEnergy(second, false)) / (1 + r), 0.0, E);
  E1 = E - E2;
  if (gOptions->FisTXEmethod != 0) return;
  const bool firstLower = first.GetZ() <= second.GetZ();
  // Added on top of the split, so E1 + E2 no longer equals E.
  E1 += ScissionDeformationEnergy(first, firstLower ? gOptions->FisBeta1 : gOptions->FisBeta2);
  E2 += ScissionDeformationEnergy(second, firstLower ? gOptions->FisBeta2 : gOptions->FisBeta1);
}

}  // namespace zefa
