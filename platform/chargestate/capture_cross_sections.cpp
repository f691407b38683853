/*
 * Evaluates closed-form capture cross sections as functions without shared state. The eikonal form
 * covers bound target electrons and works in long double; the other two cover free electrons and
 * depend on binding and kinetic energy alone.
 */
#include "platform/chargestate/capture_cross_sections.h"

#include <cmath>

#include "foundation/constants.h"

namespace zefa {

// Z1 / n and Zp / m must stay below 1 / alpha, about 137, or the square roots below give NaN.
// Energy must be positive and Z2 nonzero, because the terms divide by v and by sinh(pi c / v).
double EikonalCaptureCrossSection(double Z1, double Zp, double Z2, int n, int m, double energy) {
  using Real = long double;
  const Real alpha = kFineStructurePrecise;
  const Real alpha137 = kFineStructureOld;
  const Real pi = kPiShort;
  const Real a = Z1 / n, b = Zp / m, c = Z2 / n;
  const Real e = energy, M = kAtomicMassUnitMeV;

  // Total energies of the bound electrons in atomic units.
  const Real et = std::sqrt(1 - alpha * alpha * a * a) / (alpha * alpha);
  const Real ep = std::sqrt(1 - alpha * alpha * b * b) / (alpha * alpha);

  const Real beta = std::sqrt(e * e + 2 * M * e) / (e + M);
  const Real v = beta / alpha;
  const Real gamma = 1 / std::sqrt(1 - beta * beta);
  const Real s = std::sqrt((gamma - 1) / (gamma + 1));
  const Real s2 = s * s;
  // At low energy this is a small difference of two numbers near 1 / alpha^2 = 18779, so rounding
  // matters here.
  const Real q = (ep / gamma - et) / v;

  const Real x1 = gamma * c / ((gamma + 1) * a);
  const Real x2 = b + a;
  const Real x3 = 1 - s2 / 2;
  const Real x4 = c / v;
  const Real x5 = x4 * x4;
  const Real x6 = q * x4 / a;

  const Real t1 = 5 * pi * alpha137 * s *
                  (x2 * x3 / 18 - a * x4 * x3 * 0.03978873577297388L - b * x1 / 18 + b * x1 * x1 / 28 -
                   (x2 - s2 * b) * x1 / 28);
  const Real t2 = -s2 + 0.3125L * s2 * s2 + 0.625L * s2 * x1 + 0.25L * s2 * x5 + 5.0L / 48 * s2 * s2 * x5;
  const Real t3 = 1 + 1.25L * x6 + 5.0L / 12 * x6 * x6 + x5 / 6;
  const Real p = std::pow(a * b / (q * q + a * a), 5);
  const Real f = 128 * p * (gamma + 1) / (5 * v * v * gamma * gamma) * (pi * x4) / std::sinh(pi * x4);
  const Real a0 = kBohrRadiusCm;
  return static_cast<double>(static_cast<Real>(kPi) * a0 * a0 * f * std::exp(-2 * x4 * std::atan(-q / a)) *
                             (t1 + t2 + t3));
}

// For equal energies eta = 1 and g = 1/2, which gives 9.165e-21 * 0.25 * exp(-pi) / 0.998 =
// 9.9e-23 cm^2.
double StobbeKShellCapture(double bindingKeV, double electronKeV) {
  if (bindingKeV <= 0 || electronKeV <= 0) return 0;
  const double eta2 = bindingKeV / electronKeV;
  const double eta = std::sqrt(eta2);
  const double g = eta2 / (1 + eta2);
  return 9.165e-21 * eta2 * g * g * std::exp(-4 * eta * std::atan(1 / eta)) / (1 - std::exp(-kTwoPi * eta));
}

// For n = 2 and equal energies the factors 2 and 1/2 cancel, leaving 2.105e-22 cm^2.
double KramersShellCapture(double bindingKeV, double electronKeV, int n) {
  if (bindingKeV <= 0 || electronKeV <= 0) return 0;
  constexpr double kKramersConstant = 2.105e-22;  // (32 pi / (3 sqrt 3)) alpha^3 a0^2, cm^2
  return kKramersConstant * n * bindingKeV * bindingKeV / (electronKeV * (electronKeV + bindingKeV));
}

}  // namespace zefa
