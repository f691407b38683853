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

constexpr double kProtonMass = 1.007276;  // u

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

// Effective charge fraction of heavy ions in the form of J.F. Ziegler, J.P. Biersack,
// U. Littmark, "The Stopping and Range of Ions in Solids", Pergamon (1985), ch. 3, after
// W. Brandt, M. Kitagawa, Phys. Rev. B 25 (1982) 5631: the ionisation level q at the ion's
// speed relative to the target electrons, the screening length of the ion's remaining
// electrons (the larger of the two published expressions, the second scaled per ion), and the
// final Z1^3 correction of the same form.
double HeavyIonChargeFraction(int zIon, double energy, int zTarget) {
  const double z1 = zIon;
  const double fermi = kElectronGas[FitTarget(zTarget)].fermiVelocity;
  const double e = energy * 1000.0;               // keV/u
  const double v = std::sqrt(e / 25.0) / fermi;   // in units of the Fermi velocity
  const double relative =
      v >= 1.0 ? v * fermi * (1.0 + 1.0 / (5.0 * v * v))
               : 0.75 * fermi * (1.0 + 2.0 / 3.0 * v * v - Square(v * v) / 15.0);
  const double z13 = std::cbrt(z1);
  const double y = std::max({0.13, relative / (z13 * z13), 1.0 / (z13 * z13)});
  const double y3 = std::pow(y, 0.3);
  const double a = -0.803 * y3 + 1.3167 * y3 * y3 + 0.38157 * y + 0.008983 * y * y;
  const double q = std::clamp(1.0 - std::exp(-std::min(a, 50.0)), 0.0, 1.0);

  const double b = std::clamp(0.12 + 0.025 * z1, 0.32, 0.43) / z13;
  const double lambda0 = (0.8 - q * std::min(1.2, 0.6 + z1 / 30.0)) / z13 *
                         kElectronGas[std::min(zIon, kFitElementCount)].screeningLengthFactor;
  const double q1 = std::max(0.0, 0.9 - 0.025 * z1);
  const double q2 = std::max(0.0, 1.0 - 0.025 * std::min(16.0, z1));
  double lambda1;
  if (q < 0.2) {
    lambda1 = 0.0;
  } else if (q < q1) {
    lambda1 = b * (q - 0.2) / std::abs(q1 - 0.2000001);
  } else if (q < q2) {
    lambda1 = b;
  } else {
    lambda1 = b * (1.0 - q) / (0.025 * std::min(16.0, z1));
  }
  const double lambda = std::max(lambda1, lambda0);
  const double screening = std::log1p(Square(4.0 * lambda * fermi / 1.919));
  const double zeta = std::min(1.0, q + (1.0 - q) / (2.0 * fermi * fermi) * screening);
  const double cubicTerm = std::exp(-Square(7.6 - std::max(0.0, std::log(e))));
  return zeta * (1.0 + (0.18 + 0.0015 * zTarget) * cubicTerm / (z1 * z1));
}

// Energy (MeV/u) below which ZBL take the stopping of a heavy ion as proportional to a power
// of its velocity: where the relative velocity falls to max(1, 0.13 Z1^2/3) Bohr velocities,
// so that the ionisation level no longer changes.
double VelocityProportionalBelow(int zIon, int zTarget) {
  const double fermi = kElectronGas[FitTarget(zTarget)].fermiVelocity;
  const double vrMin = std::max(1.0, 0.13 * Square(std::cbrt(static_cast<double>(zIon))));
  const double vMin =
      0.5 * (vrMin + std::sqrt(std::max(0.0, vrMin * vrMin - 0.8 * fermi * fermi)));
  return 25.0 * vMin * vMin / 1000.0;
}

// Its power: 0.375 in carbon, and in silicon and germanium for ions up to K, else 0.5.
double VelocityProportionalPower(int zIon, int zTarget) {
  const bool covalent = zTarget == 6 || ((zTarget == 14 || zTarget == 32) && zIon <= 19);
  return covalent ? 0.375 : 0.5;
}

// Electronic stopping of ion Z_ion from the target's proton stopping (eV per 1e15 atoms/cm2)
// scaled by the squared effective charge; below VelocityProportionalBelow the heavy-ion
// stopping at that energy falls off as the power of the energy.
template <typename ProtonFn>
double ChargeScaledStopping(int zIon, double energy, int zTarget, ProtonFn proton) {
  if (!(energy > 0.0) || zIon < 1 || zTarget < 1) return 0.0;
  if (zIon == 1) return proton(zTarget, energy);
  const double charge2 = Square(ZieglerEffectiveChargeFraction(zIon, energy, zTarget) * zIon);
  if (zIon == 2) return proton(zTarget, energy) * charge2;
  const double lowest = VelocityProportionalBelow(zIon, zTarget);
  if (energy >= lowest) return proton(zTarget, energy) * charge2;
  return proton(zTarget, lowest) * charge2 *
         std::pow(energy / lowest, VelocityProportionalPower(zIon, zTarget));
}

}  // namespace

double ProtonStopping(int zTarget, double energy, double meanExcitation) {
  const double w = BetheJoinWeight(energy);
  const double fit = w < 1.0 ? ProtonFitStopping(zTarget, energy) : 0.0;
  if (w <= 0.0) return fit;
  const TargetElement& target = TargetElementOf(zTarget);
  const double bethe = BetheStopping(1.0, 1, kProtonMass, target, target.atomicWeight,
                                     VelocityFromEnergy(energy), {false, meanExcitation, 1.0}) /
                       AtomicToMassStopping(target.atomicWeight);
  return JoinValues(fit, bethe, w);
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

double ZieglerStopping(int zIon, double energy, int zTarget, [[maybe_unused]] bool gas,
                       double meanExcitation) {
  return ChargeScaledStopping(zIon, energy, zTarget, [meanExcitation](int z, double e) {
    return ProtonStopping(z, e, meanExcitation);
  });
}

double ZieglerFitStopping(int zIon, double energy, int zTarget) {
  return ChargeScaledStopping(zIon, energy, zTarget, ProtonFitStopping);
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
