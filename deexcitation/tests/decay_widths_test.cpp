/*
 * Tests how an excited nucleus shares its decay among particle emission, fission, gamma and
 * breakup. A nucleus is built from Z, N and a third argument; a call to Widths at one energy then
 * fills the branching ratios, which stay readable until the next call. Thresholds, barriers and
 * width factors can be read without that call. Results also depend on global settings, channel
 * switches and options, so the tests set these first and the fixture puts them back. Free
 * functions for breakup temperature, fission dissipation and dipole strength are checked against
 * closed formulas.
 */
#include "deexcitation/decay_widths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "deexcitation/bass_fusion.h"
#include "settings/channel_flags.h"
#include "foundation/constants.h"
#include "foundation/nuclear_properties.h"
#include "foundation/tests/mass_model_fixture.h"
#include "settings/evaporation_settings.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

class DecayWidthsTest : public testing::MassModelTest {
 protected:
  void SetUp() override {
    MassModelTest::SetUp();
    gEvaporationSettings.NPevaporation = 8;
  }
  // The settings, switches and options are globals that outlive a test. Without this reset, the
  // manual barrier mode or closed channels of one test would change the numbers of the next.
  void TearDown() override {
    gEvaporationSettings = EvaporationSettings{};
    gEvaporationChannels = kDefaultChannelSwitches;
    *gOptions = ProgramOptions();
    MassModelTest::TearDown();
  }
  static double BranchingSum(const SCelement& nucleus) {
    double sum = 0;
    for (int k = 0; k < kDecayChannelCount; ++k) sum += nucleus.Branching(k);
    return sum;
  }
};

TEST_F(DecayWidthsTest, BranchingRatiosAddUpToOne) {
  gEvaporationChannels = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (const auto& [Z, N] : {std::pair{50, 70}, {92, 146}, {82, 126}}) {
    SCelement nucleus(Z, N, 10);
    for (double E : {5.0, 20.0, 80.0, 400.0}) {
      for (int mode : {kWidthsWithoutFission, kWidthsFullGamma, kWidthsGammaBelowThreshold}) {
        const long double total = nucleus.Widths(E, mode);
        // A total of 0 leaves no widths to share out, so the sum is checked only when some channel
        // is open.
        if (total > 0) {
          EXPECT_NEAR(BranchingSum(nucleus), 1.0, 1e-9) << Z << " " << E << " " << mode;
        }
      }
    }
  }
}

TEST_F(DecayWidthsTest, ThresholdsAndClosedChannels) {
  SCelement nucleus(50, 70, 0);
  // The key packs Z in the thousands: 50 * 1000 + 70.
  EXPECT_EQ(nucleus.GetKey(), 50070);
  EXPECT_DOUBLE_EQ(nucleus.Threshold(kChannel1n), NuclearProperty(nucleus, kSn));
  // Q is the energy released, while a threshold is the energy needed, hence the opposite sign.
  EXPECT_DOUBLE_EQ(nucleus.Threshold(kChannelAlpha), -NuclearProperty(nucleus, kQAlpha));
  EXPECT_EQ(nucleus.CoulombBarrierOf(kChannel1n), 0.0);
  EXPECT_GT(nucleus.CoulombBarrierOf(kChannelAlpha), nucleus.CoulombBarrierOf(kChannel1p));
  EXPECT_DOUBLE_EQ(nucleus.ResidualMass(kChannelAlpha), 116 * kAtomicMassUnitMeV);
  EXPECT_DOUBLE_EQ(nucleus.WidthFactor(kChannelFission), kInverseTwoPi);
  EXPECT_EQ(nucleus.WidthFactor(kChannelBreakup), 0.0);
  EXPECT_LE(nucleus.LowestThreshold(true), nucleus.LowestThreshold(false));
  // A residual nucleus without protons closes the channel.
  SCelement hydrogen(1, 2, 0);
  EXPECT_EQ(hydrogen.ResidualMass(kChannel1p), 0.0);
  EXPECT_EQ(hydrogen.WidthFactor(kChannel1p), 0.0);
}

// 238U. Hand values with tunnelling: singly charged particles 1.44 Z1 Z2 /
// (1.22 (A1^1/3 + A2^1/3) + dR), dR(238) = 6.7591 fm in the AUTO mode and
// "R_Evaporation" in the manual one; alpha and 3He 0.99 x 1.44 Z1 Z2 /
// (1.5 (A1^1/3 + A2^1/3)) (Dostrovsky's k at Z 90). Without tunnelling
// everything meets 1.438 Z1 Z2 / (1.36 (A1^1/3 + A2^1/3) + 0.5).
TEST_F(DecayWidthsTest, EmissionBarriersOfUranium) {
  struct Case {
    int manual, tunnelling;
    double proton, triton, alpha, helium3;
  };
  // The first case has Tunnelling off yet expects the tunnelling barriers, because AUTO mode uses
  // them there: for the proton 1.44 * 91 / (1.22 * 7.1885 + 6.7591) = 8.4384, with 7.1885 =
  // 237^1/3 + 1. Manual mode without tunnelling gives 1.438 * 91 / (1.36 * 7.1885 + 0.5) =
  // 12.7339.
  for (const Case& c : {Case{0, 0, 8.4384, 8.1659, 22.0748, 22.4703}, Case{1, 1, 9.0560, 8.7429, 22.0748, 22.4703},
                        Case{1, 0, 12.7339, 12.0562, 23.4467, 23.8474}}) {
    gEvaporationSettings.Mode_manual = c.manual;
    gEvaporationSettings.Tunnelling = c.tunnelling;
    // Built after the settings are assigned and anew for each case, so that no barrier from the
    // previous case is carried over.
    const SCelement uranium(92, 146, 0);
    EXPECT_NEAR(uranium.CoulombBarrierOf(kChannel1p), c.proton, 1e-4) << c.manual << c.tunnelling;
    EXPECT_NEAR(uranium.CoulombBarrierOf(kChannelTriton), c.triton, 1e-4) << c.manual << c.tunnelling;
    EXPECT_NEAR(uranium.CoulombBarrierOf(kChannelAlpha), c.alpha, 1e-4) << c.manual << c.tunnelling;
    EXPECT_NEAR(uranium.CoulombBarrierOf(kChannel3He), c.helium3, 1e-4) << c.manual << c.tunnelling;
  }
}

// With tunnelling the alpha barrier stays within 5 % of the Bass fusion
// barrier of the alpha on the daughter over the chart (the extra distance of
// singly charged particles would put it 14-28 % lower above Z 40).
TEST_F(DecayWidthsTest, AlphaBarrierFollowsTheBassBarrier) {
  for (const auto& [Z, N] : {std::pair{22, 24}, {40, 50}, {50, 80}, {62, 88}, {82, 126}, {92, 146}}) {
    const SCelement nucleus(Z, N, 0);
    BassFusionResult bass;
    BassFusion(Celement(2, 2), Celement(Z - 2, N - 2), 100, bass, 0, 0);
    EXPECT_NEAR(nucleus.CoulombBarrierOf(kChannelAlpha) / bass.barrier, 1.0, 0.05) << Z;
  }
}

TEST_F(DecayWidthsTest, OnlyGammaKeepsTheWholePopulation) {
  gEvaporationChannels = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  SCelement nucleus(50, 70, 0);
  for (double E : {2.0, 15.0, 60.0}) {
    nucleus.Widths(E, kWidthsGammaBelowThreshold);
    EXPECT_DOUBLE_EQ(nucleus.Branching(kChannelGamma), 1.0) << E;
  }
  // With all switches off the total width is 0, yet gamma still gets the ratio 1, so the
  // population is not lost.
  gEvaporationChannels = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(nucleus.Widths(15.0, kWidthsGammaBelowThreshold), 0.0L);
  EXPECT_DOUBLE_EQ(nucleus.Branching(kChannelGamma), 1.0);
}

TEST_F(DecayWidthsTest, OddNucleusBelowItsNeutronThresholdStillEmitsOne) {
  for (int Z = 20; Z <= 60; ++Z) {
    // N starts at Z + 1 and moves by 2, which keeps Z + N odd.
    for (int N = Z + 1; N <= 3 * Z; N += 2) {
      const Celement candidate(Z, N);
      const double Sn = NuclearProperty(candidate, kSn), S2n = NuclearProperty(candidate, kS2n);
      // The margins of 0.2 keep the energy chosen below clearly between the two thresholds: S2n =
      // 2 and Sn = 3 give E = 2.5, enough for two neutrons together but too little for one by its
      // own threshold.
      if (!(S2n > 0.2 && Sn > S2n + 0.2 && Sn != kAbsentValue)) continue;
      SCelement nucleus(Z, N, 0);
      const double E = 0.5 * (S2n + Sn);
      ASSERT_GT(nucleus.Widths(E, kWidthsGammaBelowThreshold), 0.0L);
      EXPECT_GT(nucleus.Branching(kChannel1n), 0.0);
      EXPECT_DOUBLE_EQ(nucleus.Threshold(kChannel1n), Sn);  // restored
      return;
    }
  }
  // The search depends on the mass formula, so finding no such nucleus skips the test instead of
  // failing it.
  GTEST_SKIP() << "no nucleus with 0 < S2n < Sn in the formula masses";
}

TEST_F(DecayWidthsTest, BreakupTakesOverFarAboveTheLimitingTemperature) {
  SCelement nucleus(50, 70, 0);
  nucleus.Widths(10.0, kWidthsGammaBelowThreshold);
  EXPECT_EQ(nucleus.Branching(kChannelBreakup), 0.0);
  nucleus.Widths(1500.0, kWidthsGammaBelowThreshold);  // T near 20 MeV against about 6.6 MeV
  EXPECT_GT(nucleus.Branching(kChannelBreakup), 0.999);
  EXPECT_NEAR(BreakupTemperature(150), 5.9, 1e-12);
  EXPECT_NEAR(BreakupTemperature(100), 6.8375, 1e-12);
  // Three different values show which one is used: A = 300 takes the second. They apply at once,
  // without building a nucleus.
  gOptions->BreakupTemperature = {3.0, 2.0, 1.0};
  EXPECT_EQ(BreakupTemperature(300), 2.0);
}

TEST_F(DecayWidthsTest, BreakupSettingsAreRaisedToTheirMinima) {
  gOptions->BreakupDiffuseness = 0;
  gOptions->BreakupTemperature = {0, 0, 0};
  // Constructing a nucleus writes the minima back into the global options, so the checks below
  // read the options and not the nucleus.
  SCelement nucleus(50, 70, 0);
  EXPECT_EQ(gOptions->BreakupDiffuseness, 0.001);
  EXPECT_EQ(gOptions->BreakupTemperature[1], 0.01);
}

TEST(DissipationOfFission, KramersAndTransientTime) {
  // This is sqrt(1 + g^2) - g with g = beta / (2 w) = 2 / (2 * 1.51927) = 0.6582, using the beta
  // and w below.
  EXPECT_NEAR(KramersFactor(), 0.53897, 5e-6);
  const double beta = 2.0, w = 1.5192700020954757;
  const double Lg = std::log(10 * 5.0 / 1.5);
  // Here Lg = ln(33.33) = 3.507, so the two branches are 1.753 and 1.519; the larger wins and the
  // time is 1.753e-21.
  EXPECT_NEAR(FissionTransientTime(5.0, 1.5), std::max(Lg / beta, beta * Lg / (2 * w * w)) * 1e-21, 1e-30);
  // 10 * 0.01 / 2 = 0.05 has a negative logarithm, and the time is cut to 0 instead of turning
  // negative.
  EXPECT_EQ(FissionTransientTime(0.01, 2.0), 0.0);  // ln(10 B / T) < 0
}

TEST(GiantDipole, PeaksAtTheResonanceEnergy) {
  for (double A : {60.0, 90.0, 140.0, 208.0, 238.0}) {
    const double EG = 40.3 * std::pow(A, -0.2);
    const double systematics = 31.2 * std::pow(A, -1.0 / 3) + 20.6 * std::pow(A, -1.0 / 6);
    // For A = 208 the single power gives 13.86 and the two-term systematics 5.27 + 8.46 = 13.73,
    // about 1 % apart.
    EXPECT_NEAR(EG / systematics, 1.0, 0.05) << A;
    EXPECT_DOUBLE_EQ(GiantDipoleStrength(A, EG), 2.5 * A);
    EXPECT_LT(GiantDipoleStrength(A, 0.9 * EG), 2.5 * A);
    EXPECT_LT(GiantDipoleStrength(A, 1.1 * EG), 2.5 * A);
  }
  EXPECT_NEAR(40.3 * std::pow(208.0, -0.2), 13.86, 0.005);
  EXPECT_EQ(GiantDipoleStrength(100, 0), 0.0);
}

}  // namespace
}  // namespace zefa
