/*
 * Turns an ion, its energy and a target element into charge fractions and a mean charge. The Leon,
 * Shima and Schiwietz functions calculate a mean and a width and let FillGaussian spread them;
 * Winger's uses a skewed density and turns to Leon's when its parameters are unusable.
 * GlobalChargeStates runs the charge-state code, which also reads f as the incoming distribution,
 * replaces a refused result by Winger's or Leon's, and blends with that model below UBGlobal.
 */
#include "matter/charge_state_models.h"

#include <algorithm>
#include <cmath>

#include "matter/charge_state_settings.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/nucleus.h"
#include "platform/chargestate/global_extern.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

constexpr double kDefaultLeonPower = 0.477;
constexpr int kGlobalElectrons = 28;   // the code's highest number of bound electrons
constexpr double kGlobalResultBound = 10000;

// Normal distribution of mean q and width s over the charges Z..1, normalized; all at the
// nearest charge when s is not positive.
void FillGaussian(ChargeFractions& f, int Z, double q, double s) {
  const int n = ChargeStateCount(Z);
  if (!(s > 0)) {
    std::fill(f.begin(), f.begin() + n, 0.0);
    // The index counts bound electrons: Z = 20 and q = 17.6 round to charge 18, index 2.
    f[std::clamp(Z - static_cast<int>(std::lround(q)), 0, n - 1)] = 1;
    return;
  }
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const double d = q - (Z - i);
    f[i] = std::exp(-d * d / (2 * s * s)) / (std::sqrt(2 * kPi) * s);
    sum += f[i];
  }
  // With a very small s and q between two charges all terms underflow to 0; this avoids 0/0.
  if (!(sum > 0)) sum = 1;
  for (int i = 0; i < n; ++i) f[i] /= sum;
}

// Below the lowest energy: all at charge 1.
bool AtRest(ChargeFractions& f, int Z, double energy) {
  if (energy >= kChargeStateLowestEnergy) return false;
  SetChargeOne(f, Z);
  return true;
}

void SetBare(ChargeFractions& f, int Z) {
  std::fill(f.begin(), f.begin() + ChargeStateCount(Z), 0.0);
  f[0] = 1;
}

double LeonPower() {
  double& p = gLeonCoefficients.power;
  // A power outside (0, 10], NaN included, is replaced in gLeonCoefficients itself through the
  // reference, so cache keys made later hold the default too.
  if (!(p > 0 && p <= 10)) p = kDefaultLeonPower;
  return p;
}

bool UsesGlobal(int Z, double energy) { return Z >= gOptions->MinZGlobal && energy > kGlobalLowestEnergy; }

double LowEnergyChargeStates(ChargeFractions& f, const Celement& ion, double energy, int targetZ, int model) {
  return model == 0 ? WingerChargeStates(f, ion, energy, targetZ) : LeonChargeStates(f, ion, energy, targetZ);
}

// The charge-state code for the fractions in f; its mean charge, or nothing when it gives no
// acceptable result.
bool RunGlobal(ChargeFractions& f, const Celement& ion, double energy, int targetZ, double targetMass,
               double thickness, double& mean) {
  const bool afterLayer = gOptions->EquilibriumMode == 1 && energy >= gOptions->UBGlobal;
  const int mode = afterLayer ? kGlobalAfterLayer : kGlobalEquilibrium;
  if (!afterLayer || thickness < 0) thickness = 0;
  const int flag = afterLayer ? kGlobalIncomingGiven : 0;
  const int Z = ion.GetZ();
  double result[kGlobalResultCount] = {};
  const int status = GlobalExtern(f.data(), result, 1, ion.GetAAsDouble(), std::min<double>(Z, kGlobalHighestZ),
                                  targetMass, targetZ, thickness, energy, flag, mode);
  std::fill(f.begin() + std::min(kGlobalElectrons, ChargeStateCount(Z)), f.begin() + ChargeStateCount(Z), 0.0);
  // NaN fails these comparisons too, so such a result is refused like a negative status and the
  // caller turns to the low-energy model.
  const bool accepted = status >= 0 && result[kGlobalMeanCharge] >= 1 && result[kGlobalMeanCharge] <= Z &&
                        result[kGlobalMostProbableCharge] >= 0 && result[kGlobalMostProbableCharge] <= Z &&
                        std::abs(result[kGlobalWidth]) <= kGlobalResultBound;
  mean = accepted ? result[kGlobalMeanCharge] : 0;
  return accepted;
}

}  // namespace

// Climbs from x in steps of 0.01 while the width grows and returns the first maximum; to the right
// of it the first step already falls, and the width at x itself is returned. c keeps the x passed
// in and does not follow the climb.
double WingerWidth(double x, double y, double w) {
  const double a0 = -0.7254 + 0.3961 * y + 0.1215 * y * y;
  const double a1 = 3.114 - 1.827 * y;
  const double a2 = -4.142 + 2.01 * y - 0.1678 * y * y;
  const double c = 1.114 * std::exp(-0.04798 * x + 0.09366 * y);
  const double d = -0.1751;
  auto width = [&](double u) {
    const double b = 0.2137 - 0.3749 * u + 0.1283 * u * u;
    return std::exp(a0 + a1 * u + a2 * u * u) * (1 - b * std::exp(c * w + d * w * w));
  };
  double best = kSearchMaxStart;
  for (double value = width(x); value > best; value = width(x)) {
    best = value;
    x += 0.01;
  }
  return best;
}

double WingerChargeStates(ChargeFractions& f, const Celement& ion, double energy, int targetZ) {
  const int Z = ion.GetZ();
  if (AtRest(f, Z, energy)) return 0;
  const double X = 83.33333333333333 * BetaFromEnergy(energy) / std::pow(Z, 0.45);
  const double x = std::log(X), y = std::log(static_cast<double>(Z)), w = std::log(static_cast<double>(targetZ));
  const double c0 = -0.4662;
  const double c1 = -0.5491 * std::exp(0.7028 * y - 0.1089 * y * y + 0.001644 * y * y * y - 0.5155 * w + 0.05633 * w * w);
  const double c2 = 0.005447 * std::exp(0.8795 * y - 1.091 * w);
  const double c3 = -0.0008261 * std::exp(2.848 * y - 0.2442 * y * y * y);
  const double c4 = -9.293e-05;
  const double q = Z * (1 - std::exp(c0 + c1 * X + c2 * X * X + c3 * X * X * X + c4 * X * X * X * X));

  const double s = WingerWidth(x, y, w);
  if (s <= 0 && std::abs(Z - q) < 0.01) {
    SetBare(f, Z);
    return Z;
  }
  // The density is a chi-square one in u = k (Z + 2 - charge) with nu degrees of freedom, where k
  // and nu give it the mean q and the variance s^2. Z = 50, q = 47, s = 1 give gap 5, k 10, nu 50.
  // The offset 2 keeps u positive for the bare ion, and 1e-35 keeps s = 0 from dividing by zero.
  const double gap = Z + 2 - q;
  double k = 2 * gap / (s * s + 1e-35);
  double nu = gap * k;
  if (nu > 1700) {
    // k is set anew with nu so that the mean stays q; the width then does not fall below about
    // 0.034 gap.
    nu = 1700;
    k = 1700 / gap;
  }
  const double g = 1 + 0.0625 / nu + 0.0034722 / (nu * nu) - 0.002681 / (nu * nu * nu);
  if (!(k > 0) || !(nu > 0) || !(g > 0)) return LeonChargeStates(f, ion, energy, targetZ);

  // ln(k / (2^(nu/2) Gamma(nu/2))) by Stirling's series.
  using Real = long double;
  const Real half = nu / 2;
  // Worked in logarithms, because nu/2 reaches 850 and Gamma(850) is far beyond a double.
  const Real logNorm = std::log(static_cast<Real>(k)) - half * std::log(2.0L) - std::log(std::sqrt(2 * static_cast<Real>(kPi))) +
                       half - (half - 0.5L) * std::log(half) - std::log(static_cast<Real>(g));
  const int n = ChargeStateCount(Z);
  ChargeFractions density{};
  Real sum = 0;
  for (int charge = 1; charge <= n; ++charge) {
    const Real u = k * (Z + 2 - charge);
    const Real exponent = (half - 1) * std::log(u) + logNorm - u / 2;
    density[Z - charge] = exponent > -1000 ? static_cast<double>(std::exp(exponent)) : 0;
    sum += density[Z - charge];
  }
  if (sum > 0)
    for (int i = 0; i < n; ++i) f[i] = static_cast<double>(density[i] / sum);
  // The formula's q is returned, not the mean of f, which can differ a little because the charges
  // are whole numbers that end at 1 and Z.
  return q;
}

double LeonChargeStates(ChargeFractions& f, const Celement& ion, double energy, int targetZ) {
  const int Z = ion.GetZ();
  if (AtRest(f, Z, energy)) return 0;
  const double X = BetaFromEnergy(energy) / std::pow(Z, LeonPower());
  const double r1 = 1 - std::exp(-12.905 + 0.2124 * Z - 0.00122 * Z * Z);
  double r3 = 0.929 + 0.269 * std::exp(-0.16 * targetZ) +
              (0.022 * gLeonCoefficients.correction - 0.249 * std::exp(-0.322 * targetZ)) * kSpeedOfLightCmNs * X;
  if (targetZ < 7.5 && r3 < 1) r3 = 1;
  // r3 can exceed 1 for light targets, so q is limited to Z.
  const double q = std::min((1 - std::exp(-83.275 * X)) * Z * r1 * r3, static_cast<double>(Z));
  const double ratio = q / Z;
  // For q = Z the polynomial is -0.00005; the floor of 0.001 keeps the square root below real.
  const double v = std::max(0.07535 + 0.19 * ratio - 0.2654 * ratio * ratio, 0.001);
  FillGaussian(f, Z, q, std::sqrt(v * q) * 1.1432 * gLeonCoefficients.width);
  return q;
}

double ShimaChargeStates(ChargeFractions& f, const Celement& ion, double energy, int targetZ) {
  const int Z = ion.GetZ();
  if (AtRest(f, Z, energy)) return 0;
  const double velocityCmPerS = BetaFromEnergy(energy) * kSpeedOfLightMs * 100;
  const double X = velocityCmPerS * 2.777777777777778e-09 / std::pow(Z, 0.45);
  const double p = -1.25 * X + 0.32 * X * X - 0.11 * X * X * X;
  const double t = targetZ - 6;
  // t counts from carbon, for which the target correction is exactly 1.
  double q = p > 0 ? Z : Z * (1 - std::exp(p)) * (1 - 0.0019 * t * std::sqrt(X) + 1e-5 * t * t * X);
  q = std::clamp(q, 1.0, static_cast<double>(Z));
  // The formula's width is 0 for q = Z; with 0.1 the next charge gets only about 2e-22.
  const double s = q == Z ? 0.1 : 0.5 * std::sqrt(q * (1 - std::pow(q / Z, 1.6666666666666667)));
  FillGaussian(f, Z, q, s);
  return q;
}

// Called with q and with Z - q: the factor grows towards either end and, standing in the
// denominator of the width, narrows the distribution there. An argument of 0 gives 1 and no
// division by zero.
double SchiwietzWidthFactor(double x, double Z) { return x > 0 ? std::sqrt((x + 0.37 * std::pow(Z, 0.6)) / x) : 1; }

double SchiwietzChargeStates(ChargeFractions& f, const Celement& ion, double energy, int targetZ, bool solid) {
  const int Z = ion.GetZ();
  if (AtRest(f, Z, energy)) return 0;
  struct Coefficients {
    double a, b, c, d;
  };
  constexpr Coefficients kSolid = {0.0, -0.019, 1.68, 1.8};
  constexpr Coefficients kGas = {0.03, -0.017, 1.0, 0.4};
  const Coefficients& k = solid ? kSolid : kGas;
  const double x1 = BetaFromEnergy(energy) * kSpeedOfLightMs * kInverseBohrVelocity * std::pow(Z, -0.52);
  const double p = k.a + k.b * x1;
  const double x = x1 * std::pow(targetZ, p) / k.c;
  const double X = std::pow(x, 1 + k.d / Z);
  double numerator, denominator;
  if (solid) {
    numerator = 12 * X + std::pow(X, 4);
    denominator = 6 + 0.07 / X + 0.3 * std::sqrt(X) + 10.37 * X + std::pow(X, 4);
  } else {
    numerator = 376 * X + std::pow(X, 6);
    denominator = 1428 - 1206 * std::sqrt(X) + 690 * X + std::pow(X, 6);
  }
  const double F = denominator > 0 ? numerator / denominator : 1;
  // For a solid F can pass 1: at X = 5 it is 685/683.5 = 1.002, so q is limited to Z.
  const double q = std::min(Z * F, static_cast<double>(Z));
  const double s = q == Z ? 0.1
                          : 0.7 / (std::pow(Z, -0.27) * std::pow(targetZ, 0.035 - 0.0009 * Z) *
                                   SchiwietzWidthFactor(q, Z) * SchiwietzWidthFactor(Z - q, Z));
  FillGaussian(f, Z, q, s);
  return q;
}

double GlobalChargeStates(ChargeFractions& f, const Celement& ion, double energy, int targetZ, double targetMass,
                          int lowEnergyModel, double thickness) {
  const int Z = ion.GetZ();
  const int n = ChargeStateCount(Z);
  // Incoming states the code cannot hold are dropped before it reads f; if nothing is left, all
  // goes to index 27. An ion of Z = 92 entering with charge 1 thus starts at charge 65.
  if (Z > kGlobalElectrons) {
    std::fill(f.begin() + kGlobalElectrons, f.begin() + n, 0.0);
    double sum = 0;
    for (int i = 0; i < kGlobalElectrons; ++i) sum += f[i];
    if (sum == 0) f[kGlobalElectrons - 1] = 1;
  }
  double mean = 0;
  const bool accepted = UsesGlobal(Z, energy) && RunGlobal(f, ion, energy, targetZ, targetMass, thickness, mean);
  const double upper = gOptions->UBGlobal;
  if (!accepted) return LowEnergyChargeStates(f, ion, energy, targetZ, lowEnergyModel);
  if (energy >= upper) return mean;

  ChargeFractions low{};
  LowEnergyChargeStates(low, ion, energy, targetZ, lowEnergyModel);
  // Weight of the low-energy model: 1 at kGlobalLowestEnergy and 0 at UBGlobal, so the blend meets
  // each model at its end. UsesGlobal and the return above keep the energy strictly between the
  // two, so the divisor is positive.
  const double g = (upper - energy) / (upper - kGlobalLowestEnergy);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    f[i] = (1 - g) * f[i] + g * low[i];
    sum += f[i];
  }
  if (sum > 0)
    for (int i = 0; i < n; ++i) f[i] /= sum;
  // Taken from the blended fractions, as neither model's own mean belongs to them.
  return MeanChargeOf(f, Z);
}

}  // namespace zefa
