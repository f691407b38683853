/*
 * Carries a distribution of momentum into one of energy, or back, by converting each grid point
 * with the ion's kinematics and letting distribution2 change the variable. Both directions share
 * one template that works on a copy and then overwrites the result. Mean and sigma come last,
 * after the first point of an energy distribution has been repaired.
 */
#include "reactions/kinematic_distributions.h"

#include <cmath>
#include <vector>

#include "foundation/kinematics.h"
#include "numerics/distribution2.h"

namespace zefa {

namespace {

inline constexpr double kZeroEndTolerance = 0.0001;

// A lower end at 0: value 0 from the straight line of ln(value) through points 1 and 2.
void ExtrapolateFirstPoint(distribution& d) {
  // GetN() is the last index, so 2 is the least that gives the points 1 and 2 used below.
  if (d.GetN() < 2 || std::fabs(d.GetXmin()) > kZeroEndTolerance) return;
  const double v1 = d.GetValue(1), v2 = d.GetValue(2);
  if (v1 <= 0 || v2 <= 0) return;
  const double x0 = d.GetX(0), x1 = d.GetX(1), x2 = d.GetX(2);
  const double slope = (std::log(v2) - std::log(v1)) / (x2 - x1);
  // With x = 0, 1, 2 and values 2 and 4 at points 1 and 2, the slope is ln 2 and point 0 becomes
  // 1.
  d.PutValue(0, std::exp(std::log(v1) + slope * (x0 - x1)));
}

// The density over the new variable of every point, scaled to maximum 1.
template <typename Convert>
void ChangeVariable(const distribution& source, distribution& result, Convert convert, bool lookup) {
  distribution2 work(source);
  std::vector<double> u(work.GetN() + 1);
  for (int i = 0; i <= work.GetN(); ++i) u[i] = convert(work.GetXAt(i));
  work.TransformVariable(u.data(), 0, nullptr, lookup);
  work.NormalizeToMax(true);
  result.Assign(work);
}

}  // namespace

void MomentumToEnergyDistribution(const Celement& ion, const distribution& source, distribution& result) {
  ChangeVariable(source, result, [&](double p) { return NucleusEnergyFromMomentum(ion, p, 0); }, false);
  ExtrapolateFirstPoint(result);
  result.ComputeMeanAndSigma();
}

void EnergyToMomentumDistribution(const Celement& ion, const distribution& source, distribution& result,
                                  bool lookup) {
  ChangeVariable(source, result, [&](double e) { return NucleusMomentumFromEnergy(ion, e, 0); }, lookup);
  result.ComputeMeanAndSigma();
}

}  // namespace zefa
