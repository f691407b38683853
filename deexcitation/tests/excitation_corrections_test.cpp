/*
 * Tests the two corrections applied to prefragment excitation: incomplete thermalization, which
 * multiplies energies by a factor below 1, and the limiting temperature, which compresses energies
 * above the break-up temperature. Both are tried first on single energies and then on the
 * excitation distribution held by the fireball, which they rewrite in place. Each has its own
 * switch in global settings, and the tests check that nothing changes with the switch off.
 */
#include "deexcitation/excitation_corrections.h"

#include <gtest/gtest.h>

#include <cmath>

#include "deexcitation/decay_widths.h"
#include "deexcitation/fireball.h"
#include "deexcitation/level_density.h"
#include "foundation/kinematics.h"
#include "reactions/tests/argon_on_beryllium.h"

namespace zefa {
namespace {

using testing::ArgonOnBeryllium;

// The user fireball with thermalization on.
class ExcitationCorrections : public ArgonOnBeryllium {
 protected:
  void SetUp() override {
    ArgonOnBeryllium::SetUp();
    savedSettings_ = gFireballSettings;
    savedOptions_ = gExcitationModelOptions;
    gFireballSettings.thermalization = 1;
    gFireballSettings.thermalizationTime = 3.0;
    // Update follows the changes so that the fireball works with the new settings; the base class
    // has to set up the reaction before that.
    fireball_.Update();
  }
  void TearDown() override {
    gFireballSettings = savedSettings_;
    gExcitationModelOptions = savedOptions_;
    ArgonOnBeryllium::TearDown();
  }

  FireballSettings savedSettings_;
  ExcitationModelOptions savedOptions_;
  Fireball fireball_{&gFireballSettings};
};

// The factor is the mean of exp(-k (t^2 - x^2) / 2) over the passage time.
TEST_F(ExcitationCorrections, ThermalizationFactorIsTheMeanOverThePassage) {
  struct Case {
    double E;
    int A;
    double chord1, chord2;
  };
  for (const Case c : {Case{20, 30, 8, 4}, Case{200, 30, 8, 4}, Case{100, 12, 3, 6}}) {
    SCOPED_TRACE(c.E);
    // The passage time is the longer chord plus 0.474 of the shorter, over the beam velocity. For
    // chords 8 and 4 that is 9.896 fm, or about 7.7e-23 s at 100 MeV/u.
    const double t = (std::max(c.chord1, c.chord2) + 0.474 * std::min(c.chord1, c.chord2)) /
                     (BetaFromEnergy(100.0) * 2.99792458e23);
    // The 3e-22 s is the thermalization time of 3.0 set in SetUp. For E = 20 and A = 30, k t^2 / 2
    // is about 0.085 and the mean comes to about 0.945.
    const double k = c.E / c.A / t / 3e-22;
    const int steps = 20000;
    double sum = 0;
    for (int i = 0; i < steps; ++i) {
      const double x = (i + 0.5) * t / steps;
      sum += std::exp(-k * (t * t - x * x) / 2);
    }
    const double f = ThermalizationFactor(c.E, c.A, c.chord1, c.chord2);
    EXPECT_NEAR(f, sum / steps, 1e-3);
    EXPECT_GT(f, 0.0);
    EXPECT_LT(f, 1.0);
  }
  EXPECT_LT(ThermalizationFactor(200, 30, 8, 4), ThermalizationFactor(20, 30, 8, 4));
  // With the projectile's mass 40, a larger one or none at all, there is no prefragment to
  // correct, so the factor is exactly 1.
  for (int A : {40, 41, 0}) EXPECT_EQ(ThermalizationFactor(50, A, 8, 4), 1.0);
  EXPECT_EQ(ThermalizationFactor(0, 30, 8, 4), 1.0);
}

TEST_F(ExcitationCorrections, ThermalizationCorrectionScalesTheEnergies) {
  double mean = 0, sigma = 0;
  // This call fills the distribution that the correction then rescales, so it has to come first.
  const double E = PrefragmentExcitation(fireball_, 30, true, true, true);
  distribution& excitation = fireball_.Excitation();
  const double before = excitation.RecomputeMean();
  ASSERT_NEAR(before, E, 0.1 * E);
  const double middle = ThermalizationCorrection(fireball_, 30, mean, sigma);
  EXPECT_LT(middle, 1.0);
  EXPECT_GT(middle, 0.0);
  EXPECT_LT(mean, before);
  EXPECT_NEAR(excitation.MaxValue(), 1.0, 1e-9);
  // The stored mean must already be that of the rescaled distribution, without a recomputation by
  // the caller.
  EXPECT_DOUBLE_EQ(mean, excitation.Mean());

  // A model entry with thermal reports the corrected moments.
  PrefragmentSettings model;
  PrefragmentSettings::SetDefaults(model);
  double modelMean = 0, modelSigma = 0;
  ParametrisedExcitation(fireball_, 30, 14, modelMean, modelSigma, &model, false);
  double thermalMean = 0, thermalSigma = 0;
  ParametrisedExcitation(fireball_, 30, 14, thermalMean, thermalSigma, &model, true);
  EXPECT_LT(thermalMean, 0.99 * modelMean);
  EXPECT_DOUBLE_EQ(thermalMean, fireball_.Excitation().Mean());

  gFireballSettings.thermalization = 0;
  fireball_.Update();
  PrefragmentExcitation(fireball_, 30, true, true, true);
  // With the switch off the factor is 1, but the mean still has to be reported.
  EXPECT_EQ(ThermalizationCorrection(fireball_, 30, mean, sigma), 1.0);
  EXPECT_DOUBLE_EQ(mean, fireball_.Excitation().RecomputeMean());
}

TEST_F(ExcitationCorrections, LimitingTemperature) {
  const Celement si30(14, 16);
  const double limit = BreakupTemperature(30);
  ASSERT_GE(limit, 1.0);
  const double cold = ExcitationFromTemperature(si30, 0.5 * limit, false);
  const double hot = ExcitationFromTemperature(si30, 2 * limit, false);
  EXPECT_EQ(LimitedExcitation(si30, hot), hot);  // switch off
  gExcitationModelOptions.limitTemperature = 1;
  // A negative energy is cut to 0 and one below the limit passes unchanged.
  EXPECT_EQ(LimitedExcitation(si30, -5), 0.0);
  EXPECT_EQ(LimitedExcitation(si30, cold), cold);
  const double limited = LimitedExcitation(si30, hot);
  // An energy at twice the limiting temperature may end 3 % above the limit: with a limit of 5
  // MeV, 10 MeV would become 5.15 MeV.
  EXPECT_NEAR(NuclearTemperature(si30, limited, false), limit + 0.03 * limit, 1e-3 * limit);

  double E = hot, width = 10;
  // E and width are overwritten, both scaled by the returned ratio, so E has to be set again
  // before the next call.
  const double r = ThermalExcitationRatio(si30, E, width);
  EXPECT_DOUBLE_EQ(E, limited);
  EXPECT_DOUBLE_EQ(r, limited / hot);
  EXPECT_DOUBLE_EQ(width, 10 * r);
  E = 0;
  // Zero energy has no ratio to form, and the function returns 0 instead of dividing.
  EXPECT_EQ(ThermalExcitationRatio(si30, E, width), 0.0);
}

TEST_F(ExcitationCorrections, ApplyLimitingTemperatureCompressesHotPrefragments) {
  const Celement si30(14, 16);
  distribution& excitation = fireball_.Excitation();
  const double hot = ExcitationFromTemperature(si30, 2 * BreakupTemperature(30), false);
  excitation.SetGaussianRange(0.5 * hot, 1.5 * hot, hot, 0.1 * hot);
  const distribution before = excitation;
  ApplyLimitingTemperature(fireball_, si30);  // switch off
  EXPECT_EQ(excitation.GetXmax(), before.GetXmax());
  gExcitationModelOptions.limitTemperature = 1;
  ApplyLimitingTemperature(fireball_, si30);
  EXPECT_LT(excitation.RecomputeMean(), 0.7 * hot);
  // Moving the compressed population onto a new grid must not produce negative values.
  for (int i = 0; i <= excitation.GetN(); ++i) EXPECT_GE(excitation.GetValue(i), 0.0);
}

// Below the limit nothing changes; above it a Gaussian keeps the width the compression
// gives it, E'(E + s) - E'(E - s) over 2, and gains no fixed smoothing width.
TEST_F(ExcitationCorrections, LimitingTemperatureSmoothsOnlyAtTheCompressedIntervals) {
  const Celement si30(14, 16);
  gExcitationModelOptions.limitTemperature = 1;
  distribution& excitation = fireball_.Excitation();
  const double limit = BreakupTemperature(30);
  const double cold = ExcitationFromTemperature(si30, 0.6 * limit, false);
  // The range ends at twice the mean. With energy growing about as the temperature squared, its
  // top lies near 0.6 * 1.41 = 0.85 of the limit, so no point is compressed.
  excitation.SetGaussianRange(0.0, 2 * cold, cold, 0.1 * cold);
  const distribution before = excitation;
  ApplyLimitingTemperature(fireball_, si30);
  for (int i = 0; i <= excitation.GetN(); ++i) {
    // Exact equality shows that an untouched distribution is not even put onto another grid.
    EXPECT_EQ(excitation.GetX(i), before.GetX(i));
    EXPECT_EQ(excitation.GetValue(i), before.GetValue(i));
  }

  const double hot = ExcitationFromTemperature(si30, 2 * limit, false);
  const double s = 0.05 * hot;
  // The lower edge is 0.75 of hot, at roughly 1.7 times the limit, so the whole Gaussian is
  // compressed.
  excitation.SetGaussianRange(hot - 5 * s, hot + 5 * s, hot, s);
  ApplyLimitingTemperature(fireball_, si30);
  const double mapped = (LimitedExcitation(si30, hot + s) - LimitedExcitation(si30, hot - s)) / 2;
  EXPECT_NEAR(excitation.RecomputeMean(), LimitedExcitation(si30, hot), 0.1 * mapped);
  EXPECT_NEAR(excitation.RecomputeSigma() / mapped, 1, 0.1) << mapped;
}

}  // namespace
}  // namespace zefa
