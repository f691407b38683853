/*
 * Converts spectra between momentum, energy, rigidity and velocity and checks that the probability
 * in them survives the change of axis. Each conversion reads a source distribution and overwrites
 * a result, replacing the axis that the result was created with. Nonlinear conversions divide by
 * the slope of the new variable and bring the peak to 1, while the momentum and Brho pair only
 * relabels the axis. Expected means and widths come from the single-value kinematics functions, so
 * the two sets of code check each other.
 */
#include "beamline/kinematic_distributions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "foundation/nucleus.h"
#include "numerics/distribution.h"

namespace zefa {
namespace {

TEST(KinematicDistributionsTest, MomentumPeakBecomesTheEnergyPeak) {
  const Celement carbon(6, 6, 6);
  const double p0 = NucleusMomentumFromEnergy(carbon, 100, 0);
  distribution momenta(p0 - 100, p0 + 100, 200);
  // The limits are given relative to the centre p0, not as absolute momenta.
  momenta.SetGaussian(-100, 100, p0, 10);
  distribution energies(0, 1, 10);
  MomentumToEnergyDistribution(carbon, momenta, energies);
  // The result takes over the source's 200 steps and drops the 10 it was created with.
  EXPECT_EQ(energies.GetN(), 200);
  EXPECT_NEAR(energies.MaxValue(), 1, 1e-9);
  EXPECT_NEAR(energies.Mean(), 100, 0.1);
  // dE/dp = beta c / A per nucleon: the width follows.
  const double perMeV = (NucleusEnergyFromMomentum(carbon, p0 + 1, 0) - NucleusEnergyFromMomentum(carbon, p0 - 1, 0)) / 2;
  EXPECT_NEAR(energies.Sigma(), 10 * perMeV, 0.02 * 10 * perMeV);
}

// At rest dE/dp is zero, so dividing by it would give an infinite value at the first point. That
// point is instead continued from the next two along a straight line in the logarithm.
TEST(KinematicDistributionsTest, FirstPointAtZeroEnergyIsExtrapolated) {
  const Celement proton(1, 0, 1);
  // 40 steps have 41 points, hence the inclusive loop.
  distribution momenta(0, 40, 40);
  for (int i = 0; i <= 40; ++i) momenta.PutValue(i, 1.0);
  distribution energies(0, 1, 10);
  MomentumToEnergyDistribution(proton, momenta, energies);
  ASSERT_NEAR(energies.GetXmin(), 0, 1e-4);
  const double v1 = energies.GetValue(1), v2 = energies.GetValue(2);
  // Both neighbours must be positive before their logarithms are taken.
  ASSERT_GT(v1, 0);
  ASSERT_GT(v2, 0);
  // On an evenly spaced axis this reduces to v1 squared / v2.
  const double expected = std::exp(std::log(v1) + (std::log(v2) - std::log(v1)) * (energies.GetX(0) - energies.GetX(1)) /
                                                       (energies.GetX(2) - energies.GetX(1)));
  EXPECT_NEAR(energies.GetValue(0), expected, 1e-12);
}

// A narrow Gaussian in the old variable x becomes a Gaussian in u = f(x) of
// mean f(x0) and width |f'(x0)| sigma; the area under the (max-1) curve grows
// by the same factor, so every point keeps its weight.
TEST(KinematicDistributionsTest, ConversionsFollowTheJacobian) {
  // Charge 18 leaves no electrons on the ion, so its nuclear mass and its mass with charge can
  // both be used in the table.
  const Celement ion(18, 22, 18);
  const double p0 = NucleusMomentumFromEnergy(ion, 100, 0);
  const double brho0 = BrhoFromMomentum(p0, 18);
  const double beta0 = NucleusBetaFromMomentum(ion, p0, 0);
  using Convert = std::function<void(const distribution&, distribution&)>;
  // One conversion with its single-value counterpart f; scaled tells whether the conversion brings
  // the peak to 1.
  struct Case {
    const char* name;
    double x0;
    std::function<double(double)> f;
    Convert convert;
    bool scaled;
  };
  const Case cases[] = {
      {"momentum to energy", p0, [&](double p) { return NucleusEnergyFromMomentum(ion, p, 0); },
       [&](const distribution& s, distribution& r) { MomentumToEnergyDistribution(ion, s, r); }, true},
      {"energy to momentum", 100, [&](double E) { return NucleusMomentumFromEnergy(ion, E, 0); },
       [&](const distribution& s, distribution& r) { EnergyToMomentumDistribution(ion, s, r, false); }, true},
      {"Brho to energy", brho0, [&](double b) { return EnergyFromBrho(b, ion.GetMassWithCharge(18), 18); },
       [&](const distribution& s, distribution& r) { BrhoToEnergyDistribution(ion, 18, s, r); }, true},
      {"energy to Brho", 100, [&](double E) { return BrhoFromEnergy(E, ion.GetNuclearMass(), 18); },
       [&](const distribution& s, distribution& r) { EnergyToBrhoDistribution(ion, 18, s, r); }, true},
      {"momentum to Erho", p0, [&](double p) { return ErhoFromMomentum(p, ion.GetNuclearMass(), 18); },
       [&](const distribution& s, distribution& r) { MomentumToErhoDistribution(ion, 18, s, r); }, true},
      {"momentum to velocity ratio", p0, [&](double p) { return NucleusBetaFromMomentum(ion, p, 0) / beta0; },
       [&](const distribution& s, distribution& r) { MomentumToVelocityRatioDistribution(ion, s, r, beta0); }, true},
      {"momentum to velocity", p0, [&](double p) { return NucleusBetaFromMomentum(ion, p, 0) * kSpeedOfLightCmNs; },
       [&](const distribution& s, distribution& r) { MomentumToVelocityDistribution(ion, s, r); }, true},
      {"relative deviation", p0, [&](double p) { return (p - 0.99 * p0) / (0.99 * p0) * 100; },
       [&](const distribution& s, distribution& r) { RelativeDeviationDistribution(s, r, 0.99 * p0); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A width of 0.2 % keeps f almost straight over the six sigmas on either side, which the
    // linear estimate of the new width relies on.
    const double sigma = 0.002 * c.x0;
    distribution source(0, 1, 200);
    source.SetGaussian(-6 * sigma, 6 * sigma, c.x0, sigma);
    // A peak of 3 separates conversions that normalise from the one that keeps the area.
    source.ScaleValues(3.0);
    // The two points lie 0.0002 x0 apart, which is the divisor.
    const double slope = std::fabs(c.f(c.x0 * 1.0001) - c.f(c.x0 * 0.9999)) / (0.0002 * c.x0);
    distribution result(0, 1, 10);
    c.convert(source, result);
    EXPECT_NEAR(result.Mean(), c.f(c.x0), 0.01 * slope * sigma);
    EXPECT_NEAR(result.Sigma() / (slope * sigma), 1.0, 0.01);
    const double areaRatio = result.IntegralSimpson() / source.IntegralSimpson();
    if (c.scaled) {
      EXPECT_NEAR(result.MaxValue(), 1.0, 1e-9);
      // The source area is proportional to 3 sigma and the result's to 1 x slope x sigma, so their
      // ratio is slope / 3.
      EXPECT_NEAR(areaRatio * 3 / slope, 1.0, 0.01);
    } else {
      // Here the heights shrink by the factor that stretches the axis, leaving the area unchanged.
      EXPECT_NEAR(areaRatio, 1.0, 0.01);
    }
  }
}

TEST(KinematicDistributionsTest, ReferencesOutsideTheirRangeAreReplaced) {
  const Celement ion(6, 6, 6);
  distribution source(0, 1, 50);
  source.SetGaussian(-0.3, 0.3, 1.0, 0.05);
  distribution result(0, 1, 10);
  RelativeDeviationDistribution(source, result, 0.0);
  EXPECT_NEAR(result.Mean(), (1.0 - 0.9999999) / 0.9999999 * 100, 0.05);
  const double p0 = NucleusMomentumFromEnergy(ion, 100, 0);
  source.SetGaussian(-30, 30, p0, 5);
  MomentumToVelocityRatioDistribution(ion, source, result, 1.0);
  EXPECT_NEAR(result.Mean(), BetaFromEnergy(100) / 0.9999999, 1e-3);
}

TEST(KinematicDistributionsTest, LinearConversionsMoveOnlyTheAxis) {
  distribution momenta(1000, 2000, 20);
  for (int i = 0; i <= 20; ++i) momenta.PutValue(i, i - 5.0);
  distribution brho(0, 1, 20);
  MomentumToBrhoDistribution(6, momenta, brho);
  EXPECT_DOUBLE_EQ(brho.GetXmin(), BrhoFromMomentum(1000, 6));
  EXPECT_DOUBLE_EQ(brho.GetXmax(), BrhoFromMomentum(2000, 6));
  // Negative contents are cut to 0: point 3 holds -2 and becomes 0, point 12 holds 7 and keeps it.
  for (int i = 0; i <= 20; ++i) EXPECT_EQ(brho.GetValue(i), std::max(i - 5.0, 0.0));
  distribution back(0, 1, 20);
  BrhoToMomentumDistribution(6, brho, back);
  // Only the axis survives the round trip; the negative values cut above are lost.
  EXPECT_NEAR(back.GetXmin(), 1000, 1e-9);
  EXPECT_NEAR(back.GetXmax(), 2000, 1e-9);
}

}  // namespace
}  // namespace zefa
