/*
 * Evaluates closed formulas for the energy of a nucleus and the repulsion of two fragments; the
 * deformation energy is the difference of two calls of the full formula.
 */
#include "numerics/liquid_drop.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"

namespace zefa {
namespace {

constexpr double kFiveOverFourPi = 0.39788735772973877;  // 5 / (4 pi)
constexpr double kVolume = 15.4941;
constexpr double kSurface = 17.9439;
constexpr double kAsymmetry = 1.7826;
constexpr double kCoulomb = 0.7053;
constexpr double kCoulombExchange = 1.1529;
constexpr double kScissionRadius = 1.16;
// Rounded thirds of the scission radius formula.
constexpr double kOneThird = 0.3333333;
constexpr double kTwoThirds = 0.6666667;

}  // namespace

double LiquidDropEnergy(double z, double n, double beta) {
  // With z at least 1 and n at least 0, a is at least 1, so the logarithm and the divisions are
  // defined.
  z = std::max(z, 1.0);
  n = std::max(n, 0.0);
  const double a = z + n;
  const double i = (n - z) / a;
  // alpha = sqrt(5 / (4 pi)) beta
  const double alpha2 = kFiveOverFourPi * beta * beta;
  const double lnA = std::log(a);
  return -(1.0 - kAsymmetry * i * i) *
             (kVolume * a - (1.0 + 0.4 * alpha2) * kSurface * std::exp(lnA * 2.0 / 3.0)) +
         z * z * ((1.0 - 0.2 * alpha2) * kCoulomb / std::exp(lnA / 3.0) - kCoulombExchange / a);
}

// The volume and Coulomb exchange terms do not depend on beta and cancel, which leaves the surface
// and direct Coulomb changes.
double LiquidDropDeformationEnergy(double z, double n, double beta) {
  return LiquidDropEnergy(z, n, beta) - LiquidDropEnergy(z, n, 0.0);
}

double ScissionCoulombEnergy(double z1, double n1, double beta1, double z2, double n2, double beta2,
                             double d) {
  z1 = std::max(z1, 1.0);
  z2 = std::max(z2, 1.0);
  const double a1 = z1 + std::max(n1, 0.0);
  const double a2 = z2 + std::max(n2, 0.0);
  // Each radius is stretched by 1 + 2/3 beta, so unlike in LiquidDropEnergy the sign of beta
  // matters.
  const double r = kScissionRadius * ((1.0 + kTwoThirds * beta1) * std::exp(std::log(a1) * kOneThird) +
                                      (1.0 + kTwoThirds * beta2) * std::exp(std::log(a2) * kOneThird)) +
                   d;
  return kCoulombE2 * z1 * z2 / r;
}

// A parabola with its top of about 0.54 near z = 47; it turns negative above about z = 105.
double ScissionDeformation(double z) { return 0.177963 + 0.0153241 * z - 0.000162037 * z * z; }

}  // namespace zefa
