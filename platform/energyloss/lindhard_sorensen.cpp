#include "platform/energyloss/lindhard_sorensen.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <cmath>
#include <complex>
#include <memory>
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
  double CoulombPhase(int kappa, double s, double argGamma) const {
    return CoulombPhaseShift(kappa, s, argGamma, eta, gamma);
  }
};

// The series of the point charge and of the charged sphere, summed in one pass over the
// Coulomb phases that both share.
struct PointAndSized {
  double point;
  double sized;
};

// The stopping series over kappa = +k and -(k+1) for one set of phases.
class StoppingSeries {
 public:
  explicit StoppingSeries(double deltaMinusOne) : deltaMinus_(deltaMinusOne) {}

  void Add(double kd, double eta2, double gamma, double deltaPlus, double deltaMinusNext) {
    const double plusWeight = kd / eta2 * (kd - 1.0) / (2.0 * kd - 1.0);
    const double minusWeight = kd / eta2 * (kd + 1.0) / (2.0 * kd + 1.0);
    term_ = plusWeight * Square(std::sin(deltaPlus - deltaPlusPrev_)) +
            minusWeight * Square(std::sin(deltaMinus_ - deltaMinusNext)) +
            kd / (4.0 * kd * kd - 1.0) / (gamma * gamma * kd * kd + eta2) - 1.0 / kd;
    sum_ += term_;
    deltaPlusPrev_ = deltaPlus;
    deltaMinus_ = deltaMinusNext;
  }
  // Terms fall off as 1/k^2 once k exceeds eta; the tail beyond kMax is added as
  // (last term) x (kMax + 1/2).
  double Total(int kMax) const { return sum_ + term_ * (kMax + 0.5); }

 private:
  double deltaPlusPrev_ = 0.0;  // delta_{k-1}; its weight vanishes for k = 1
  double deltaMinus_;
  double sum_ = 0.0;
  double term_ = 0.0;
};

PointAndSized LindhardSorensenSums(double z, double betaGamma, double massNumber) {
  double scale = 1.0;
  if (z > kMaxPointCharge) {
    scale = Square(z / kMaxPointCharge);
    z = kMaxPointCharge;
  }
  const Collision c(z, betaGamma, massNumber);
  const double eta2 = c.eta * c.eta;
  const int kMax = 100 + static_cast<int>(20.0 * c.eta);

  double sPrev = c.S(1);
  double argPrev = c.ArgGamma(sPrev);
  const double coulombMinusOne = c.CoulombPhase(-1, sPrev, argPrev);
  StoppingSeries point(coulombMinusOne);
  StoppingSeries sized(coulombMinusOne + c.sizeShifts.Of(-1));
  for (int k = 1; k <= kMax; ++k) {
    const double kd = k;
    const double coulombPlus = c.CoulombPhase(k, sPrev, argPrev);
    const double sNext = c.S(k + 1);
    const double argNext = c.ArgGamma(sNext);
    const double coulombMinusNext = c.CoulombPhase(-(k + 1), sNext, argNext);
    point.Add(kd, eta2, c.gamma, coulombPlus, coulombMinusNext);
    sized.Add(kd, eta2, c.gamma, coulombPlus + c.sizeShifts.Of(k),
              coulombMinusNext + c.sizeShifts.Of(-(k + 1)));
    sPrev = sNext;
    argPrev = argNext;
  }
  const double kinematic = 0.5 * c.beta * c.beta;
  return {scale * (point.Total(kMax) + kinematic), scale * (sized.Total(kMax) + kinematic)};
}

// The straggling integral from exp(2i delta_kappa) for kappa = +n (plus[n]) and kappa = -n
// (minus[n]), n = 1 .. lMax + 2, over its first-Born (Mott) value.
double StragglingRatio(const Collision& c, int lMax, const std::vector<std::complex<double>>& plus,
                       const std::vector<std::complex<double>>& minus) {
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
  // The terms fall off as 1/l^3; the tail beyond lMax is added as (last term) x lMax / 2.
  sum += term * lMax / 2.0;
  // First-Born (Mott) value of the same integral: 8 eta^2 (1 - beta^2/2).
  return sum / (8.0 * c.eta * c.eta * (1.0 - 0.5 * c.beta * c.beta));
}

PointAndSized LindhardSorensenStragglingSums(double z, double betaGamma, double massNumber) {
  const Collision c(std::min(z, kMaxPointCharge), betaGamma, massNumber);
  const int lMax = 60 + static_cast<int>(10.0 * c.eta);
  std::vector<std::complex<double>> plus(lMax + 3), minus(lMax + 3);
  std::vector<std::complex<double>> sizedPlus(lMax + 3), sizedMinus(lMax + 3);
  for (int n = 1; n <= lMax + 2; ++n) {
    const double s = c.S(n);
    const double arg = c.ArgGamma(s);
    const double coulombPlus = c.CoulombPhase(n, s, arg);
    const double coulombMinus = c.CoulombPhase(-n, s, arg);
    plus[n] = std::polar(1.0, 2.0 * coulombPlus);
    minus[n] = std::polar(1.0, 2.0 * coulombMinus);
    // Beyond the listed shifts the sphere's waves are the point charge's.
    const double shiftPlus = c.sizeShifts.Of(n), shiftMinus = c.sizeShifts.Of(-n);
    sizedPlus[n] = shiftPlus == 0.0 ? plus[n] : std::polar(1.0, 2.0 * (coulombPlus + shiftPlus));
    sizedMinus[n] =
        shiftMinus == 0.0 ? minus[n] : std::polar(1.0, 2.0 * (coulombMinus + shiftMinus));
  }
  return {StragglingRatio(c, lMax, plus, minus), StragglingRatio(c, lMax, sizedPlus, sizedMinus)};
}

}  // namespace

double LindhardSorensenSum(double z, double betaGamma, double massNumber) {
  const PointAndSized sums = LindhardSorensenSums(z, betaGamma, massNumber);
  return massNumber > 0.0 ? sums.sized : sums.point;
}

double LindhardSorensenStragglingSum(double z, double betaGamma, double massNumber) {
  const PointAndSized sums = LindhardSorensenStragglingSums(z, betaGamma, massNumber);
  return massNumber > 0.0 ? sums.sized : sums.point;
}

namespace {

using Sums = PointAndSized (*)(double z, double betaGamma, double massNumber);

// Per-charge tables over ln(beta gamma) of the point-charge value and of the change made by
// the nucleus on the stability line. Each entry is summed directly when a lookup first needs
// it: a range table reads the stopping of one charge over its whole span but the straggling
// of each effective charge only where that charge holds.
template <int Points>
class ChargeTables {
 public:
  explicit ChargeTables(Sums sums) : sums_(sums) {}

  double Value(int z, double massNumber, double betaGamma) {
    const int zc = std::clamp(z, 1, kMaxZ);
    const double lnBetaGamma = std::log(betaGamma);
    const double point = Interpolate(zc, point_[zc], lnBetaGamma);
    if (!(massNumber > 0.0)) return point;
    const double lnRadiusRatio = std::log(massNumber / GetRangeBinMass(zc)) / 3.0;
    return point + Interpolate(zc, size_[zc], lnBetaGamma + lnRadiusRatio);
  }

  void Clear() {
    for (auto& filled : filled_) filled.reset();
  }

 private:
  using Table = std::array<double, Points>;
  static constexpr double kStep = (kLnBetaGammaMax - kLnBetaGammaMin) / (Points - 1);

  void Fill(int z, int i) {
    if (filled_[z][i]) return;
    const double betaGamma = std::exp(kLnBetaGammaMin + i * kStep);
    const PointAndSized sums = sums_(z, betaGamma, GetRangeBinMass(z));
    point_[z][i] = sums.point;
    size_[z][i] = sums.sized - sums.point;
    filled_[z][i] = true;
  }

  double Interpolate(int z, const Table& table, double lnBetaGamma) {
    const double u = (lnBetaGamma - kLnBetaGammaMin) / kStep;
    const double clamped = std::clamp(u, 0.0, Points - 1.000001);
    const int i = static_cast<int>(clamped);
    Fill(z, i);
    Fill(z, i + 1);
    const double f = clamped - i;
    return table[i] + f * (table[i + 1] - table[i]);
  }

  Sums sums_;
  std::array<Table, kMaxZ + 1> point_{};
  std::array<Table, kMaxZ + 1> size_{};
  std::array<std::bitset<Points>, kMaxZ + 1> filled_;
};

// Per thread, on the heap: each worker of a parallel run fills its own.
ChargeTables<kStoppingTablePoints>& LindhardSorensenStoppingTables() {
  thread_local const auto tables = std::make_unique<ChargeTables<kStoppingTablePoints>>(LindhardSorensenSums);
  return *tables;
}

ChargeTables<kStragglingTablePoints>& LindhardSorensenStragglingTables() {
  thread_local const auto tables =
      std::make_unique<ChargeTables<kStragglingTablePoints>>(LindhardSorensenStragglingSums);
  return *tables;
}

}  // namespace

double LindhardSorensenCorrection(int z, double massNumber, double betaGamma) {
  return LindhardSorensenStoppingTables().Value(z, massNumber, betaGamma);
}

double LindhardSorensenStragglingFactor(int z, double massNumber, double betaGamma) {
  const int zc = std::min(z, static_cast<int>(kMaxPointCharge));
  return LindhardSorensenStragglingTables().Value(zc, massNumber, betaGamma);
}

void ClearLindhardSorensenTables() {
  LindhardSorensenStoppingTables().Clear();
  LindhardSorensenStragglingTables().Clear();
}

}  // namespace zefa
