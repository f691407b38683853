#include "platform/energyloss/lindhard_sorensen.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

#include "foundation/constants.h"
#include "foundation/numeric_helpers.h"

namespace zefa {

namespace {

// Im ln Gamma(x + i y) for x > 0: recurrence up to x >= 12, then Stirling's series.
double ArgGamma(double x, double y) {
  double shift = 0.0;
  while (x < 12.0) {
    shift += std::atan2(y, x);
    x += 1.0;
  }
  const std::complex<double> z(x, y);
  const std::complex<double> inv = 1.0 / z;
  const std::complex<double> inv2 = inv * inv;
  const std::complex<double> series =
      inv * (1.0 / 12.0 - inv2 * (1.0 / 360.0 - inv2 * (1.0 / 1260.0 - inv2 / 1680.0)));
  const std::complex<double> lnGamma = (z - 0.5) * std::log(z) - z + series;
  return lnGamma.imag() - shift;
}

// Relativistic Coulomb phase shift of the Dirac partial wave kappa (attractive field):
// exp(2i delta) = (kappa - i eta/gamma)/(s - i eta) Gamma(s+1-i eta)/Gamma(s+1+i eta) exp(i pi (l-s)).
// Only differences of phases enter sin^2, so the phase is needed modulo pi.
double PhaseShift(int kappa, double s, double argGamma, double eta, double gamma) {
  const int l = kappa > 0 ? kappa : -kappa - 1;
  const double twice = std::atan2(-eta / gamma, kappa) - std::atan2(-eta, s) - 2.0 * argGamma +
                       std::numbers::pi * (l - s);
  return 0.5 * twice;
}

constexpr int kMaxZ = 200;
constexpr int kStoppingTablePoints = 160;
constexpr int kStragglingTablePoints = 64;
constexpr double kLnBetaGammaMin = -2.5;   // beta gamma 0.082 (about 3 MeV/u)
constexpr double kLnBetaGammaMax = 4.1;    // beta gamma 60 (about 55 GeV/u)
// Above this Z the point-nucleus Dirac solution ceases to exist (alpha Z near 1); heavier
// charges take the value of this Z scaled with z^2 like the Bloch term.
constexpr double kMaxPointCharge = 120.0;

}  // namespace

double LindhardSorensenSum(double z, double betaGamma) {
  double scale = 1.0;
  if (z > kMaxPointCharge) {
    scale = Square(z / kMaxPointCharge);
    z = kMaxPointCharge;
  }
  const double gamma = std::sqrt(1.0 + betaGamma * betaGamma);
  const double beta = betaGamma / gamma;
  const double alphaZ = kFineStructureConstant * z;
  const double eta = alphaZ / beta;
  const double eta2 = eta * eta;
  // Terms fall off as 1/k^2 once k exceeds eta; the tail beyond kMax is added as
  // (last term) x (kMax + 1/2).
  const int kMax = 100 + static_cast<int>(20.0 * eta);

  auto sOf = [&](int k) { return std::sqrt(static_cast<double>(k) * k - alphaZ * alphaZ); };
  double sPrev = sOf(1);
  double argPrev = ArgGamma(sPrev + 1.0, eta);
  double deltaPlusPrev = 0.0;  // delta_{k-1}; its weight vanishes for k = 1
  double deltaMinus = PhaseShift(-1, sPrev, argPrev, eta, gamma);
  double sum = 0.0;
  double term = 0.0;
  for (int k = 1; k <= kMax; ++k) {
    const double kd = k;
    const double s = sPrev;
    const double deltaPlus = PhaseShift(k, s, argPrev, eta, gamma);
    const double sNext = sOf(k + 1);
    const double argNext = ArgGamma(sNext + 1.0, eta);
    const double deltaMinusNext = PhaseShift(-(k + 1), sNext, argNext, eta, gamma);
    term = kd / eta2 * (kd - 1.0) / (2.0 * kd - 1.0) * Square(std::sin(deltaPlus - deltaPlusPrev)) +
           kd / eta2 * (kd + 1.0) / (2.0 * kd + 1.0) * Square(std::sin(deltaMinus - deltaMinusNext)) +
           kd / (4.0 * kd * kd - 1.0) / (gamma * gamma * kd * kd + eta2) - 1.0 / kd;
    sum += term;
    deltaPlusPrev = deltaPlus;
    deltaMinus = deltaMinusNext;
    sPrev = sNext;
    argPrev = argNext;
  }
  sum += term * (kMax + 0.5);
  return scale * (sum + 0.5 * beta * beta);
}

namespace {

// Per-charge tables over ln(beta gamma), each filled from its source on first use.
template <int Points>
class ChargeTable {
 public:
  using Source = double (*)(double z, double betaGamma);

  double Value(int z, double betaGamma, Source source) {
    const int zc = std::clamp(z, 1, kMaxZ);
    std::array<double, Points>& table = tables_[zc];
    if (!filled_[zc]) {
      for (int i = 0; i < Points; ++i) table[i] = source(zc, std::exp(kLnBetaGammaMin + i * kStep));
      filled_[zc] = true;
    }
    const double u = (std::log(betaGamma) - kLnBetaGammaMin) / kStep;
    const double clamped = std::clamp(u, 0.0, Points - 1.000001);
    const int i = static_cast<int>(clamped);
    const double f = clamped - i;
    return table[i] + f * (table[i + 1] - table[i]);
  }

 private:
  static constexpr double kStep = (kLnBetaGammaMax - kLnBetaGammaMin) / (Points - 1);
  std::array<std::array<double, Points>, kMaxZ + 1> tables_{};
  std::bitset<kMaxZ + 1> filled_;
};

}  // namespace

double LindhardSorensenCorrection(int z, double betaGamma) {
  static ChargeTable<kStoppingTablePoints> table;
  return table.Value(z, betaGamma, LindhardSorensenSum);
}

double LindhardSorensenStragglingSum(double z, double betaGamma) {
  z = std::min(z, kMaxPointCharge);
  const double gamma = std::sqrt(1.0 + betaGamma * betaGamma);
  const double beta = betaGamma / gamma;
  const double alphaZ = kFineStructureConstant * z;
  const double eta = alphaZ / beta;
  // The terms fall off as 1/l^3; the tail beyond lMax is added as (last term) x lMax / 2.
  const int lMax = 60 + static_cast<int>(10.0 * eta);

  // exp(2i delta_kappa) for kappa = +n (plus[n]) and kappa = -n (minus[n]), n = 1 .. lMax + 2.
  std::vector<std::complex<double>> plus(lMax + 3), minus(lMax + 3);
  for (int n = 1; n <= lMax + 2; ++n) {
    const double s = std::sqrt(static_cast<double>(n) * n - alphaZ * alphaZ);
    const double arg = ArgGamma(s + 1.0, eta);
    plus[n] = std::polar(1.0, 2.0 * PhaseShift(n, s, arg, eta, gamma));
    minus[n] = std::polar(1.0, 2.0 * PhaseShift(-n, s, arg, eta, gamma));
  }
  // Legendre coefficients (times 2ik) of the direct amplitude f = sum a_l P_l and of the
  // spin-flip amplitude g = sum b_l P_l^1.
  std::vector<std::complex<double>> a(lMax + 2), b(lMax + 2);
  for (int l = 0; l <= lMax + 1; ++l) {
    a[l] = (l + 1.0) * (minus[l + 1] - 1.0);
    if (l >= 1) {
      a[l] += static_cast<double>(l) * (plus[l] - 1.0);
      b[l] = plus[l] - minus[l + 1];
    }
  }
  // The squared energy transfer is (T_max/2)^2 (1 - cos theta)^2: integrate |(1 - x) f|^2 +
  // |(1 - x) g|^2 term by term with x P_l = ((l+1) P_{l+1} + l P_{l-1}) / (2l+1) and
  // x P_l^1 = (l P_{l+1}^1 + (l+1) P_{l-1}^1) / (2l+1).
  double sum = 0.0;
  double term = 0.0;
  for (int m = 0; m <= lMax; ++m) {
    const double md = m;
    std::complex<double> fm = a[m] - a[m + 1] * ((md + 1.0) / (2.0 * md + 3.0));
    std::complex<double> gm = b[m] - b[m + 1] * ((md + 2.0) / (2.0 * md + 3.0));
    if (m >= 1) {
      fm -= a[m - 1] * (md / (2.0 * md - 1.0));
      gm -= b[m - 1] * ((md - 1.0) / (2.0 * md - 1.0));
    }
    term = (std::norm(fm) + std::norm(gm) * md * (md + 1.0)) * 2.0 / (2.0 * md + 1.0);
    sum += term;
  }
  sum += term * lMax / 2.0;
  // First-Born (Mott) value of the same integral: 8 eta^2 (1 - beta^2/2).
  return sum / (8.0 * eta * eta * (1.0 - 0.5 * beta * beta));
}

double LindhardSorensenStragglingFactor(int z, double betaGamma) {
  static ChargeTable<kStragglingTablePoints> table;
  return table.Value(std::min(z, static_cast<int>(kMaxPointCharge)), betaGamma,
                     LindhardSorensenStragglingSum);
}

}  // namespace zefa
