/*
 * Re-expresses a distribution of one kinematic variable of an ion in another, such as momentum,
 * energy, rigidity or velocity. Each public function supplies only the formula for the new
 * variable and a choice of options; two shared templates do the work. One transforms the density
 * point by point for nonlinear relations, the other only moves the ends of the axis for
 * proportional ones. Both finish by recomputing mean and sigma, so the result is ready to use.
 */
#include "beamline/kinematic_distributions.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/nucleus.h"
#include "numerics/distribution2.h"

namespace zefa {

namespace {

inline constexpr double kZeroEndTolerance = 0.0001;
inline constexpr double kReplacementReference = 0.9999999;

// Change-of-variable modes: 0 keeps the new variable non-negative, 1 allows any sign.
enum ConversionMode : int { kNonNegative = 0, kSigned = 1 };

struct Conversion {
  int mode = kNonNegative;
  bool lookup = false;
  bool scaleToMax = true;
  bool extrapolateFirst = false;
};

// A lower end at 0: value 0 from the straight line of ln(value) through points 1 and 2.
void ExtrapolateFirstPoint(distribution& d) {
  // Points 0, 1 and 2 are all needed, hence at least two intervals. The fix applies only to a
  // range starting at zero, where a derivative such as dp/dE has no finite value.
  if (d.GetN() < 2 || std::fabs(d.GetXmin()) > kZeroEndTolerance) return;
  const double v1 = d.GetValue(1), v2 = d.GetValue(2);
  if (v1 <= 0 || v2 <= 0) return;
  const double x0 = d.GetX(0), x1 = d.GetX(1), x2 = d.GetX(2);
  const double slope = (std::log(v2) - std::log(v1)) / (x2 - x1);
  // With equal spacing and values 2 and 4 at points 1 and 2, the line in the logarithm gives 1 at
  // point 0.
  d.PutValue(0, std::exp(std::log(v1) + slope * (x0 - x1)));
}

template <typename NewX>
void ConvertDensity(const distribution& source, distribution& result, const Conversion& how, NewX newX) {
  distribution2 work(source);
  // Points run from 0 to GetN() inclusive, so one more entry than GetN() is needed.
  std::vector<double> u(work.GetN() + 1);
  for (int i = 0; i <= work.GetN(); ++i) u[i] = newX(work.GetXAt(i));
  work.TransformVariable(u.data(), how.mode, nullptr, how.lookup);
  if (how.scaleToMax) work.NormalizeToMax(true);
  result.Assign(work);
  // This must come after the copy into result and before the mean and sigma, which depend on the
  // replaced point.
  if (how.extrapolateFirst) ExtrapolateFirstPoint(result);
  result.ComputeMeanAndSigma();
}

template <typename NewX>
void ConvertAxis(const distribution& source, distribution& result, NewX newX) {
  result.Assign(source);
  for (int i = 0; i <= result.GetN(); ++i) result.SetValue(i, source.GetValue(i));
  // Only the two ends are converted and the values stay as they were, so newX has to be linear.
  // Momentum and rigidity at a fixed charge are proportional, which meets this; an energy
  // conversion would not.
  result.SetRange(newX(source.GetXmin()), newX(source.GetXmax()));
  result.ComputeMeanAndSigma();
}

constexpr Conversion kScaled{};
constexpr Conversion kScaledExtrapolated{kNonNegative, false, true, true};

}  // namespace

void BrhoToEnergyDistribution(const Celement& ion, int q, const distribution& source, distribution& result) {
  const double mass = ion.GetMassWithCharge(q);
  ConvertDensity(source, result, kScaledExtrapolated, [&](double brho) { return EnergyFromBrho(brho, mass, q); });
}

void EnergyToBrhoDistribution(const Celement& ion, int q, const distribution& source, distribution& result) {
  const double mass = ion.GetNuclearMass();
  ConvertDensity(source, result, kScaled, [&](double E) { return BrhoFromEnergy(E, mass, q); });
}

void MomentumToEnergyDistribution(const Celement& ion, const distribution& source, distribution& result) {
  ConvertDensity(source, result, kScaledExtrapolated, [&](double p) { return NucleusEnergyFromMomentum(ion, p, 0); });
}

void EnergyToMomentumDistribution(const Celement& ion, const distribution& source, distribution& result,
                                  bool lookup) {
  const Conversion how{kNonNegative, lookup, true, false};
  ConvertDensity(source, result, how, [&](double E) { return NucleusMomentumFromEnergy(ion, E, 0); });
}

void MomentumToErhoDistribution(const Celement& ion, int q, const distribution& source, distribution& result) {
  const double mass = ion.GetNuclearMass();
  ConvertDensity(source, result, kScaledExtrapolated, [&](double p) { return ErhoFromMomentum(p, mass, q); });
}

void MomentumToVelocityRatioDistribution(const Celement& ion, const distribution& source, distribution& result,
                                         double referenceBeta) {
  // A reference outside the open interval 0 to 1 is replaced by a value just below 1, so the ratio
  // is then practically beta itself.
  if (referenceBeta <= 0 || referenceBeta >= 1) referenceBeta = kReplacementReference;
  ConvertDensity(source, result, kScaled,
                 [&](double p) { return NucleusBetaFromMomentum(ion, p, 0) / referenceBeta; });
}

void MomentumToVelocityDistribution(const Celement& ion, const distribution& source, distribution& result) {
  ConvertDensity(source, result, kScaled,
                 [&](double p) { return NucleusBetaFromMomentum(ion, p, 0) * kSpeedOfLightCmNs; });
}

void RelativeDeviationDistribution(const distribution& source, distribution& result, double reference) {
  if (reference <= 0) reference = kReplacementReference;
  // Deviations below the reference are negative, so the signed mode is needed, and the heights are
  // not rescaled to the maximum. With reference 4, x = 3 becomes -25 percent and x = 5 becomes
  // +25.
  const Conversion how{kSigned, false, false, false};
  ConvertDensity(source, result, how, [&](double x) { return (x - reference) / reference * 100; });
}

void MomentumToBrhoDistribution(int q, const distribution& source, distribution& result) {
  ConvertAxis(source, result, [&](double p) { return BrhoFromMomentum(p, q); });
}

void BrhoToMomentumDistribution(int q, const distribution& source, distribution& result) {
  ConvertAxis(source, result, [&](double brho) { return MomentumFromBrho(brho, q); });
}

}  // namespace zefa
