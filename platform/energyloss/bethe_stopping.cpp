#include "platform/energyloss/bethe_stopping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <numbers>

#include "foundation/constants.h"
#include "foundation/numeric_helpers.h"
#include "platform/energyloss/lindhard_sorensen.h"

namespace zefa {

namespace {

// Shell correction C/Z_t after H. Bichsel's form of the Barkas-Berger expansion (ICRU
// Report 49, 1993), valid for beta gamma above 0.13; held constant below.
double ShellCorrection(double meanExcitation, double betaGamma, int zTarget) {
  const double x = 1.0 / Square(std::max(betaGamma, 0.13));
  const double i2 = meanExcitation * meanExcitation * 1e-6;
  const double i3 = i2 * meanExcitation * 1e-3;
  const double c = (0.422377 * x + 0.0304043 * x * x - 0.00038106 * x * x * x) * i2 +
                   (3.858019 * x - 0.1667989 * x * x + 0.00157955 * x * x * x) * i3;
  return c / zTarget;
}

// Barkas function F(b / x^1/2) of J.D. Jackson, R.L. McCarthy, Phys. Rev. B 6 (1972) 4131 (the
// distant collisions of J.C. Ashley, R.H. Ritchie, W. Brandt, Phys. Rev. B 5 (1972) 2393, with
// the close collisions added) for b = 1.4, as the established energy-loss codes tabulate it:
// F / x^1/2 at x^1/2 = 1, 2, 3, 4. Beyond the last point it falls as x^-1/4 (0.45 x^-1/4 in the
// published high-velocity form, here continued from the last point); below the first it is held.
constexpr std::array<double, 4> kBarkasFunction = {0.33, 0.30, 0.26, 0.23};

// F(b / x^1/2) / x^1/2, linear in x^1/2 between the table points.
double BarkasFunctionOverSpeed(double speed) {
  const double last = static_cast<double>(kBarkasFunction.size());
  if (speed >= last) return kBarkasFunction.back() * std::sqrt(last / speed);
  if (speed <= 1.0) return kBarkasFunction.front();
  const int i = static_cast<int>(speed) - 1;
  const double f = speed - (i + 1);
  return (1.0 - f) * kBarkasFunction[i] + f * kBarkasFunction[i + 1];
}

// Bloch term psi(1) - Re psi(1 + i y), y = z alpha / beta: recurrence to |1 + n + iy| >= 10,
// then the asymptotic series of the digamma function.
double BlochCorrection(double z, const IonVelocity& v) {
  const double y = z * kFineStructureConstant / v.beta;
  std::complex<double> w(1.0, y);
  double shift = 0.0;
  while (std::abs(w) < 10.0) {
    shift += (1.0 / w).real();
    w += 1.0;
  }
  const std::complex<double> inv2 = 1.0 / (w * w);
  const std::complex<double> digamma =
      std::log(w) - 0.5 / w - inv2 * (1.0 / 12.0 - inv2 * (1.0 / 120.0 - inv2 / 252.0));
  constexpr double kDigammaOne = -0.5772156649015329;
  return kDigammaOne - (digamma.real() - shift);
}

// Lowest-order Mott term of S.P. Ahlen, Rev. Mod. Phys. 52 (1980) 121: (pi/2) alpha z beta.
double MottCorrection(double z, const IonVelocity& v) {
  return 0.5 * std::numbers::pi * kFineStructureConstant * z * v.beta;
}

}  // namespace

// Barkas term L1 = F(b / x^1/2) / (Z_t^1/2 x^3/2) of Jackson and McCarthy, applied as the
// factor 1 + 2 z L1 on the Bethe logarithm as established energy-loss codes apply it. The
// adiabatic variable x = v^2 / (Z_t v0^2) takes gamma v for v: a collision at impact parameter
// p lasts p / (gamma v) (J.D. Jackson, Classical Electrodynamics, ch. 13).
double BarkasFactor(double zEff, const IonVelocity& v, int zTarget) {
  const double rootZt = std::sqrt(static_cast<double>(zTarget));
  const double speed = v.betaGamma / (kFineStructureConstant * rootZt);  // x^1/2
  const double l1 = BarkasFunctionOverSpeed(speed) / (rootZt * std::max(speed * speed, 1.0));
  return 1.0 + 2.0 * zEff * l1;
}

double StoppingNumber(double zEff, int zIon, double mIon, const TargetElement& target,
                      const IonVelocity& v, const BetheOptions& options) {
  const double meanExcitation =
      options.meanExcitation > 0.0 ? options.meanExcitation : target.meanExcitation;
  const double twoMc2 = 2.0 * kElectronMassMeV;
  const double massRatio = kElectronMassMeV / (mIon * kAtomicMassUnitMeV);
  const double betaGamma2 = v.betaGamma * v.betaGamma;
  const double maxTransfer =
      twoMc2 * betaGamma2 / (1.0 + 2.0 * v.gamma * massRatio + massRatio * massRatio);
  const double iMeV = meanExcitation * 1e-6;
  const double logarithm = 0.5 * std::log(twoMc2 * betaGamma2 * maxTransfer / (iMeV * iMeV)) -
                           v.beta2 - ShellCorrection(meanExcitation, v.betaGamma, target.z);
  double l = logarithm * BarkasFactor(zEff, v, target.z) -
             0.5 * DensityEffect(target, v.betaGamma, options.densityRatio);
  // The close-collision terms: the electron passes inside the ion's bound electrons and
  // meets the nuclear charge.
  if (options.lindhardSorensen) {
    l += LindhardSorensenCorrection(zIon, mIon, v.betaGamma);
  } else {
    l += BlochCorrection(zIon, v) + MottCorrection(zIon, v);
  }
  return l;
}

double BetheStopping(double zEff, int zIon, double mIon, const TargetElement& target,
                     double mTarget, const IonVelocity& v, const BetheOptions& options) {
  const double l = StoppingNumber(zEff, zIon, mIon, target, v, options);
  return kBetheFactor * 1e-3 * target.z / mTarget * zEff * zEff / v.beta2 * l;
}

double PierceBlannCharge(int zIon, const IonVelocity& v) {
  const double z1 = zIon;
  const double speed = v.beta / kFineStructureConstant;  // Bohr velocities
  return z1 * -std::expm1(-0.95 * speed / std::cbrt(z1 * z1));
}

}  // namespace zefa
