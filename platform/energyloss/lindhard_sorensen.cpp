#include "platform/energyloss/lindhard_sorensen.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <complex>
#include <vector>

#include "foundation/constants.h"
#include "foundation/numeric_helpers.h"
#include "platform/energyloss/dirac_phase_shifts.h"
#include "platform/energyloss/helium_based_stopping.h"

namespace zefa {

namespace {

constexpr int kMaxZ = 200;
constexpr int kStoppingTablePoints = 189;
constexpr int kStragglingTablePoints = 75;
constexpr double kLnBetaGammaMin = -2.5;   // beta gamma 0.082 (about 3 MeV/u)
constexpr double kLnBetaGammaMax = 5.3;    // beta gamma 200 (about 186 GeV/u)
// Above this Z the point-nucleus Dirac solution ceases to exist (alpha Z near 1); heavier
// charges take the value of this Z scaled with z^2 like the Bloch term.
constexpr double kMaxPointCharge = 120.0;

// Electron in the field of the ion: charge, speed and the shifts of the phases by the
// nuclear size.
struct Collision {
  double alphaZ;
  double gamma;
  double beta;
  double eta;  // alpha z / beta
  NuclearSizeShifts sizeShifts;

  Collision(double z, double betaGamma, double massNumber)
      : alphaZ(kFineStructureConstant * z),
        gamma(std::sqrt(1.0 + betaGamma * betaGamma)),
        beta(betaGamma / gamma),
        eta(alphaZ / beta),
        sizeShifts(NuclearSizePhaseShifts(
            alphaZ, betaGamma, massNumber > 0.0 ? NuclearChargeRadius(massNumber) : 0.0)) {}

  double S(int n) const { return std::sqrt(static_cast<double>(n) * n - alphaZ * alphaZ); }
  double ArgGamma(double s) const { return LogGamma({s + 1.0, eta}).imag(); }
  double Phase(int kappa, double s, double argGamma) const {
    return CoulombPhaseShift(kappa, s, argGamma, eta, gamma) + sizeShifts.Of(kappa);
  }
};

}  // namespace

double LindhardSorensenSum(double z, double betaGamma, double massNumber) {
  double scale = 1.0;
  if (z > kMaxPointCharge) {
    scale = Square(z / kMaxPointCharge);
    z = kMaxPointCharge;
  }
  const Collision c(z, betaGamma, massNumber);
  const double eta2 = c.eta * c.eta;
  // Terms fall off as 1/k^2 once k exceeds eta; the tail beyond kMax is added as
  // (last term) x (kMax + 1/2).
  const int kMax = 100 + static_cast<int>(20.0 * c.eta);

  double sPrev = c.S(1);
  double argPrev = c.ArgGamma(sPrev);
  double deltaPlusPrev = 0.0;  // delta_{k-1}; its weight vanishes for k = 1
  double deltaMinus = c.Phase(-1, sPrev, argPrev);
  double sum = 0.0;
  double term = 0.0;
  for (int k = 1; k <= kMax; ++k) {
    const double kd = k;
    const double deltaPlus = c.Phase(k, sPrev, argPrev);
    const double sNext = c.S(k + 1);
    const double argNext = c.ArgGamma(sNext);
    const double deltaMinusNext = c.Phase(-(k + 1), sNext, argNext);
    const double plusWeight = kd / eta2 * (kd - 1.0) / (2.0 * kd - 1.0);
    const double minusWeight = kd / eta2 * (kd + 1.0) / (2.0 * kd + 1.0);
    term = plusWeight * Square(std::sin(deltaPlus - deltaPlusPrev)) +
           minusWeight * Square(std::sin(deltaMinus - deltaMinusNext)) +
           kd / (4.0 * kd * kd - 1.0) / (c.gamma * c.gamma * kd * kd + eta2) - 1.0 / kd;
    sum += term;
    deltaPlusPrev = deltaPlus;
    deltaMinus = deltaMinusNext;
    sPrev = sNext;
    argPrev = argNext;
  }
  sum += term * (kMax + 0.5);
  return scale * (sum + 0.5 * c.beta * c.beta);
}

double LindhardSorensenStragglingSum(double z, double betaGamma, double massNumber) {
  const Collision c(std::min(z, kMaxPointCharge), betaGamma, massNumber);
  // The terms fall off as 1/l^3; the tail beyond lMax is added as (last term) x lMax / 2.
  const int lMax = 60 + static_cast<int>(10.0 * c.eta);

  // exp(2i delta_kappa) for kappa = +n (plus[n]) and kappa = -n (minus[n]), n = 1 .. lMax + 2.
  std::vector<std::complex<double>> plus(lMax + 3), minus(lMax + 3);
  for (int n = 1; n <= lMax + 2; ++n) {
    const double s = c.S(n);
    const double arg = c.ArgGamma(s);
    plus[n] = std::polar(1.0, 2.0 * c.Phase(n, s, arg));
    minus[n] = std::polar(1.0, 2.0 * c.Phase(-n, s, arg));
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
  return sum / (8.0 * c.eta * c.eta * (1.0 - 0.5 * c.beta * c.beta));
}

namespace {

using Sum = double (*)(double z, double betaGamma, double massNumber);

// Per-charge tables over ln(beta gamma) of the point-charge value and of the change made by
// the nucleus on the stability line, each filled from the direct sum on first use.
template <int Points>
class ChargeTables {
 public:
  explicit ChargeTables(Sum sum) : sum_(sum) {}

  double Value(int z, double massNumber, double betaGamma) {
    const int zc = std::clamp(z, 1, kMaxZ);
    if (!filled_[zc]) Fill(zc);
    const double lnBetaGamma = std::log(betaGamma);
    const double point = Interpolate(point_[zc], lnBetaGamma);
    if (!(massNumber > 0.0)) return point;
    const double lnRadiusRatio = std::log(massNumber / GetRangeBinMass(zc)) / 3.0;
    return point + Interpolate(size_[zc], lnBetaGamma + lnRadiusRatio);
  }

 private:
  using Table = std::array<double, Points>;
  static constexpr double kStep = (kLnBetaGammaMax - kLnBetaGammaMin) / (Points - 1);

  void Fill(int z) {
    const double massNumber = GetRangeBinMass(z);
    for (int i = 0; i < Points; ++i) {
      const double betaGamma = std::exp(kLnBetaGammaMin + i * kStep);
      point_[z][i] = sum_(z, betaGamma, 0.0);
      size_[z][i] = sum_(z, betaGamma, massNumber) - point_[z][i];
    }
    filled_[z] = true;
  }

  static double Interpolate(const Table& table, double lnBetaGamma) {
    const double u = (lnBetaGamma - kLnBetaGammaMin) / kStep;
    const double clamped = std::clamp(u, 0.0, Points - 1.000001);
    const int i = static_cast<int>(clamped);
    const double f = clamped - i;
    return table[i] + f * (table[i + 1] - table[i]);
  }

  Sum sum_;
  std::array<Table, kMaxZ + 1> point_{};
  std::array<Table, kMaxZ + 1> size_{};
  std::bitset<kMaxZ + 1> filled_;
};

}  // namespace

double LindhardSorensenCorrection(int z, double massNumber, double betaGamma) {
  static ChargeTables<kStoppingTablePoints> tables(LindhardSorensenSum);
  return tables.Value(z, massNumber, betaGamma);
}

double LindhardSorensenStragglingFactor(int z, double massNumber, double betaGamma) {
  static ChargeTables<kStragglingTablePoints> tables(LindhardSorensenStragglingSum);
  return tables.Value(std::min(z, static_cast<int>(kMaxPointCharge)), massNumber, betaGamma);
}

}  // namespace zefa
