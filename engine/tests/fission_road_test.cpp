// The main road of a fission mechanism: the default line tuned for 132Sn from
// Coulomb fission of 238U at 1000 MeV/u on lead, then the rate of 132Sn; the energy spread
// of abrasion-fission fragments behind a thick target.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/kinematics_matrix.h"
#include "beamline/matter_blocks.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "matter/residual_energy.h"
#include "reactions/fissile_system_energy.h"
#include "reactions/fission_model_cache.h"
#include "reactions/fusion_compound.h"
#include "reactions/reaction_depth.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::DefaultExperiment;

TEST(FissionRoad, TinFromCoulombFissionOfUranium) {
  DefaultExperiment experiment(0);
  SetNuclideState(Celement(50, 82), kStateBetaMinus);
  *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
  gTargetBlock->Material() = Compound(82, 100, kMgPerCm2);
  gOptions->MainMechanism = kCoulombFission;
  gOptions->FisPostScissionEvaporation = 0;
  gSettingNucleus->SetZNQ(50, 82, 50);
  ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
  gSelectedNucleus->SetZNQ(50, 82, 50);
  CalculateNucleusRate(1);
  const int index = FindResult(Creglage(50, 82, 50), kMatchNucleus, 0);
  ASSERT_GE(index, 0);
  const Ccalc& tin = *gResults[index];
  std::printf("132Sn: %.3g mb in the target, rate %.3g pps, transmission %.3g\n",
              tin.GetResult(kSlotTargetCrossSection), tin.GetResult(kSlotIonProductionRate),
              tin.GetResult(kSlotTotalTransmission));
  EXPECT_GT(tin.GetResult(kSlotIonProductionRate), 0);
  gCoulombFissionCS = FissionModelCache();
}

// Abrasion-fission of 238U at 1000 MeV/u in 3 g/cm2 of beryllium: each fragment leaves the
// fissile system, moving with the beam where it reacts, isotropically at one centre-of-mass
// velocity, so its laboratory energy per nucleon is uniform between the two ends that
// gamma_f gamma_cm (1 +- beta_f beta_cm) give, and it is then slowed down through the rest of
// the target. The spread of the energy after the target against a direct sum over the
// reaction depth and the emission angle (the centre-of-mass velocity read from the
// breakup's ends, the depth weights of the reaction depths); the transport also folds the
// straggling and the fissile nucleus's momentum spread (together +0.4 % on the width here).
// The kinematics matrix the next blocks read then holds the fragments' mean energy.
TEST(FissionRoad, FragmentEnergySpreadAfterTheTargetMatchesASumOverDepthAndAngle) {
  DefaultExperiment experiment(0);
  constexpr double kThickness = 3000;  // mg/cm2
  *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
  gTargetBlock->Material() = Compound(4, kThickness, kMgPerCm2);
  gFusionCompound->Reset(*gProjectile, gTargetBlock->Material());
  gOptions->MainMechanism = kAbrasionFissionLow;
  gOptions->AbrasionFissionRegions = 1;
  gOptions->FisPostScissionEvaporation = 0;
  gOptions->FisEXsigma = 0;
  const Celement zirconium(40, 60);
  SetNuclideState(zirconium, kStateBetaMinus);
  gSelectedNucleus->SetZNQ(40, 60, 40);
  CalculateNucleusRate(1);
  const double spread = gCalc->GetResult(kSlotEnergyDeviation);
  EXPECT_NEAR(gTargetBlock->Kinematics().GetFissileEnergy(), gCalc->GetResult(kSlotEnergyAfterTarget), 0.5);

  const KinematicsSummary& breakup = gTargetBlock->Kinematics().Summary(1);
  const double gammaF = GammaFromEnergy(breakup[1]), betaF = BetaFromEnergy(breakup[1]);
  const double gammaLow = GammaFromEnergy(breakup[0]), gammaHigh = GammaFromEnergy(breakup[2]);
  const double gammaCm = (gammaHigh + gammaLow) / (2 * gammaF);
  const double gammaBetaCm = (gammaHigh - gammaLow) / (2 * gammaF * betaF);
  ASSERT_GT(gammaBetaCm, 0.01);

  const Compound& target = gTargetBlock->Material();
  constexpr int kDepths = 100, kAngles = 100;
  const std::vector<ReactionDepth> depths =
      ReactionDepths(*gProjectile, zirconium, target, kThickness, 1000.0, kDepths,
                     [](double e) { return FissileSystemEnergy(kAbrasionFissionLow, e); });
  double sum = 0, sumE = 0, sumE2 = 0;
  for (int k = 0; k <= kDepths; ++k) {
    const double fissile = FissileSystemEnergy(kAbrasionFissionLow, depths[k].beamEnergy);
    const double gamma = GammaFromEnergy(fissile), beta = BetaFromEnergy(fissile);
    const double weight = (k == 0 || k == kDepths ? 0.5 : 1.0) * depths[k].survival.Weight();
    for (int j = 0; j < kAngles; ++j) {
      const double cosine = -1 + (j + 0.5) * 2.0 / kAngles;
      const double made = EnergyFromGamma(gamma * (gammaCm + beta * gammaBetaCm * cosine));
      const double after = ResidualEnergy(zirconium, made, target, kThickness - depths[k].depth);
      sum += weight;
      sumE += weight * after;
      sumE2 += weight * after * after;
    }
  }
  const double mean = sumE / sum, expected = std::sqrt(sumE2 / sum - mean * mean);
  std::printf("100Zr after 3 g/cm2 Be: spread %.3f MeV/u, sum over depth and angle %.3f MeV/u\n", spread, expected);
  EXPECT_NEAR(spread / expected, 1.0, 0.008);
}

}  // namespace
}  // namespace zefa
