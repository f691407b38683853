/*
 * Tests the electromagnetic excitation of 238U on lead, from the virtual photon number through the
 * excitation function to the fission probability. The excitation function is checked point by
 * point, for the consistency of its modes and at the edges of its input, and then as an integral
 * over energy against fixed values in barns. The fission calculation works with the global
 * evaporation settings and channel switches, so its test compares them with copies taken before
 * the call.
 */
#include "deexcitation/electromagnetic_excitation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "deexcitation/evaporation_settings_override.h"
#include "deexcitation/tests/evaporation_fixture.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"
#include "numerics/distribution.h"

namespace zefa {
namespace {

const Celement kUranium(92, 146);

class ElectromagneticExcitationTest : public testing::EvaporationTest {
 protected:
  // Simpson's rule of mode m over [2, 85] MeV in mb.
  double Integral(double Eb, int mode) {
    const Compound lead(82, 1.0, kMgPerCm2);
    // The number of intervals must stay even, since Simpson's weights run 1, 4, 2, ..., 4, 1; 830
    // intervals over 83 MeV give steps of 0.1 MeV.
    const int n = 830;
    const double h = 83.0 / n;
    double sum = 0;
    for (int i = 0; i <= n; ++i) {
      const double w = i == 0 || i == n ? 1 : i % 2 ? 4 : 2;
      sum += w * EMExcitationFunction(2 + i * h, kUranium, lead, Eb, mode);
    }
    return sum * h / 3;
  }
};

TEST_F(ElectromagneticExcitationTest, ModeThreeIsTheSumAndBadInputIsRefused) {
  const Compound lead(82, 1.0, kMgPerCm2);
  for (double E : {5.0, 13.0, 25.0, 60.0}) {
    double sum = 0;
    for (int m = 0; m < 3; ++m) sum += EMExcitationFunction(E, kUranium, lead, 1000, m);
    EXPECT_NEAR(EMExcitationFunction(E, kUranium, lead, 1000, 3), sum, 1e-12 * sum) << E;
  }
  EXPECT_EQ(EMExcitationFunction(10, kUranium, lead, 1000, 4), kAbsentValue);
  // A vanishing photon or beam energy counts as valid input and gives exactly 0, whereas the
  // unknown mode above gives the absent value.
  EXPECT_EQ(EMExcitationFunction(1e-6, kUranium, lead, 1000, 0), 0.0);
  EXPECT_EQ(EMExcitationFunction(10, kUranium, lead, 1e-6, 0), 0.0);
}

// Bertulani and Baur, Phys. Rep. 163 (1988) 299: the E1 photon number for small xi.
TEST_F(ElectromagneticExcitationTest, DipolePhotonNumberApproachesTheLogarithmicForm) {
  const Compound lead(82, 1.0, kMgPerCm2);
  for (double Eb : {130.0, 1000.0, 5000.0}) {
    const double beta = BetaFromEnergy(Eb);
    for (double E : {0.01, 0.1, 1.0}) {
      double xi = 0;
      const double N = VirtualPhotonNumber(E, kUranium, lead, Eb, 0, &xi);
      // The logarithmic form holds for small xi only. With radii summing to 14.26 fm, xi is about
      // 0.132 E at 130 MeV/u, so 0.01 MeV is compared there while 0.1 MeV, at about 0.013, is
      // skipped.
      if (xi > 1e-2) continue;
      const double approx = 2 / kPi * kFineStructure * 82 * 82 * (std::log(1.123 / xi) - 0.5 * beta * beta) /
                            (beta * beta);
      EXPECT_NEAR(N / approx, 1.0, 2e-4) << Eb << " " << E << " xi " << xi;
    }
  }
}

TEST_F(ElectromagneticExcitationTest, UraniumOnLeadIntegrals) {
  const Compound lead(82, 1.0, kMgPerCm2);
  double xi = 0;
  // This xi, about 0.40 here, only scales the tolerance of the comparison that follows.
  VirtualPhotonNumber(10, kUranium, lead, 1000, 0, &xi);
  // radii 7.301 + 6.959 fm
  EXPECT_NEAR(AdiabaticityParameter(10, kUranium, lead, 1000),
              10 * (7.301 + 6.959) / (GammaFromEnergy(1000) * kHbarMeVs * BetaFromEnergy(1000) * 2.99792458e23),
              1e-3 * xi);
  struct Case {
    double Eb;
    int mode;
    double barns;
  };
  for (const Case& c : {Case{1000, 0, 5.78}, Case{1000, 3, 6.63}, Case{500, 0, 4.39}, Case{500, 3, 5.28}})
    EXPECT_NEAR(Integral(c.Eb, c.mode) / 1000, c.barns, 0.005 * c.barns) << c.Eb << " mode " << c.mode;
}

TEST_F(ElectromagneticExcitationTest, FissionProbabilityCoversTheBarrierAndRestoresSettings) {
  UseBeam(92, 146, 1000, 82, 100);
  gEvaporationSettings.NPevaporation = 24;
  gEvaporationSettings.TakeAccountUnstable = 0;
  gEvaporationChannels = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  // The copies are taken after the values are set by hand, so they hold what the call has to put
  // back.
  const EvaporationSettings settings = gEvaporationSettings;
  const ChannelSwitches channels = gEvaporationChannels;
  distribution D(2, 50, 4);
  EMFissionProbability(false, D, 1000, 1.0);
  EXPECT_GT(D.GetXmax() - D.GetXmin(), 1.999);
  EXPECT_GT(D.GetXmin(), 2.0);  // the barrier of 238U
  EXPECT_EQ(gEvaporationSettings.NPevaporation, settings.NPevaporation);
  EXPECT_EQ(gEvaporationSettings.TakeAccountUnstable, settings.TakeAccountUnstable);
  EXPECT_EQ(gEvaporationChannels, channels);

  // The settings have to come back from interrupted runs too, not only from completed ones.
  Recorder().QueueEscapes(3);  // the runs of a parent window poll Escape
  EMFissionProbability(true, D, 1000, 1.0);
  EXPECT_EQ(gEvaporationSettings.NPevaporation, settings.NPevaporation);
  EXPECT_EQ(gEvaporationSettings.StateDensityMode, settings.StateDensityMode);
  EXPECT_EQ(gEvaporationChannels, channels);
}

}  // namespace
}  // namespace zefa
