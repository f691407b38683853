/*
 * Computes the cross section for losing one shell electron by scaling a universal function to the
 * electron's charge and shell. The Born value per unit target charge is corrected for raised
 * binding and relativity, then multiplied by the nuclear and electronic shares of the target.
 */
#include "platform/chargestate/ionization_cross_sections.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "platform/chargestate/electron_shells.h"
#include "platform/chargestate/ionization_function.h"

namespace zefa {

namespace {

// Brandt and Lapicki's g(xi) of the binding correction (K shell).
double BindingCorrectionShape(double xi) {
  const double numerator =
      1 + xi * (9 + xi * (31 + xi * (98 + xi * (12 + xi * (25 + xi * (4.2 + xi * 0.515))))));
  return numerator / std::pow(1 + xi, 9);
}

}  // namespace

double RelativisticIonizationFactor(double beta, double gamma, double w) {
  return 1 + (std::log(gamma * gamma) - beta * beta) / std::max(std::log(2 * beta * beta / w), 1.0);
}

double ShellIonizationCrossSection(double zEff, int n, double zTarget, double energy) {
  const double beta = BetaFromEnergy(energy);
  // Leaves before zEff and the velocity are used as divisors below.
  if (beta <= 0 || zEff <= 0) return 0;
  const double gamma = GammaFromEnergy(energy);
  const double orbitalVelocity = kFineStructure * zEff / n;  // in units of c
  const double velocityRatio = beta / orbitalVelocity;
  const double zeta = 1 + 2 * zTarget / zEff * BindingCorrectionShape(2 * velocityRatio);
  // The fourth power of size carries 1 / zeta^2, and the argument of F carries 1 / zeta, so both
  // see the same raised binding.
  const double size = n / zEff / std::sqrt(zeta);
  const double perUnitCharge = kFourPi * kBohrRadiusCm * kBohrRadiusCm * size * size * size * size *
                               SmoothIonizationFunction(velocityRatio * velocityRatio / zeta);

  const double bindingKeV = DiracShellBindingKeV(zEff, n);
  const double w = bindingKeV / kElectronMassKeV;
  const double relativistic = RelativisticIonizationFactor(beta, gamma, w);

  const double electronKeV = (gamma - 1) * kElectronMassKeV;
  // An electron at twice the binding energy counts half; at or below the binding the clamp gives
  // 0.
  const double freeElectronShare = std::max(0.0, 1 - bindingKeV / electronKeV);
  return perUnitCharge * relativistic * (zTarget * zTarget + zTarget * freeElectronShare);
}

}  // namespace zefa
