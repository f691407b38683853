// The main road of a fission mechanism: the default line tuned for 132Sn from Coulomb
// fission of 238U at 1000 MeV/u on lead, then the rate of 132Sn; the tuning under an angular
// acceptance of the line; the energy spread of abrasion-fission fragments behind a thick
// target.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/kinematic_distributions.h"
#include "beamline/kinematics_matrix.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "engine/block_result_slots.h"
#include "engine/nucleus_rate.h"
#include "engine/result_registry.h"
#include "engine/reference_momentum.h"
#include "engine/spectrometer_tuning.h"
#include "engine/tests/default_experiment.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/kinematics.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "matter/residual_energy.h"
#include "numerics/distribution.h"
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

// The reference energy (MeV/u, the peak of the upper half) of 132Sn after the stripper that
// an angular acceptance of half width L (mrad at the target) in X leaves, estimated from
// isotropic emission in the fissile system: a fragment emitted at cos(theta) = c lies, after
// the target's second half and the stripper, at the energy between the two ends of the
// breakup that c gives, and leaves at the X angle gamma beta_cm sin(theta) cos(phi) / p_z;
// a Gaussian of the fragments' other angular spread (sigma, mrad) is folded in. The
// weights multiply the unweighted energy distribution after the stripper.
double EstimatedReferenceEnergy(const Celement& fragment, double L, double sigma) {
  const KinematicsSummary& breakup = gTargetBlock->Kinematics().Summary(0);
  const double gammaF = GammaFromEnergy(breakup[1]), betaF = BetaFromEnergy(breakup[1]);
  const double gammaLow = GammaFromEnergy(breakup[0]), gammaHigh = GammaFromEnergy(breakup[2]);
  const double gammaCm = (gammaHigh + gammaLow) / (2 * gammaF);
  const double gammaBetaCm = (gammaHigh - gammaLow) / (2 * gammaF * betaF);
  auto after = [&](double e) {
    e = ResidualEnergy(fragment, e, gTargetBlock->Material(), gTargetBlock->MaterialThickness() / 2);
    return ResidualEnergy(fragment, e, gStripperBlock->Material(), gStripperBlock->MaterialThickness());
  };
  const double low = after(breakup[0]), high = after(breakup[2]);
  distribution E(0.0, 1.0, -1);
  MomentumToEnergyDistribution(*gCalc, *gStripperBlock->ExitMomentum(), E);
  constexpr int kAzimuths = 400;
  for (int i = 0; i <= E.GetN(); ++i) {
    const double c = std::clamp(-1 + 2 * (E.GetX(i) - low) / (high - low), -1.0, 1.0);
    const double pz = gammaF * (betaF * gammaCm + gammaBetaCm * c);
    const double px = gammaBetaCm * std::sqrt(1 - c * c);
    double kept = 0;
    for (int j = 0; j < kAzimuths; ++j) {
      const double angle = 1000 * px * std::cos((j + 0.5) * std::numbers::pi / kAzimuths) / pz;
      kept += 0.5 * (std::erf((L - angle) / (std::numbers::sqrt2 * sigma)) +
                     std::erf((L + angle) / (std::numbers::sqrt2 * sigma)));
    }
    E.MultiplyValue(i, kept / kAzimuths);
  }
  E.ResetStatistics();
  double lower, upper;
  E.HalfCentroids(lower, upper);
  return upper;
}

// The default line tuned for 132Sn from Coulomb fission (manual excitation, no post-scission
// evaporation) with an angular acceptance in X at the second dipole, 10 mrad (7.8 mrad at the
// target) and 2 mrad: the acceptance keeps the fragments emitted near the beam axis in the
// fissile system, so the upper peak of the energy moves up towards the forward end of the
// breakup, as the estimate from isotropic emission has it (within 5 % of the breakup's
// width: the estimate leaves out the straggling the transport folds into the weights).
TEST(FissionRoad, AngularAcceptanceMovesTheTuningOfAFissionFragmentForwards) {
  DefaultExperiment experiment(0);
  const Celement tin(50, 82);
  SetNuclideState(tin, kStateBetaMinus);
  *gProjectile = Cproj(92, 146, 92, 1000.0, 1.0, kPnA);
  gTargetBlock->Material() = Compound(82, 100, kMgPerCm2);
  gTargetBlock->Material().SetComponentMass(0, 208);
  gOptions->MainMechanism = kCoulombFission;
  gOptions->FisPostScissionEvaporation = 0;
  gOptions->FisDeexcitFunctionPoints = 2;
  gSettingNucleus->SetZNQ(50, 82, 50);
  BLOCK* dipole = SecondFieldElement(true);
  ASSERT_NE(dipole, nullptr);
  const double unweighted = NucleusEnergyFromMomentum(tin, SettingReferenceMomentum(), 0);
  const KinematicsSummary& breakup = gTargetBlock->Kinematics().Summary(0);
  const double width = breakup[2] - breakup[0];
  // The acceptance referred to the target through the first dipole's (a|a).
  auto* first = static_cast<BLOCK_Optic*>(FirstFieldElement(true));
  const double magnification = std::fabs(first->CumulativeMatrix()(kA, kA));

  double previous = unweighted;
  for (const double acceptance : {10.0, 2.0}) {
    SCOPED_TRACE(acceptance);
    dipole->Plane(0).acceptanceInUse = true;
    dipole->Plane(0).angularAcceptance = acceptance;
    ASSERT_EQ(TuneDipolesForSettingNucleus(), 1);
    EXPECT_GT(FirstFieldElementValue(), 0);
    const double energy = NucleusEnergyFromMomentum(tin, SettingReferenceMomentum(), 0);
    const double sigma = gTargetBlock->Kinematics().AngularDistribution(0)->Sigma();
    const double estimate = EstimatedReferenceEnergy(tin, acceptance / magnification, sigma);
    std::printf("132Sn under %g mrad: reference %.2f MeV/u (without %.2f), estimate %.2f\n", acceptance,
                energy, unweighted, estimate);
    EXPECT_GT(energy, previous);
    EXPECT_NEAR(energy, estimate, 0.05 * width);
    previous = energy;
  }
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
