// The product's creation on the default experiment: energies from the velocity-ratio
// sampler and from the convolution model's momentum distribution, and charge states drawn
// after a layer.

#include <cmath>

#include "matter/charge_state_distribution.h"
#include "foundation/compound.h"
#include "foundation/kinematics.h"
#include "numerics/distribution.h"
#include "reactions/fragment_velocity.h"
#include "reactions/momentum_width.h"
#include "reactions/parallel_momentum.h"
#include "montecarlo/tests/mc_run_fixture.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;

struct EnergyMoments {
  double mean = 0;
  double sigma = 0;
};

// Energies of n products made at the run's mid-target energy.
EnergyMoments ProductEnergies(MC_TransPlot& run, int n) {
  double sum = 0, squares = 0;
  for (int i = 0; i < n; ++i) {
    run.velocity.Set(0, 0, 1);
    run.SetEnergyAndSpeed(run.MidTargetEnergy());
    run.CreateFragment(false);
    sum += run.energy;
    squares += run.energy * run.energy;
  }
  const double mean = sum / n;
  return {mean, std::sqrt(std::max(squares / n - mean * mean, 0.0))};
}

TEST_F(MonteCarloRunTest, VelocityRatioSamplerGivesTheProductsOfTheMomentumModel) {
  struct Case { int asymmetry; };
  for (const Case c : {Case{0}, Case{20}}) {
    gOptions->MomentumAsymmetry = c.asymmetry;
    MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
    ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
    ASSERT_TRUE(run.HasVelocitySampler());
    gOptions->McReactionMom = 0;
    const EnergyMoments model = ProductEnergies(run, 20000);
    gOptions->McReactionMom = 1;
    const EnergyMoments sampled = ProductEnergies(run, 20000);
    EXPECT_NEAR(sampled.mean / model.mean, 1, 1e-3) << c.asymmetry;
    EXPECT_NEAR(sampled.sigma / model.sigma, 1, 0.03) << c.asymmetry;
  }
}

TEST_F(MonteCarloRunTest, ConvolutionVelocityDrawsFromTheMomentumDistribution) {
  gOptions->VelocityMethod = kVelocityConvolution;
  const Ccalc nucleus = Setting();
  MC_TransPlot run(nucleus, 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  ASSERT_TRUE(run.HasVelocitySampler());
  const double e = run.MidTargetEnergy();
  distribution& model = ParallelMomentumDistribution(nucleus, e, -1, 1.0);
  const double mean = model.RecomputeMean(), sigma = model.RecomputeSigma();
  const double parallel = gMomentumDistributionResult.sigma;  // of the laboratory momenta
  ASSERT_GT(sigma, 0);
  EXPECT_NEAR(run.MeanEnergy(), NucleusEnergyFromMomentum(nucleus, mean, 0), 1e-9 * e);

  constexpr int kProducts = 3000;
  gOptions->McReactionMom = 0;
  const EnergyMoments drawn = ProductEnergies(run, kProducts);
  const double drawnMean = NucleusMomentumFromEnergy(nucleus, drawn.mean, 0);
  const double drawnSigma = drawnMean - NucleusMomentumFromEnergy(nucleus, drawn.mean - drawn.sigma, 0);
  EXPECT_NEAR(drawnMean, mean, 3 * sigma / std::sqrt(kProducts) + 1e-4 * mean);
  EXPECT_NEAR(drawnSigma / sigma, 1, 0.05);
  EXPECT_NEAR(run.longitudinalWidth, parallel, 1e-9 * parallel);
  // The width the angles are drawn with is the width of the momenta drawn (gamma once).
  EXPECT_NEAR(run.longitudinalWidth / drawnSigma, 1, 0.06);
  EXPECT_GT(run.transverseWidth, run.longitudinalWidth);

  // The velocity-ratio sampler gives the same products.
  gOptions->McReactionMom = 1;
  const EnergyMoments sampled = ProductEnergies(run, 20000);
  EXPECT_NEAR(sampled.mean / drawn.mean, 1, 1e-3);
  EXPECT_NEAR(sampled.sigma / drawn.sigma, 1, 0.06);
}

// With the convolution width and another velocity model, the momenta are drawn with the
// distribution's laboratory width: gamma once, not again on a width that holds it.
TEST_F(MonteCarloRunTest, ConvolutionWidthWithAnotherVelocityModelTakesGammaOnce) {
  gOptions->MomentumMethod = kWidthConvolution;
  gOptions->MomentumAsymmetry = 0;
  const Ccalc nucleus = Setting();
  MC_TransPlot run(nucleus, 0, At(0, SecondDipole()), At(2, SecondDipole()));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  ParallelMomentumDistribution(nucleus, run.MidTargetEnergy(), -1, 1.0);
  const double lab = gMomentumDistributionResult.sigma;
  gOptions->McReactionMom = 0;
  constexpr int kProducts = 3000;
  const EnergyMoments drawn = ProductEnergies(run, kProducts);
  const double p = NucleusMomentumFromEnergy(nucleus, drawn.mean, 0);
  const double drawnSigma = p - NucleusMomentumFromEnergy(nucleus, drawn.mean - drawn.sigma, 0);
  EXPECT_NEAR(run.longitudinalWidth / lab, 1, 0.03);
  EXPECT_NEAR(drawnSigma / lab, 1, 0.06);
}

TEST_F(MonteCarloRunTest, ChargeStatesAreDrawnAfterALayer) {
  const Celement tin(50, 70, 50);
  const Compound carbon(6, 10.0, kMgPerCm2);
  gOptions->McLossReaction = 0;
  MC_TransPlot run(Setting(), 0, At(0, SecondDipole()), At(2, SecondDipole()));
  constexpr int kRays = 3000;
  double sum = 0, exitEnergy = 0;
  for (int i = 0; i < kRays; ++i) {
    run.velocity.Set(0, 0, 1);
    run.SetEnergyAndSpeed(20);
    ASSERT_GT(run.TraverseMatterLayer(tin, carbon, 10, 1, false), 0);
    ASSERT_GE(run.ChargeState(), 1);
    ASSERT_LE(run.ChargeState(), 50);
    sum += run.ChargeState();
    exitEnergy = run.energy;
  }
  const double mean = ChargeStateDistribution(tin, exitEnergy, carbon, true);
  EXPECT_NEAR(sum / kRays, mean, 0.1);
  // Without a charge treatment the charge state stays.
  const int q = run.ChargeState();
  run.TraverseMatterLayer(tin, carbon, 10, 0, false);
  EXPECT_EQ(run.ChargeState(), q);
}

}  // namespace
}  // namespace zefa
