// Dirac phase shifts of a point charge and of a uniformly charged sphere against direct
// integration of the radial equations.

#include <cmath>
#include <complex>
#include <numbers>

#include <gtest/gtest.h>

#include "foundation/constants.h"
#include "platform/energyloss/dirac_phase_shifts.h"

namespace zefa {
namespace {

TEST(DiracPhaseShifts, LogGammaAgreesWithKnownValues) {
  for (double x : {0.3, 1.0, 2.5, 7.0, 20.0, -0.48, -2.77})
    EXPECT_NEAR(LogGamma({x, 0.0}).real(), std::lgamma(x), 1e-10) << x;
  // |Gamma(1 + iy)|^2 = pi y / sinh(pi y).
  for (double y : {0.05, 0.7, 3.0}) {
    const double expected = 0.5 * std::log(std::numbers::pi * y / std::sinh(std::numbers::pi * y));
    EXPECT_NEAR(LogGamma({1.0, y}).real(), expected, 1e-10) << y;
  }
}

// Far phase (modulo pi) of the regular solution of the radial Dirac equations for an electron
// of momentum k = beta gamma (hbar = m c = 1) in the field of charge alpha z, spread over a
// sphere of radius R or (R = 0) concentrated in a point; the Pruefer angle theta = atan(F/G)
// is integrated out to rMax, where G ~ cos(kr + y ln 2kr + phase).
double IntegratedPhase(int kappa, double alphaZ, double k, double radius, double rMax) {
  const double e = std::sqrt(1.0 + k * k);
  const double y = alphaZ * e / k;
  const double start = 1e-4 * (radius > 0.0 ? radius : 0.02);
  auto potential = [&](double r) {
    return r < radius ? -alphaZ * (3.0 - r * r / (radius * radius)) / (2.0 * radius)
                      : -alphaZ / r;
  };
  // d theta / d ln r = kappa sin 2 theta - r ((E - V) - cos 2 theta).
  auto rate = [&](double theta, double r) {
    return kappa * std::sin(2.0 * theta) - r * ((e - potential(r)) - std::cos(2.0 * theta));
  };
  double theta;
  if (radius > 0.0) {
    const double v0 = potential(0.0);
    theta = kappa < 0 ? std::atan(-(e - 1.0 - v0) / (1.0 - 2.0 * kappa) * start)
                      : std::atan2(1.0, (e + 1.0 - v0) / (2.0 * kappa + 1.0) * start);
  } else {
    const double s = std::sqrt(kappa * kappa - alphaZ * alphaZ);
    theta = std::atan2(s + kappa, alphaZ);
  }
  // RK4 in ln r up to r = 2 / E, beyond the nucleus, then in r.
  double t = std::log(start);
  const double tSwitch = std::log(2.0 / e);
  const int steps = 4000;
  const double ht = (tSwitch - t) / steps;
  for (int i = 0; i < steps; ++i, t += ht) {
    auto f = [&](double th, double tt) { return rate(th, std::exp(tt)); };
    const double k1 = f(theta, t), k2 = f(theta + 0.5 * ht * k1, t + 0.5 * ht);
    const double k3 = f(theta + 0.5 * ht * k2, t + 0.5 * ht), k4 = f(theta + ht * k3, t + ht);
    theta += ht / 6.0 * (k1 + 2.0 * k2 + 2.0 * k3 + k4);
  }
  double r = std::exp(tSwitch);
  const double hr = 0.02 / e;
  for (; r < rMax; r += hr) {
    auto f = [&](double th, double rr) { return rate(th, rr) / rr; };
    const double k1 = f(theta, r), k2 = f(theta + 0.5 * hr * k1, r + 0.5 * hr);
    const double k3 = f(theta + 0.5 * hr * k2, r + 0.5 * hr), k4 = f(theta + hr * k3, r + hr);
    theta += hr / 6.0 * (k1 + 2.0 * k2 + 2.0 * k3 + k4);
  }
  // F/G = -sqrt((E - 1)/(E + 1)) tan(kr + y ln 2kr + phase).
  return std::atan(-std::tan(theta) * std::sqrt((e + 1.0) / (e - 1.0))) -
         (k * r + y * std::log(2.0 * k * r));
}

double ModuloPi(double x) { return x - std::numbers::pi * std::round(x / std::numbers::pi); }

TEST(DiracPhaseShifts, NuclearSizeShiftsFollowTheRadialEquations) {
  const double alphaZ = 92.0 * kFineStructureConstant;
  const double radius = NuclearChargeRadius(238.0);
  EXPECT_NEAR(radius * kHbarC / kElectronMassMeV, 7.437, 0.001);  // fm
  for (double k : {1.8, 12.0, 60.0}) {
    const NuclearSizeShifts shifts = NuclearSizePhaseShifts(alphaZ, k, radius);
    for (int kappa : {-1, 1, -2, 2}) {
      const double rMax = 1500.0 / k;
      const double integrated = IntegratedPhase(kappa, alphaZ, k, radius, rMax) -
                                IntegratedPhase(kappa, alphaZ, k, 0.0, rMax);
      // Reading the far phase at a finite radius leaves a part of relative size 1/(k rMax).
      EXPECT_NEAR(ModuloPi(shifts.Of(kappa) - integrated), 0.0, 1e-4 + 1e-3 * std::abs(integrated))
          << k << " " << kappa;
    }
  }
}

TEST(DiracPhaseShifts, PointChargeHasNoSizeShifts) {
  const NuclearSizeShifts none = NuclearSizePhaseShifts(0.5, 10.0, 0.0);
  EXPECT_EQ(none.Of(-1), 0.0);
  EXPECT_EQ(none.Of(3), 0.0);
  // Partial waves far outside the nucleus keep their point-charge phases.
  const NuclearSizeShifts u = NuclearSizePhaseShifts(0.67, 10.0, NuclearChargeRadius(238.0));
  EXPECT_LT(std::abs(u.Of(-1)), 0.2);
  EXPECT_GT(std::abs(u.Of(-1)), 1e-3);
  EXPECT_EQ(u.Of(-30), 0.0);
}

}  // namespace
}  // namespace zefa
