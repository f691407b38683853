#pragma once
// The electromagnetic fission of the beam in the middle of the production
// target as the Coulomb-fission model takes it: the cross section per MeV of
// excitation on the model's grid, its integral and its mean excitation. The
// model and the plot dialogs that show its values share this one integration.

#include "numerics/distribution.h"

namespace zefa {

// Upper end (MeV) of the excitation the model integrates over.
inline constexpr double kCoulombFissionExcitationTop = 70.0;

struct CoulombFissionExcitation {
  // mb/MeV over [Bf, max(Bf + 2, Emax)] MeV of excitation, Bf the beam's barrier.
  distribution perMeV{2, 50, 12};
  double crossSection = 0;    // mb, Simpson's rule over perMeV
  double meanExcitation = 0;  // MeV
};

// Every value 0 without a beam or a target block; parentWindow: the
// de-excitation runs show their progress and poll Escape.
CoulombFissionExcitation MidTargetCoulombFission(bool parentWindow, double Emax = kCoulombFissionExcitationTop);

}  // namespace zefa
