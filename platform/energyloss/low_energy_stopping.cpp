#include "platform/energyloss/low_energy_stopping.h"

#include <algorithm>
#include <cmath>

#include "foundation/constants.h"
#include "foundation/numeric_helpers.h"
#include "platform/energyloss/bethe_stopping.h"
#include "platform/energyloss/element_tables.h"
#include "platform/energyloss/ion_velocity.h"
#include "platform/energyloss/stopping_blend.h"
#include "platform/energyloss/target_element.h"

namespace zefa {

namespace {

constexpr double kHeliumMass = 4.002602;  // u
constexpr double kProtonMass = 1.007276;  // u
// The proton fits hold up to kProtonFitUpTo; above kProtonBetheFrom Bethe theory takes over.
constexpr double kProtonFitUpTo = 3.0;      // MeV/u
constexpr double kProtonBetheFrom = 10.0;   // MeV/u

// Fits end at uranium; heavier targets scale the uranium value with Z_t.
int FitTarget(int zTarget) { return std::min(zTarget, kFitElementCount); }
double FitScale(int zTarget) {
  return zTarget > kFitElementCount ? static_cast<double>(zTarget) / kFitElementCount : 1.0;
}

// ZBL proton fit at energy e (keV/u), from 25 keV/u up.
double ProtonFit(const double* a, double e) {
  const double low = a[0] * std::pow(e, a[1]) + a[2] * std::pow(e, a[3]);
  const double high = a[4] / std::pow(e, a[5]) * std::log(a[6] / e + a[7] * e);
  return low * high / (low + high);
}

// Below 25 keV/u the stopping follows a power of the velocity (ZBL 1985).
double ProtonLowVelocityExponent(int zTarget) {
  if (zTarget == 6 || zTarget == 14 || zTarget == 32) return 0.375;
  return zTarget <= 6 ? 0.25 : 0.45;
}

// Ziegler (1977) helium fit at helium kinetic energy t (keV).
double HeliumFit(const double* a, double t) {
  if (t < 1.0) return HeliumFit(a, 1.0) * std::sqrt(t);
  const double e = t / 1000.0;  // MeV
  if (e >= 10.0) {
    const double x = std::log(1.0 / e);
    return std::exp(a[5] + x * (a[6] + x * (a[7] + x * a[8])));
  }
  const double low = a[0] * std::pow(t, a[1]);
  const double high = a[2] / e * std::log(1.0 + a[3] / e + a[4] * e);
  return low * high / (low + high);
}

// Squared ratio of the helium effective charge to 2 (ZBL 1985), E in keV/u.
double HeliumChargeFractionSquared(int zTarget, double e) {
  static constexpr double kA[6] = {0.2865, 0.1266, -0.001429, 0.02402, -0.01135, 0.001475};
  const double b = std::log(std::max(e, 1.0));
  double sum = 0.0;
  for (int i = 5; i >= 0; --i) sum = sum * b + kA[i];
  const double fraction2 = 1.0 - std::exp(-std::min(30.0, sum));
  const double targetTerm = 1.0 + (0.007 + 0.00005 * zTarget) * std::exp(-Square(7.6 - b));
  return std::min(1.0, fraction2 * targetTerm * targetTerm);
}

// Brandt-Kitagawa effective charge fraction in the form of ZBL 1985.
double HeavyIonChargeFraction(int zIon, double energy, int zTarget) {
  const double fermi = kElectronGas[FitTarget(zTarget)].fermiVelocity;
  const double v1 = VelocityFromEnergy(energy).beta / kFineStructureConstant;  // Bohr velocities
  double relative;
  if (v1 >= fermi) {
    relative = v1 * (1.0 + fermi * fermi / (5.0 * v1 * v1));
  } else {
    const double r2 = Square(v1 / fermi);
    relative = 0.75 * fermi * (1.0 + 2.0 / 3.0 * r2 - r2 * r2 / 15.0);
  }
  const double z13 = std::cbrt(static_cast<double>(zIon));
  const double y = std::max(0.13, std::max(relative, 1.0) / (z13 * z13));
  const double y3 = std::pow(y, 0.3);
  const double q = std::clamp(
      1.0 - std::exp(0.803 * y3 - 1.3167 * y3 * y3 - 0.38157 * y - 0.008983 * y * y), 0.0, 1.0);
  const double lambdaFactor = kElectronGas[std::min(zIon, kFitElementCount)].screeningLengthFactor;
  const double lambda =
      2.0 * std::pow(1.0 - q, 2.0 / 3.0) / (z13 * (1.0 - (1.0 - q) / 7.0)) * lambdaFactor;
  const double zeta =
      q + (1.0 - q) / (2.0 * fermi * fermi) * std::log1p(Square(4.0 * lambda * fermi / 1.919));
  return std::min(zeta, 1.0);
}

}  // namespace

double ProtonStopping(int zTarget, double energy) {
  const double fit = ProtonFitStopping(zTarget, energy);
  const double w = BlendWeight(energy, kProtonFitUpTo, kProtonBetheFrom);
  if (w <= 0.0) return fit;
  const TargetElement& target = TargetElementOf(zTarget);
  const double bethe = BetheStopping(1.0, kProtonMass, target, target.atomicWeight,
                                     VelocityFromEnergy(energy), {false, 0.0, 1.0}) /
                       AtomicToMassStopping(target.atomicWeight);
  return BlendValues(fit, bethe, w);
}

double ProtonFitStopping(int zTarget, double energy) {
  const int z = FitTarget(zTarget);
  const double* a = kProtonStoppingCoefficients[z];
  const double e = energy * 1000.0;  // keV/u
  const double s = e >= 25.0
                       ? ProtonFit(a, e)
                       : ProtonFit(a, 25.0) * std::pow(e / 25.0, ProtonLowVelocityExponent(z));
  return s * FitScale(zTarget);
}

double ZieglerEffectiveChargeFraction(int zIon, double energy, int zTarget) {
  if (zIon == 2) return std::sqrt(HeliumChargeFractionSquared(zTarget, energy * 1000.0));
  return HeavyIonChargeFraction(zIon, energy, zTarget);
}

double ZieglerStopping(int zIon, double energy, int zTarget, [[maybe_unused]] bool gas) {
  if (!(energy > 0.0) || zIon < 1 || zTarget < 1) return 0.0;
  const double proton = ProtonStopping(zTarget, energy);
  if (zIon == 1) return proton;
  return proton * Square(ZieglerEffectiveChargeFraction(zIon, energy, zTarget) * zIon);
}

double HeliumStoppingFit(int zTarget, double energy) {
  return HeliumFit(kHeliumStoppingCoefficients[FitTarget(zTarget)], energy * 1000.0 * kHeliumMass) *
         FitScale(zTarget);
}

double NuclearStopping(int zIon, double mIon, int zTarget, double mTarget, double energy) {
  if (!(energy > 0.0) || zIon < 1 || zTarget < 1 || !(mIon > 0.0) || !(mTarget > 0.0)) return 0.0;
  const double z1 = zIon;
  const double z2 = zTarget;
  const double screening = std::pow(z1, 0.23) + std::pow(z2, 0.23);
  const double massSum = mIon + mTarget;
  const double eps = 32.53 * mTarget * energy * mIon * 1000.0 / (z1 * z2 * massSum * screening);
  const double reduced =
      eps <= 30.0
          ? std::log1p(1.1383 * eps) /
                (2.0 * (eps + 0.01321 * std::pow(eps, 0.21226) + 0.19593 * std::sqrt(eps)))
          : std::log(eps) / (2.0 * eps);
  const double perAtom = 8.462 * z1 * z2 * mIon * reduced / (massSum * screening);  // eV/1e15
  return perAtom * AtomicToMassStopping(mTarget);
}

}  // namespace zefa
