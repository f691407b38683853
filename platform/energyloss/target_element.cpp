#include "platform/energyloss/target_element.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "foundation/radiation_length.h"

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
  e.radiationLength = ElementRadiationLength(e.atomicWeight, z, 0);
  return e;
}

}  // namespace

const TargetElement& TargetElementOf(int z) {
  static const std::array<TargetElement, kStoppingElementCount + 1> elements = [] {
    std::array<TargetElement, kStoppingElementCount + 1> all{};
    for (int i = 1; i <= kStoppingElementCount; ++i) all[i] = Resolve(i);
    return all;
  }();
  return elements[std::clamp(z, 1, kStoppingElementCount)];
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
