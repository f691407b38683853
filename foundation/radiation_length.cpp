/*
 * Computes radiation lengths in two layers: a formula in g/cm2 chosen by method, wrapped by an
 * element function that guards the input and converts to mg/cm2. The material function calls that
 * wrapper for each used component and adds the reciprocals weighted by mass fraction.
 */
#include "foundation/radiation_length.h"

#include <cmath>

#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/numeric_helpers.h"

namespace zefa {

namespace {

constexpr double kRadiationLengthFactor = 716.408;  // g/cm2 per u
constexpr double kNegligible = 1e-20;

// Tsai's radiation logarithms L_rad and L'_rad of the elements below Z = 5.
constexpr double kLightRadiationLogs[4][2] = {
    {5.31, 6.144}, {4.79, 5.621}, {4.74, 5.805}, {4.71, 5.924}};

double FullFormula(double a, int z) {
  const double zd = z;
  double lRad;
  double lRadPrime;
  // The table row is z - 1, so z must be at least 1; ElementRadiationLength ensures that.
  if (z <= 4) {
    lRad = kLightRadiationLogs[z - 1][0];
    lRadPrime = kLightRadiationLogs[z - 1][1];
  } else {
    lRad = std::log(184.15 * std::pow(zd, -1.0 / 3.0));
    lRadPrime = std::log(1194.0 * std::pow(zd, -2.0 / 3.0));
  }
  const double a2 = Square(kFineStructureConstant * zd);
  const double coulomb =
      a2 * (1.0 / (1.0 + a2) + 0.20206 - 0.0369 * a2 + 0.0083 * a2 * a2 - 0.002 * a2 * a2 * a2);
  return kRadiationLengthFactor * a / (zd * zd * (lRad - coulomb) + zd * lRadPrime);
}

double Approximation(double a, int z) {
  const double zd = z;
  // For a = 12.011 and z = 6 this is 8605 / (42 x 4.764), about 43 g/cm2.
  return kRadiationLengthFactor * a / (zd * (zd + 1.0) * std::log(287.0 / std::sqrt(zd)));
}

}  // namespace

double ElementRadiationLength(double a, int z, int method) {
  if (z < 1 || a <= 0.0) return 0.0;
  const double gramsPerCm2 = method == 1 ? Approximation(a, z) : FullFormula(a, z);
  return 1000.0 * gramsPerCm2;
}

double MaterialRadiationLength(const Compound& material, int method) {
  double sum = 0.0;
  for (int i = 0; i < kMaxComponents; ++i) {
    if (!material.IsComponentUsed(i)) continue;
    const double x0 =
        ElementRadiationLength(material.GetComponentMass(i), material.GetComponentZ(i), method);
    // An element with unusable A or Z comes back as 0 and is skipped here, which also avoids
    // dividing by zero.
    if (x0 > kNegligible) sum += material.GetComponentMassFraction(i) / x0;
  }
  return sum > kNegligible ? 1.0 / sum : sum;
}

}  // namespace zefa
