// The weight of the reaction depth in both transports, 42S from 48Ca at 140 MeV/u in 2 g/cm2
// of beryllium: the analytic depth bins and the Monte Carlo's depth density against the beam's
// survival to the depth times the product's survival from it, written out here, and the
// Monte Carlo events lost to reactions before and after the depth against their shares.

#include <cmath>
#include <vector>

#include "deexcitation/reaction_new.h"
#include "engine/energy_after_target.h"
#include "foundation/projectile.h"
#include "matter/residual_energy.h"
#include "montecarlo/tests/mc_run_fixture.h"
#include "numerics/distribution.h"
#include "reactions/fragment_velocity.h"
#include "settings/point_count.h"

namespace zefa {
namespace {

using testing::MonteCarloRunTest;

constexpr double kThickness = 2000;  // mg/cm2

class ReactionDepthWeightTest : public MonteCarloRunTest {
 protected:
  void SetUp() override {
    MonteCarloRunTest::SetUp();
    gOptions->VelocityMethod = kVelocityBorrel;
    gOptions->McLossReaction = 1;
    gOptions->McStragAng = gOptions->McStragEne = gOptions->McStragLat = 0;
    savedTarget_ = gTargetBlock->GetThickness(kMgPerCm2);
    savedStripper_ = gStripperBlock->GetThickness(kMgPerCm2);
    gTargetBlock->SetThickness(kThickness, kMgPerCm2);
    gStripperBlock->SetThickness(0, kMgPerCm2);
  }
  void TearDown() override {
    gTargetBlock->SetThickness(savedTarget_, kMgPerCm2);
    gStripperBlock->SetThickness(savedStripper_, kMgPerCm2);
    MonteCarloRunTest::TearDown();
  }

  // exp(-sigma_beam n x) and exp(-sigma_product n (d - x)) at depth x, the cross sections at
  // the mean energies of the beam before x and of the product after it.
  static std::array<double, 2> Survival(const Ccalc& product, double x) {
    const Celement& beam = *gProjectile;
    const Compound& target = gTargetBlock->Material();
    const double n = target.AtomsPerMillibarn() / kThickness;  // per mb and mg/cm2
    const double E0 = gProjectile->GetEnergy();
    const double Ep = ResidualEnergy(beam, E0, target, x);
    const double made = EnergyAtVelocityRatio(Ep, FragmentVelocityRatio(beam, product, Ep, false));
    const double exit = ResidualEnergy(product, made, target, kThickness - x);
    return {std::exp(-ReactionCrossSection(beam, target, (E0 + Ep) / 2) * n * x),
            std::exp(-ReactionCrossSection(product, target, (made + exit) / 2) * n * (kThickness - x))};
  }

  const Ccalc product_ = Setting();
  double savedTarget_ = 0;
  double savedStripper_ = 0;
};

TEST_F(ReactionDepthWeightTest, AnalyticDepthBinsWeighBySurvivalBeforeAndAfter) {
  distribution D(0.0, 1.0, gDefaultBinCount);
  double mean = 0;
  DepthBins bins;
  ASSERT_EQ(TargetEnergyDistribution(product_, mean, D, &bins), 1.0);
  const int N = gDefaultBinCount;
  ASSERT_EQ(static_cast<int>(bins.weights.size()), N + 1);
  for (int i = 0; i <= N; ++i) {
    const std::array<double, 2> s = Survival(product_, kThickness * (N - i) / N);  // made at T - i T / N
    EXPECT_NEAR(bins.weights[i] / (s[0] * s[1]), 1, 1e-9) << i;
  }
  // Made near the entrance, the product is lost more than the beam would be: the weights fall.
  EXPECT_LT(bins.weights[0], bins.weights[N]);
}

TEST_F(ReactionDepthWeightTest, MonteCarloDepthDensityAndReactionLossesFollowTheSurvival) {
  MC_TransPlot run(product_, 0, At(0, gStripperBlock), At(2, gStripperBlock));
  ASSERT_EQ(run.PrepareIsotope(), kPreparedProduct);
  const auto& points = run.DepthPoints();
  const int N = gDefaultBinCount;
  const double density = run.ProductionCrossSectionTarget() * gTargetBlock->Material().AtomsPerMillibarn() / kThickness;
  double beamLost = 0, productLost = 0;
  for (int k = 0; k <= N; ++k) {
    const double x = kThickness * k / N;
    ASSERT_NEAR(points[k][0], x, 1e-9 * kThickness);
    const std::array<double, 2> s = Survival(product_, x);
    EXPECT_NEAR(points[k][1] / (density * s[0] * s[1]), 1, 1e-9) << k;
    const double share = (k == 0 || k == N ? 0.5 : 1.0) / N;
    beamLost += share * (1 - s[0]);
    productLost += share * s[0] * (1 - s[1]);
  }
  for (int k = N + 1; k < static_cast<int>(points.size()); ++k) EXPECT_EQ(points[k][1], 0) << k;

  constexpr int kEvents = 2000;
  ResetStatistics();
  int beamEvents = 0, productEvents = 0;
  double x = 0, y = 0;
  for (int i = 0; i < kEvents; ++i) {
    const int code = run.TransportEvent(x, y);
    beamEvents += code == -52;
    productEvents += code == -53;
  }
  for (const auto& [events, expected] : {std::pair{beamEvents, beamLost}, std::pair{productEvents, productLost}})
    EXPECT_NEAR(static_cast<double>(events) / kEvents, expected, 4 * std::sqrt(expected * (1 - expected) / kEvents));
  EXPECT_EQ(gTargetBlock->Statistics().Lost(kLossReaction), beamEvents + productEvents);
}

}  // namespace
}  // namespace zefa
