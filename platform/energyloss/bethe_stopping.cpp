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

// J(xi0) of the Barkas term at xi0 = 0.2 x 1.2^i, i = 0..19, from the driven harmonic oscillator
// integrated to second order in z; 0 beyond the last point.
constexpr double kBarkasCutoff = 1.8;
constexpr double kAdiabaticFirst = 0.2;
constexpr double kAdiabaticRatio = 1.2;
constexpr std::array<double, 20> kAdiabaticBarkas = {
    1.066,     0.8956,   0.7334,    0.5828,    0.4468,    0.3281,    0.229,
    0.1505,    0.09222,  0.05202,   0.02671,   0.0123,    0.005024,  0.001791,
    0.0005496, 0.000142, 3.014e-05, 5.039e-06, 6.342e-07, 5.62e-08};

// min(1, J(xi0)), log-log interpolation between the table points.
double AdiabaticBarkasFactor(double xi0) {
  if (xi0 <= kAdiabaticFirst) return 1.0;
  const double u = std::log(xi0 / kAdiabaticFirst) / std::log(kAdiabaticRatio);
  const int last = static_cast<int>(kAdiabaticBarkas.size()) - 1;
  if (u >= last) return 0.0;
  static const std::array<double, kAdiabaticBarkas.size()> logs = [] {
    std::array<double, kAdiabaticBarkas.size()> l{};
    for (std::size_t i = 0; i < l.size(); ++i) l[i] = std::log(kAdiabaticBarkas[i]);
    return l;
  }();
  const int i = static_cast<int>(u);
  const double f = u - i;
  return std::min(1.0, std::exp((1.0 - f) * logs[i] + f * logs[i + 1]));
}

// Bloch term psi(1) - Re psi(1 + i y), y = z alpha / beta: recurrence to |1 + n + iy| >= 10,
// then the asymptotic series of the digamma function.
double BlochCorrection(double zEff, const IonVelocity& v) {
  const double y = zEff * kFineStructureConstant / v.beta;
  std::complex<double> z(1.0, y);
  double shift = 0.0;
  while (std::abs(z) < 10.0) {
    shift += (1.0 / z).real();
    z += 1.0;
  }
  const std::complex<double> inv2 = 1.0 / (z * z);
  const std::complex<double> digamma =
      std::log(z) - 0.5 / z - inv2 * (1.0 / 12.0 - inv2 * (1.0 / 120.0 - inv2 / 252.0));
  constexpr double kDigammaOne = -0.5772156649015329;
  return kDigammaOne - (digamma.real() - shift);
}

// Lowest-order Mott term of S.P. Ahlen, Rev. Mod. Phys. 52 (1980) 121: (pi/2) alpha z beta.
double MottCorrection(double zEff, const IonVelocity& v) {
  return 0.5 * std::numbers::pi * kFineStructureConstant * zEff * v.beta;
}

}  // namespace

// Barkas (z^3) term. At high velocity the form of J. Lindhard, Nucl. Instr. Meth. 132 (1976)
// 1: (3 pi / 2) z alpha (I / m c^2) / beta^3, with the mean excitation energy as the oscillator
// energy hbar omega. Slower ions lose it adiabatically, as in the harmonic-oscillator model of
// J.C. Ashley, R.H. Ritchie, W. Brandt, Phys. Rev. B 5 (1972) 2393: an oscillator passed at impact
// parameter p takes up the z^3 energy 3 pi z^3 e^6 omega h(omega p / v) / (m^2 v^5 p^2), h(0) = 1,
// so that above their minimum impact parameter a the term is Lindhard's times
// J(xi0) = integral from xi0 to infinity of h(xi) dxi / xi, xi0 = omega a / v = b / x^1/2,
// x = v^2 / (Z_t v0^2), b = 1.8. J is capped at 1, Lindhard's value, which it reaches at
// xi0 = 0.2145 (J = ln(0.599 / xi0) for small xi0).
double BarkasCorrection(double zEff, double meanExcitation, const IonVelocity& v, int zTarget) {
  const double ratio = meanExcitation * 1e-6 / kElectronMassMeV;
  const double lindhard =
      1.5 * std::numbers::pi * zEff * kFineStructureConstant * ratio / (v.beta2 * v.beta);
  const double xi0 = kBarkasCutoff * std::sqrt(zTarget) * kFineStructureConstant / v.beta;
  return lindhard * AdiabaticBarkasFactor(xi0);
}

double StoppingNumber(double zEff, double mIon, const TargetElement& target,
                      const IonVelocity& v, const BetheOptions& options) {
  const double meanExcitation =
      options.meanExcitation > 0.0 ? options.meanExcitation : target.meanExcitation;
  const double twoMc2 = 2.0 * kElectronMassMeV;
  const double massRatio = kElectronMassMeV / (mIon * kAtomicMassUnitMeV);
  const double betaGamma2 = v.betaGamma * v.betaGamma;
  const double maxTransfer =
      twoMc2 * betaGamma2 / (1.0 + 2.0 * v.gamma * massRatio + massRatio * massRatio);
  const double iMeV = meanExcitation * 1e-6;
  double l = 0.5 * std::log(twoMc2 * betaGamma2 * maxTransfer / (iMeV * iMeV)) - v.beta2;
  l -= ShellCorrection(meanExcitation, v.betaGamma, target.z);
  l -= 0.5 * DensityEffect(target, v.betaGamma, options.densityRatio);
  l += BarkasCorrection(zEff, meanExcitation, v, target.z);
  if (options.lindhardSorensen) {
    l += LindhardSorensenCorrection(static_cast<int>(std::lround(zEff)), mIon, v.betaGamma);
  } else {
    l += BlochCorrection(zEff, v) + MottCorrection(zEff, v);
  }
  return l;
}

double BetheStopping(double zEff, double mIon, const TargetElement& target,
                     double mTarget, const IonVelocity& v, const BetheOptions& options) {
  const double l = StoppingNumber(zEff, mIon, target, v, options);
  return kBetheFactor * 1e-3 * target.z / mTarget * zEff * zEff / v.beta2 * l;
}

double PierceBlannCharge(int zIon, const IonVelocity& v) {
  const double z1 = zIon;
  const double speed = v.beta / kFineStructureConstant;  // Bohr velocities
  return z1 * -std::expm1(-0.95 * speed / std::cbrt(z1 * z1));
}

}  // namespace zefa
