#include "platform/energyloss/target_element.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/numeric_helpers.h"

namespace zefa {

namespace {

// Beyond the tabulated elements the mean excitation energy continues the slope of the
// ICRU values between U and Cf (12.7 eV per unit of Z).
double MeanExcitationOf(int z) {
  if (z <= kTabulatedExcitationCount) return kMeanExcitationEnergies[z];
  return kMeanExcitationEnergies[kTabulatedExcitationCount] + 12.7 * (z - kTabulatedExcitationCount);
}

// General density-effect parameters of R.M. Sternheimer and R.F. Peierls, Phys. Rev. B 3
// (1971) 3681, for condensed elements without a tabulated row (m = 3).
SternheimerRow SternheimerPeierls(double meanExcitation, double density, double z, double a) {
  const double plasmaEnergy = 28.816 * std::sqrt(density * z / a);  // eV
  const double c = 2.0 * std::log(meanExcitation / plasmaEnergy) + 1.0;
  double x0;
  double x1;
  if (meanExcitation < 100.0) {
    x1 = 2.0;
    x0 = c < 3.681 ? 0.2 : 0.326 * c - 1.0;
  } else {
    x1 = 3.0;
    x0 = c < 5.215 ? 0.2 : 0.326 * c - 1.5;
  }
  const double m = 3.0;
  const double aFit = (c - 4.606 * x0) / std::pow(x1 - x0, m);
  return {c, x0, x1, aFit, m, 0.0};
}

// Radiation length (mg/cm2) after Y.S. Tsai, Rev. Mod. Phys. 46 (1974) 815, with his
// radiation logarithms for Z = 1..4 and the Coulomb correction of Davies, Bethe and Maximon.
double RadiationLength(int z, double a) {
  static constexpr double kLightRadiationLogs[4][2] = {
      {5.31, 6.144}, {4.79, 5.621}, {4.74, 5.805}, {4.71, 5.924}};
  const double zd = z;
  double lRad;
  double lRadPrime;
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
  const double x0 = 716.408 * a / (zd * zd * (lRad - coulomb) + zd * lRadPrime);  // g/cm2
  return 1000.0 * x0;
}

TargetElement Resolve(int z) {
  TargetElement e{};
  e.z = z;
  e.atomicWeight = kStandardAtomicWeights[z];
  e.density = kElementDensities[z];
  e.meanExcitation = MeanExcitationOf(z);
  const bool tabulated = z <= kTabulatedExcitationCount && kSternheimerParameters[z].m > 0.0;
  e.densityEffect = tabulated ? kSternheimerParameters[z]
                              : SternheimerPeierls(e.meanExcitation, e.density, z, e.atomicWeight);
  e.conductor = e.densityEffect.delta0 > 0.0;
  e.radiationLength = RadiationLength(z, e.atomicWeight);
  return e;
}

}  // namespace

const TargetElement& TargetElementOf(int z) {
  static const std::array<TargetElement, kElementCount + 1> elements = [] {
    std::array<TargetElement, kElementCount + 1> all{};
    for (int i = 1; i <= kElementCount; ++i) all[i] = Resolve(i);
    return all;
  }();
  return elements[std::clamp(z, 1, kElementCount)];
}

double DensityEffect(const TargetElement& element, double betaGamma, double densityRatio) {
  const SternheimerRow& p = element.densityEffect;
  // A density other than the standard one shifts C and both limits (Sternheimer-Peierls).
  const double shift = densityRatio == 1.0 ? 0.0 : 0.5 * std::log10(densityRatio);
  const double c = p.minusC - 2.0 * std::log(10.0) * shift;
  const double x0 = p.x0 - shift;
  const double x1 = p.x1 - shift;
  const double x = std::log10(betaGamma);
  constexpr double kTwoLn10 = 4.605170185988092;
  if (x >= x1) return kTwoLn10 * x - c;
  if (x >= x0) return kTwoLn10 * x - c + p.a * std::pow(x1 - x, p.m);
  return element.conductor ? p.delta0 * std::pow(10.0, 2.0 * (x - x0)) : 0.0;
}

}  // namespace zefa
