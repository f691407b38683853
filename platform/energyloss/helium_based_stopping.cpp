#include "platform/energyloss/helium_based_stopping.h"

#include <algorithm>
#include <cmath>

#include "platform/energyloss/bethe_stopping.h"
#include "platform/energyloss/element_tables.h"
#include "platform/energyloss/ion_stopping.h"
#include "platform/energyloss/ion_velocity.h"
#include "platform/energyloss/low_energy_stopping.h"
#include "platform/energyloss/stopping_blend.h"
#include "platform/energyloss/target_element.h"

namespace zefa {

namespace {

constexpr double kValidFrom = 2.5;        // MeV/u
constexpr double kValidTo = 500.0;        // MeV/u
constexpr double kZieglerBelow = 1.0;     // fully ZBL at and below (MeV/u)
constexpr double kBetheAbove = 1000.0;    // fully dedx at and above (MeV/u)
// Helium stopping: Ziegler's fit up to 10 MeV/u, Bethe theory from 40 MeV/u.
constexpr double kHeliumFitUpTo = 10.0;
constexpr double kHeliumBetheFrom = 40.0;
constexpr int kMaxIonZ = 200;

// Helium electronic stopping, MeV per mg/cm2 of target element of mass mTarget.
double HeliumStopping(int zTarget, double mTarget, double energy, double meanExcitation) {
  const double w = BlendWeight(energy, kHeliumFitUpTo, kHeliumBetheFrom);
  double s = 0.0;
  if (w < 1.0) s = HeliumStoppingFit(zTarget, energy) * AtomicToMassStopping(mTarget);
  if (w > 0.0) {
    const double bethe = BetheStopping(2.0, 2, kHeliumMass, TargetElementOf(zTarget), mTarget,
                                       VelocityFromEnergy(energy), {false, meanExcitation, 1.0});
    s = BlendValues(s, bethe, w);
  }
  return s;
}

// Coefficients of the heavy-ion effective charge, gamma = 1 - x1 exp(-x2 E^x3 Zp^-x4) with
// x1 = d + b exp(-c Zp): Hubert, Bimbot and Gauvin (1990), source file
// hubert_bimbot_gauvin1990_effective_charge.txt. Beryllium and carbon targets have their own sets.
struct ChargeFit {
  double d, b, c, x2, x3, x4;
};

ChargeFit ChargeFitOf(int zTarget) {
  if (zTarget == 4) return {2.045, 2.000, 0.04369, 7.000, 0.2643, 0.4171};
  if (zTarget == 6) return {2.584, 1.910, 0.03958, 6.933, 0.2433, 0.3969};
  const double lnZt = std::log(static_cast<double>(zTarget));
  return {1.164 + 0.2319 * std::exp(-0.004302 * zTarget), 1.658, 0.0517,
          8.144 + 0.09876 * lnZt, 0.314 + 0.01072 * lnZt, 0.5218 + 0.02521 * lnZt};
}

// The helium-scaled stopping inside its range of validity.
double HeliumScaledStopping(int zIon, double mIon, int zTarget, double mTarget, double energy,
                            double meanExcitation) {
  const double heliumFraction = ZieglerEffectiveChargeFraction(2, energy, zTarget);
  const double ratio = HeavyIonEffectiveCharge(zIon, zTarget, energy) / (2.0 * heliumFraction);
  return HeliumStopping(zTarget, mTarget, energy, meanExcitation) * ratio * ratio +
         NuclearStopping(zIon, mIon, zTarget, mTarget, energy);
}

double ZieglerMethodStopping(int zIon, double mIon, int zTarget, double mTarget, double energy,
                             bool gas) {
  return ZieglerStopping(zIon, energy, zTarget, gas) * AtomicToMassStopping(mTarget) +
         NuclearStopping(zIon, mIon, zTarget, mTarget, energy);
}

double BetheMethodStopping(int zIon, double mIon, int zTarget, double mTarget, double energy,
                           bool gas, double meanExcitation) {
  return dedx(zIon, zTarget, mIon, mTarget, nullptr, meanExcitation, 1.0, energy, gas, 1);
}

// Mass number on the line of beta stability, A = Z (1.98 + 0.0155 A^(2/3)) (Green's formula).
int StabilityLineMass(int z) {
  double a = 2.5 * z;
  for (int i = 0; i < 30; ++i) a = z * (1.98 + 0.0155 * std::pow(a, 2.0 / 3.0));
  return static_cast<int>(std::lround(a));
}

}  // namespace

double HeavyIonEffectiveCharge(int zIon, int zTarget, double energy) {
  const ChargeFit fit = ChargeFitOf(zTarget);
  const double x1 = fit.d + fit.b * std::exp(-fit.c * zIon);
  const double fraction =
      1.0 - x1 * std::exp(-fit.x2 * std::pow(energy, fit.x3) * std::pow(static_cast<double>(zIon), -fit.x4));
  return zIon * std::clamp(fraction, 0.0, 1.0);
}

double HubertStopping(int zIon, double mIon, int zTarget, double mTarget, double energy, bool gas,
                      double meanExcitation) {
  if (!(energy > 0.0) || zIon < 1 || zTarget < 1 || !(mIon > 0.0) || !(mTarget > 0.0)) return 0.0;
  if (energy < kValidFrom) {
    const double ziegler = ZieglerMethodStopping(zIon, mIon, zTarget, mTarget, energy, gas);
    if (energy <= kZieglerBelow) return ziegler;
    const double ratio =
        HeliumScaledStopping(zIon, mIon, zTarget, mTarget, kValidFrom, meanExcitation) /
        ZieglerMethodStopping(zIon, mIon, zTarget, mTarget, kValidFrom, gas);
    return ziegler * std::pow(ratio, BlendWeight(energy, kZieglerBelow, kValidFrom));
  }
  if (energy > kValidTo) {
    const double bethe =
        BetheMethodStopping(zIon, mIon, zTarget, mTarget, energy, gas, meanExcitation);
    if (energy >= kBetheAbove) return bethe;
    const double ratio =
        HeliumScaledStopping(zIon, mIon, zTarget, mTarget, kValidTo, meanExcitation) /
        BetheMethodStopping(zIon, mIon, zTarget, mTarget, kValidTo, gas, meanExcitation);
    return bethe * std::pow(ratio, 1.0 - BlendWeight(energy, kValidTo, kBetheAbove));
  }
  return HeliumScaledStopping(zIon, mIon, zTarget, mTarget, energy, meanExcitation);
}

int GetRangeBinMass(int z) {
  if (z < 1 || z > kMaxIonZ) return 0;
  if (z <= kStoppingElementCount) return static_cast<int>(std::lround(kStandardAtomicWeights[z]));
  return StabilityLineMass(z);
}

double GetRangeBinR(int zIon, int zTarget) {
  const int z = std::clamp(zIon, 1, kMaxIonZ);
  const int zt = std::clamp(zTarget, 1, kStoppingElementCount);
  const double mass = GetRangeBinMass(z);
  const double mTarget = kStandardAtomicWeights[zt];
  auto inverse = [&](double e) { return mass / HubertStopping(z, mass, zt, mTarget, e, false); };
  // Below the lowest point the stopping grows as the velocity: range = 2 E / S there.
  constexpr double kLowest = 1e-4;  // MeV/u
  constexpr int kIntervals = 120;   // even, Simpson's rule in ln E
  const double h = std::log(kValidFrom / kLowest) / kIntervals;
  double sum = 0.0;
  for (int i = 0; i <= kIntervals; ++i) {
    const double e = kLowest * std::exp(i * h);
    const double weight = (i == 0 || i == kIntervals) ? 1.0 : (i % 2 ? 4.0 : 2.0);
    sum += weight * inverse(e) * e;
  }
  return 2.0 * kLowest * inverse(kLowest) + sum * h / 3.0;
}

}  // namespace zefa
