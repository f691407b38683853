/*
 * Checks the parallel momentum distribution of fragments by comparing its edges, mean and widths
 * with kinematics worked out separately. A call to ParallelMomentumDistribution returns the curve
 * by reference and leaves its summary in the global gMomentumDistributionResult, so a test that
 * needs two results copies the first before asking for the second. The fixture lends its two
 * fireballs to the calculation through global pointers and takes them back when the test ends.
 */
#include "reactions/parallel_momentum.h"

#include <gtest/gtest.h>

#include <cmath>

#include "deexcitation/fireball.h"
#include "foundation/kinematics.h"
#include "numerics/distribution.h"
#include "reactions/fragment_velocity.h"
#include "reactions/momentum_width.h"
#include "reactions/tests/argon_on_beryllium.h"

namespace zefa {
namespace {

using testing::ArgonOnBeryllium;

class ParallelMomentum : public ArgonOnBeryllium {
 protected:
  void SetUp() override {
    // The base fixture goes first here and last in TearDown, so its setup encloses the changes
    // made by this class.
    ArgonOnBeryllium::SetUp();
    gFireball = &fireball_;
    gFireball2 = &fireball2_;
    gOptions->VelocitySymmetry = 0;
  }
  void TearDown() override {
    // The fireballs are members of the fixture, so the globals are cleared before those objects
    // are destroyed.
    gFireball = gFireball2 = nullptr;
    FreeParallelMomentumDistribution();
    ArgonOnBeryllium::TearDown();
  }
  double P0(const Celement& nucleus) const { return NuclearMomentumFromEnergy(nucleus, beam_.GetEnergy()); }

  // Members are constructed in declaration order. The settings come before the fireballs because
  // the fireballs are given their addresses.
  FireballSettings settings_;
  FireballSettings settings2_ = kSecondFireballSettings;
  Fireball fireball_{&settings_};
  Fireball fireball2_{&settings2_};
};

bool HasNegativeValue(const distribution& d) {
  for (int i = 0; i <= d.GetN(); ++i)
    if (d.GetValue(i) < 0) return true;
  return false;
}

// The fragment is the beam nucleus itself, so no nucleon is removed, the separation energy is 0
// and the curve has no tail.
TEST_F(ParallelMomentum, ProjectileIsAGaussianAroundTheBeamMomentum) {
  distribution& d = ParallelMomentumDistribution(beam_, 100.0, 0, 1.0);
  const MomentumDistributionResult& r = gMomentumDistributionResult;
  EXPECT_EQ(r.separationEnergy, 0.0);
  const double p0 = P0(beam_);
  // Edges at equal distances from p0 add up to 2 p0, which tests the centring without knowing the
  // width.
  EXPECT_NEAR(d.GetXmin() + d.GetXmax(), 2 * p0, 1e-6 * p0);
  const double sigma = (d.GetXmax() - p0) / 3;  // the grid spans +-3 sigma
  EXPECT_NEAR(d.RecomputeMean(), p0, 1e-6 * p0);
  // A Gaussian cut at 3 sigma keeps 98.65 % of its width.
  EXPECT_NEAR(d.RecomputeSigma() / sigma, 0.9865, 0.01);
  EXPECT_NEAR(r.sigma / sigma, 1.0, 0.02);
  // 2.3548 is 2 sqrt(2 ln 2), the ratio of full width at half maximum to sigma for a Gaussian.
  EXPECT_NEAR(r.fwhm, 2.3548 * r.sigma, 1e-9 * r.fwhm);
  EXPECT_NEAR(r.meanVelocityRatio, 1.0, 1e-9);
  EXPECT_NEAR(r.peakVelocityRatio, 1.0, 1e-3);
  EXPECT_NEAR(r.leftSigma / r.rightSigma, 1.0, 0.02);
}

// The tail folded with the Gaussian is an exponentially modified Gaussian:
// mean p0 + shift - lambda with shift = lambda x "Shift", variance
// sigma'^2 + lambda^2 (larger than lambda^2).
TEST_F(ParallelMomentum, TailMovesTheMeanByItsSlopeForEachMethod) {
  struct Case {
    int method;
    double shift;
  };
  for (const Case c : {Case{0, 0.1581}, Case{1, 0.1487}, Case{2, -1.0}}) {
    SCOPED_TRACE(c.method);
    gOptions->ConvolutionMethod = c.method;
    distribution& d = ParallelMomentumDistribution(si30_, 100.0, 0, 1.0);
    const MomentumDistributionResult& r = gMomentumDistributionResult;
    ASSERT_GT(r.separationEnergy, 0.0);
    const double lambda = r.tailSlope;
    ASSERT_GT(lambda, 0.0);
    EXPECT_FALSE(HasNegativeValue(d));
    EXPECT_GT(d.GetValue(0), 0.0);  // the tail reaches the low-momentum edge
    // With c.shift = 0.1581 the mean lies 0.8419 lambda below p0; with c.shift = -1 it lies 2
    // lambda below.
    EXPECT_NEAR(d.RecomputeMean(), P0(si30_) + lambda * (c.shift - 1), 0.03 * lambda);
    EXPECT_GT(d.RecomputeSigma(), lambda);
    // The tail is on the low-momentum side, so it widens the left half and pulls the mean below
    // the peak.
    EXPECT_GT(r.leftSigma, r.rightSigma);
    EXPECT_LT(r.meanVelocityRatio, r.peakVelocityRatio);
    EXPECT_NEAR(r.meanVelocityRatio, NuclearBetaFromMomentum(si30_, d.Mean()) / BetaFromEnergy(100.0), 1e-12);
  }
}

TEST_F(ParallelMomentum, ConvolutionModelsOfWidthAndVelocity) {
  gOptions->MomentumMethod = kWidthConvolution;
  const double width = ParallelMomentumWidth(si30_, false);
  EXPECT_GT(width, 0.0);
  // The distribution is one of laboratory momenta, p_lab = gamma (p' + beta E'): its width is
  // gamma times the frame's, which isotropy makes the transverse width too (without deflection).
  const double gamma = 1 + beam_.GetEnergy() / kAtomicMassUnitMeV;
  const double lab = gMomentumDistributionResult.sigma;
  EXPECT_NEAR(width * gamma, lab, 1e-6 * lab);
  gFragmentationSettings.sigmaD = 0;
  double parallel = 0;
  EXPECT_NEAR(TransverseMomentumWidth(si30_, false, parallel) * gamma, lab, 1e-6 * lab);
  const double ratio = ParametrisedVelocityRatio(beam_, si30_, 100.0, kVelocityConvolution);
  EXPECT_DOUBLE_EQ(ratio, gMomentumDistributionResult.peakVelocityRatio);
  EXPECT_LT(ratio, 1.0);
  EXPECT_GT(ratio, 0.95);
}

TEST_F(ParallelMomentum, VelocityFactorMovesTheDistribution) {
  // Taken by value, so that the second call cannot change the curve it is compared with.
  const distribution plain = ParallelMomentumDistribution(si30_, 100.0, 0, 1.0);
  const double ratio = gMomentumDistributionResult.meanVelocityRatio;
  const distribution& faster = ParallelMomentumDistribution(si30_, 100.0, 0, 1.01);
  const double beta = BetaFromEnergy(100.0);
  // The factor multiplies the velocity, not the momentum, so the expected shift is the difference
  // of two momenta computed from beta.
  const double shift = NuclearMomentumFromBeta(si30_, 1.01 * beta) - P0(si30_);
  EXPECT_NEAR(faster.GetXmin() - plain.GetXmin(), shift, 1e-9 * shift);
  EXPECT_GT(gMomentumDistributionResult.meanVelocityRatio, ratio);
}

TEST_F(ParallelMomentum, PickupProductTakesTheBaseDistributionScaled) {
  const Celement ar41(18, 23);
  const double factor = PickupVelocityFactor(beam_, 1, 100.0);
  const distribution base = ParallelMomentumDistribution(beam_, 100.0, 0, factor);
  const distribution& d = ParallelMomentumDistribution(ar41, 100.0, -1, 1.0);
  // Equal velocity means equal momentum per nucleon, so going from mass 40 to 41 stretches both
  // edges by 41/40.
  EXPECT_NEAR(d.GetXmin(), base.GetXmin() * 41 / 40, 1e-9 * d.GetXmin());
  EXPECT_NEAR(d.GetXmax(), base.GetXmax() * 41 / 40, 1e-9 * d.GetXmax());
  EXPECT_NEAR(gMomentumDistributionResult.sigma, 41.0 / 40 * distribution(base).SigmaFromFWHM(nullptr), 1e-9);
}

TEST_F(ParallelMomentum, LightFragmentTakesThePartnersVelocity) {
  const Celement c12(6, 6);
  Celement partner;
  // The partner is an output argument. The assertion stops the test before an unset nucleus is
  // used.
  ASSERT_TRUE(SymmetricPartnerFragment(beam_, c12, partner));
  ParallelMomentumDistribution(partner, 100.0, 0, 1.0);
  const double partnerRatio = gMomentumDistributionResult.meanVelocityRatio;
  ParallelMomentumDistribution(c12, 100.0, 1, 1.0);
  EXPECT_NEAR(gMomentumDistributionResult.meanVelocityRatio, partnerRatio, 1e-6);
  EXPECT_FALSE(HasNegativeValue(*gParallelMomentumDistribution));
}

}  // namespace
}  // namespace zefa
