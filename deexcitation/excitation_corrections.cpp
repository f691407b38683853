/*
 * Lowers the excitation energies of prefragments, for single values or for the whole distribution
 * held by a Fireball. ThermalizationCorrection scales each grid energy by ThermalizationFactor,
 * and ApplyLimitingTemperature passes each one through LimitedExcitation and then smooths the
 * result. Both work on copies and assign them back once the new energies are complete. The
 * thermalization path needs gProjectile to be set.
 */
#include "deexcitation/excitation_corrections.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "deexcitation/decay_widths.h"
#include "deexcitation/fireball.h"
#include "numerics/guarded_exp.h"
#include "deexcitation/level_density.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/projectile.h"
#include "numerics/array_order.h"
#include "numerics/distribution2.h"

namespace zefa {

namespace {

constexpr int kPassageSteps = 32;
constexpr int kParabolic = 3;

}  // namespace

double ThermalizationFactor(double E, int A, double chord1, double chord2) {
  const double beamEnergy = gProjectile->GetEnergy();
  if (A >= gProjectile->GetA() || A < 1 || E <= 0 || beamEnergy <= 0) return 1.0;
  // The lower bound also keeps the division by tau away from zero.
  const double tau = std::clamp(gFireballSettings.thermalizationTime * kThermalizationTimeUnit, 1e-25, 1e-18);
  // The longer chord counts fully and the shorter one in part: 10 and 5 fm give 12.37 fm.
  const double length = std::max(chord1, chord2) + 0.474 * std::min(chord1, chord2);
  const double t = length / (BetaFromEnergy(beamEnergy) * kSpeedOfLightFmPerS);
  // At x = 0 the exponent becomes -E * t / (2 * A * tau), so the share falls with energy per
  // nucleon and with passage time.
  const double k = (E / A / t) / tau;
  double sum = 0;
  for (int i = 0; i <= kPassageSteps; ++i) {
    const double x = i * t / kPassageSteps;
    const double w = SafeExp((x * x - t * t) * k / 2);
    // Trapezoidal rule: the two end points count half, so dividing by the number of steps gives
    // the mean over the passage.
    sum += i == 0 || i == kPassageSteps ? w / 2 : w;
  }
  return sum / kPassageSteps;
}

double ThermalizationCorrection(Fireball& fireball, int A, double& mean, double& sigma) {
  double middle = 1.0;
  distribution& excitation = fireball.Excitation();
  if (fireball.CachedThermalization() != 0 && excitation.IntegralSimpson() > 0) {
    // Locate has to run first, as the chords used below are read from its result.
    fireball.Locate(A, true, false);
    const LocatedPrefragment& located = fireball.Located();
    distribution2 copy(excitation);
    const int n = copy.GetN();
    std::vector<double> energies(n + 1);
    for (int i = 0; i <= n; ++i) {
      const double E = copy.GetXAt(i);
      const double f = ThermalizationFactor(E, A, located.targetChord, located.projectileChord);
      energies[i] = E * f;
      if (i == n / 2) middle = f;
    }
    // The factor falls as E grows, so E * f need not rise along the grid. If it does not, the
    // energies are sorted and given to the points by position before resampling.
    if (ArrayDirection(energies.data(), n + 1) == 1) {
      copy.TransformVariable(energies.data(), 0, nullptr, false);
    } else {
      SortAscending(n + 1, energies.data(), nullptr);
      copy.SetXValues(energies.data());
      copy.Resample(energies[0], energies[n], kParabolic, false, true, false);
    }
    copy.NormalizeToMax(true);
    excitation.Assign(copy);
  }
  mean = excitation.RecomputeMean();
  sigma = excitation.RecomputeSigma();
  return middle;
}

double LimitedExcitation(const Celement& nucleus, double E) {
  if (gExcitationModelOptions.limitTemperature == 0) return E;
  if (E < 0) return 0.0;
  const double T = NuclearTemperature(nucleus, E, false);
  const double limit = BreakupTemperature(nucleus.GetA());
  // The excess is zero at the limit, so the result joins the unlimited branch without a jump. With
  // a limit of 5, T = 9 becomes 5.12. A limit below 1 switches the correction off.
  if (limit >= 1 && T >= limit) return ExcitationFromTemperature(nucleus, limit + 0.03 * (T - limit), false);
  return E;
}

double ThermalExcitationRatio(const Celement& nucleus, double& E, double& width) {
  if (E <= 0) return 0.0;
  const double old = E;
  E = LimitedExcitation(nucleus, E);
  if (E <= 0) return 0.0;
  const double r = E / old;
  // The same ratio is applied to the width, which keeps the relative width unchanged.
  width *= r;
  return r;
}

void ApplyLimitingTemperature(Fireball& fireball, const Celement& nucleus) {
  if (gExcitationModelOptions.limitTemperature == 0) return;
  distribution& excitation = fireball.Excitation();
  const int n = excitation.GetN();
  if (n < 1) return;
  distribution2 shape(excitation);
  distribution2 widths(excitation);
  std::vector<double> energies(n + 1);
  bool limited = false;
  for (int i = 0; i <= n; ++i) {
    energies[i] = LimitedExcitation(nucleus, shape.GetXAt(i));
    limited = limited || energies[i] != shape.GetXAt(i);
  }
  // Leaving here spares an unaffected distribution the resampling and folding, which would alter
  // it.
  if (!limited) return;
  // A point is smoothed over its interval as the limit compresses it, at least over one
  // interval of the grid the result is put on.
  std::vector<double> compressed(n + 1);
  double lo = 1e50, hi = 0;
  for (int i = 0; i <= n; ++i) {
    // The clamped indices make both spans equal at the ends. For energies 0, 10, 20, 24 the third
    // point gets (10 + 4) / 2 = 7 and the last gets 4. This needs n >= 1, which is checked above.
    const double below = energies[std::max(i, 1)] - energies[std::max(i, 1) - 1];
    const double above = energies[std::min(i, n - 1) + 1] - energies[std::min(i, n - 1)];
    compressed[i] = std::fabs(below + above) / 2;
    // The range is widened by each point's own width to leave room for the smoothing.
    hi = std::max(hi, energies[i] + compressed[i]);
    lo = std::min(lo, energies[i] - compressed[i]);
  }
  lo = std::max(lo, 0.0);
  const double w0 = (hi - lo) / n;
  for (int i = 0; i <= n; ++i) widths.PutValue(i, std::max(compressed[i], w0));
  shape.TransformVariable(energies.data(), 0, nullptr, false);
  // This holds a width per energy and no spectrum, so its values simply move to the new energies.
  widths.SetXValues(energies.data());
  shape.Resample(lo, hi, kParabolic, false, true, false);
  // Same range as for the shape, so that index i means the same energy in sigmas and in the
  // excitation distribution when folding.
  widths.Resample(lo, hi, kParabolic, false, true, false);
  excitation.Assign(shape);
  std::vector<double> sigmas(n + 1);
  for (int i = 0; i <= n; ++i) sigmas[i] = widths.GetValue(i);
  excitation.FoldVariableWidth(sigmas.data(), nullptr, false);
}

}  // namespace zefa
