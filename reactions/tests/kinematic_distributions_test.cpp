/*
 * Converts momentum distributions of a nucleus to energy per nucleon and checks peak, width and
 * the point at zero energy, where the conversion factor has no finite value.
 */
#include "reactions/kinematic_distributions.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/kinematics.h"
#include "foundation/nucleus.h"
#include "numerics/distribution.h"

namespace zefa {
namespace {

TEST(KinematicDistributionsTest, MomentumPeakBecomesTheEnergyPeak) {
  const Celement carbon(6, 6, 6);
  const double p0 = NucleusMomentumFromEnergy(carbon, 100, 0);
  distribution momenta(p0 - 100, p0 + 100, 200);
  momenta.SetGaussian(-100, 100, p0, 10);
  distribution energies(0, 1, 10);
  MomentumToEnergyDistribution(carbon, momenta, energies);
  // The output began with 10 bins from 0 to 1, so the conversion must replace its grid by that of
  // the input.
  EXPECT_EQ(energies.GetN(), 200);
  EXPECT_NEAR(energies.MaxValue(), 1, 1e-9);
  EXPECT_NEAR(energies.Mean(), 100, 0.1);
  // dE/dp = beta c / A per nucleon: the width follows.
  const double perMeV = (NucleusEnergyFromMomentum(carbon, p0 + 1, 0) - NucleusEnergyFromMomentum(carbon, p0 - 1, 0)) / 2;
  // At 100 MeV/u beta is about 0.43, so the slope is near 0.036 and 10 MeV/c become about 0.36
  // MeV/u.
  EXPECT_NEAR(energies.Sigma(), 10 * perMeV, 0.02 * 10 * perMeV);
}

TEST(KinematicDistributionsTest, FirstPointAtZeroEnergyIsExtrapolated) {
  const Celement proton(1, 0, 1);
  distribution momenta(0, 40, 40);
  for (int i = 0; i <= 40; ++i) momenta.PutValue(i, 1.0);
  distribution energies(0, 1, 10);
  MomentumToEnergyDistribution(proton, momenta, energies);
  ASSERT_NEAR(energies.GetXmin(), 0, 1e-4);
  const double v1 = energies.GetValue(1), v2 = energies.GetValue(2);
  // Both neighbours must be positive before their logarithms are taken.
  ASSERT_GT(v1, 0);
  ASSERT_GT(v2, 0);
  // Straight line in the logarithm through points 1 and 2, carried back to point 0: with equal
  // spacing, values 2 and 1 would give 4.
  const double expected = std::exp(std::log(v1) + (std::log(v2) - std::log(v1)) * (energies.GetX(0) - energies.GetX(1)) /
                                                       (energies.GetX(2) - energies.GetX(1)));
  EXPECT_NEAR(energies.GetValue(0), expected, 1e-12);
}

}  // namespace
}  // namespace zefa
