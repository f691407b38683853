// Two-body and fission products of a run: the fragments' excitations drawn per event and
// the energy of the fissile nucleus of abrasion-fission.

#include <cmath>
#include <memory>

#include "reactions/abrasion_fission_regions.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "reactions/two_body_kinematics.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;

constexpr double kStoredExcitation = 10;  // MeV, of the ejectile; the residue has none

// 48Ca + 9Be -> 28Mg* + 29Si at the beam energy.
std::unique_ptr<ReactionCinematique> MagnesiumSplit() {
  return std::make_unique<ReactionCinematique>(gProjectile->GetEnergy(), Celement(20, 28, 20), 0, Celement(4, 5, 4),
                                               0, Celement(12, 16, 12), kStoredExcitation, Celement(14, 15, 14), 0,
                                               false);
}

// A run of the mechanism for 28Mg whose kinematics stay readable through `kinematics`.
struct SplitRun {
  explicit SplitRun(int mechanism)
      : run(Ccalc(12, 16), mechanism, TransPlot_component(0, nullptr, nullptr, nullptr),
            TransPlot_component(0, nullptr, nullptr, nullptr)) {
    auto owned = MagnesiumSplit();
    kinematics = owned.get();
    run.SetKinematics(std::move(owned));
  }
  void Create(double e) {
    run.velocity.Set(0, 0, 1);
    run.SetEnergyAndSpeed(e);
    run.CreateFragment(false);
  }
  MC_TransPlot run;
  ReactionCinematique* kinematics = nullptr;
};

TEST_F(MonteCarloRunTest, FissionFragmentsDrawTheirExcitationPerEvent) {
  struct Case {
    int mechanism;
    double sigma;
    int reactionMom;
    bool drawn;
  };
  const Case cases[] = {
      {kAbrasionFissionLow, 5, 0, true},   {kFusionFission, 5, 0, true}, {kTwoBodyReaction, 5, 0, false},
      {kAbrasionFissionLow, 0, 0, false},  {kAbrasionFissionLow, 5, 1, false},
  };
  constexpr int kEvents = 20000;
  // A Gaussian of mean 2 sigma clipped at 0: P(0) = Phi(-2), mean = mu Phi(2) + sigma phi(2).
  const double zeroFraction = 0.5 * std::erfc(2 / std::sqrt(2.0));
  const double clippedMean = kStoredExcitation * (1 - zeroFraction) + 5 * std::exp(-2.0) / std::sqrt(2 * M_PI);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mechanism * 100 + c.sigma * 10 + c.reactionMom);
    gOptions->FisEXsigma = c.sigma;
    gOptions->McReactionMom = c.reactionMom;
    SplitRun split(c.mechanism);
    int zeros = 0;
    double sum = 0;
    for (int i = 0; i < (c.drawn ? kEvents : 50); ++i) {
      split.Create(100);
      const double ex = split.kinematics->ejectile.GetExcitation();
      ASSERT_EQ(split.kinematics->ejectileCm.GetExcitation(), ex);
      ASSERT_EQ(split.kinematics->residue.GetExcitation(), 0);
      ASSERT_EQ(split.kinematics->residueCm.GetExcitation(), 0);
      if (!c.drawn) {
        ASSERT_EQ(ex, kStoredExcitation);
      }
      zeros += ex == 0;
      sum += ex;
    }
    if (!c.drawn) continue;
    EXPECT_NEAR(static_cast<double>(zeros) / kEvents, zeroFraction,
                3 * std::sqrt(zeroFraction * (1 - zeroFraction) / kEvents));
    EXPECT_NEAR(sum / kEvents, clippedMean, 3 * 5.0 / std::sqrt(kEvents));
  }
}

TEST_F(MonteCarloRunTest, AbrasionFissionProductsMoveWithTheFissileNucleus) {
  constexpr double kBeamEnergy = 100;
  for (int mechanism = kAbrasionFissionLow; mechanism <= kAbrasionFissionHigh; ++mechanism) {
    const int region = mechanism - kAbrasionFissionLow;
    SCOPED_TRACE(region);
    for (const int velocity : {0, 1}) {
      gOptions->AbrasionFissionVelocity = velocity;
      SplitRun split(mechanism);
      split.Create(kBeamEnergy);
      const double expected = velocity ? AbrasionFissionEnergy(region, kBeamEnergy) : kBeamEnergy;
      EXPECT_NEAR(static_cast<double>(split.kinematics->projectile.energyPerMass), expected, 1e-9 * expected);
    }
  }
  // The regions of the default experiment have fissile nuclei slower than the beam.
  EXPECT_LT(AbrasionFissionEnergy(0, kBeamEnergy), kBeamEnergy);
}

}  // namespace
}  // namespace zefa
