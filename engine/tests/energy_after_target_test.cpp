/*
 * Calculates the energy distributions of beam and fragments behind the target and the stripper and
 * compares them with values worked out from ranges, residual energies and cross sections. A
 * distribution call returns the share of nuclei that escape, passes back a mean energy and the
 * filled distribution, and leaves the survival factors on the block. Most fragment tests rest on
 * one picture: a nucleus is made at some depth, travels as beam before it and as fragment after
 * it, so the two extreme depths bound the energy window. The stripper step takes its input from
 * the target's exit momentum, which must be filled first.
 */
#include "engine/energy_after_target.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/optimum_target_run.h"
#include "matter/range_table.h"
#include "matter/residual_energy.h"
#include "engine/tests/target_line_fixture.h"
#include "foundation/kinematics.h"
#include "deexcitation/fireball.h"
#include "engine/transport_state.h"
#include "foundation/mechanisms.h"
#include "numerics/distribution.h"
#include "reactions/fragment_velocity.h"
#include "reactions/parallel_momentum.h"
#include "settings/secondary_reaction_switch.h"
#include "reactions/secondary_reactions.h"
#include "deexcitation/reaction_new.h"

namespace zefa {
namespace {

using testing::TargetLine;
using EnergyAfterTarget = TargetLine;

TEST_F(EnergyAfterTarget, UnreactedBeamCentresOnItsResidualEnergy) {
  const Ccalc beam = Beam();
  distribution D(0.0, 1.0, 64);
  double mean = 0;
  EXPECT_EQ(TargetEnergyDistribution(beam, mean, D), 1.0);
  const Compound& target = gTargetBlock->Material();
  const double residual = ResidualEnergy(beam_, 100.0, target, 1000);
  EXPECT_NEAR(mean, residual, 1e-6 * residual);
  // A relative width of 1e-9 per bin around it, with zero end values.
  EXPECT_NEAR(D.HighX() - D.LowX(), 64e-9 * residual, 1e-3 * 64e-9 * residual);
  EXPECT_EQ(D.GetValue(0), 0.0);
  EXPECT_EQ(D.GetValue(64), 0.0);
  EXPECT_NEAR(D.IntegralSimpson(), 1.0, 0.05);
  // Survival at the cross section of the mean energy.
  const double sigma = ReactionCrossSection(beam_, target, (100.0 + residual) / 2);
  EXPECT_NEAR(gTargetBlock->unreactedFactor, std::exp(-target.AtomsPerMillibarn() * sigma), 1e-9);
  EXPECT_EQ(gTargetBlock->unstoppedFactor, 1.0);
}

TEST_F(EnergyAfterTarget, UnreactedFactorWithAnAlmostConstantCrossSection) {
  // The beam's own nucleus made at velocity ratio 1 shares the projectile's cross section.
  const Ccalc same = Fragment(18, 22);
  const Compound& target = gTargetBlock->Material();
  distribution D(0.0, 1.0, 64);
  double mean = 0;
  ASSERT_GT(TargetEnergyDistribution(same, mean, D), 0.0);
  const double residual = ResidualEnergy(beam_, 100.0, target, 1000);
  const double sigma = ReactionCrossSection(beam_, target, (100.0 + residual) / 2);
  // The tolerance is wider than for the beam itself, because the cross section is only almost
  // constant over the energies in the target.
  EXPECT_NEAR(gTargetBlock->unreactedFactor, std::exp(-target.AtomsPerMillibarn() * sigma), 1e-3);
}

TEST_F(EnergyAfterTarget, ThinTargetWindowIsTheDifferenceOfTheLosses) {
  SetTarget(50);
  const Ccalc fragment = Fragment(14, 16);
  const Compound& target = gTargetBlock->Material();
  const double lossFragment = 100.0 - ResidualEnergy(fragment, 100.0, target, 50);
  const double lossProjectile = 100.0 - ResidualEnergy(beam_, 100.0, target, 50);
  // A fragment made at the entrance loses energy as a fragment over the whole target, and one made
  // at the exit has only the projectile's loss. Which end is higher depends on the fragment, hence
  // the absolute value.
  const double expected = std::fabs(lossFragment - lossProjectile);
  distribution D(0.0, 1.0, 64);
  double mean = 0;
  EXPECT_EQ(TargetEnergyDistribution(fragment, mean, D), 1.0);
  EXPECT_NEAR(D.HighX() - D.LowX(), expected, 1e-6);
  const FragmentEnergyWindowResult w = FragmentEnergyWindow(fragment, false);
  EXPECT_NEAR(w.max - w.min, expected, 1e-9);
  // The depths of a thin target weigh almost alike: the mean lies inside the window, near its middle.
  EXPECT_GT(mean, w.min);
  EXPECT_LT(mean, w.max);
  EXPECT_NEAR(mean, (w.min + w.max) / 2, 0.1 * expected);
}

TEST_F(EnergyAfterTarget, TargetOfNoThicknessGivesANarrowFiniteWindow) {
  SetTarget(0);
  const Ccalc fragment = Fragment(14, 16);
  const FragmentEnergyWindowResult w = FragmentEnergyWindow(fragment, false);
  // Both ends of the window fall on 100 here. A width of 1e-5 is kept so that the 64 bins have a
  // step above zero and the mean stays finite.
  EXPECT_NEAR(w.max - w.min, 1e-5, 1e-12);
  EXPECT_NEAR(w.mean, 100.0, 1e-9);
  distribution D(0.0, 1.0, 64);
  double mean = 0;
  EXPECT_EQ(TargetEnergyDistribution(fragment, mean, D), 1.0);
  EXPECT_TRUE(std::isfinite(mean));
  EXPECT_NEAR(mean, 100.0, 1e-4);
  EXPECT_GT(D.MaxValue(), 0.0);
}

TEST_F(EnergyAfterTarget, FragmentsStoppedEverywhereGiveZero) {
  // At one velocity the range goes roughly as A / Z^2, so 30Si travels about (30 / 196) / (40 /
  // 324) = 1.24 times as far as the beam. Two beam ranges therefore stop it wherever it is made.
  SetTarget(2.0 * Range(beam_, 100.0, Compound(4, 1, kMgPerCm2)));
  const Ccalc fragment = Fragment(14, 16);
  distribution D(0.0, 1.0, 64);
  double mean = 0;
  EXPECT_EQ(TargetEnergyDistribution(fragment, mean, D), 0.0);
  EXPECT_EQ(gTargetBlock->unstoppedFactor, 0.0);
}

TEST_F(EnergyAfterTarget, PartlyStoppedFragmentsGiveTheEscapingShare) {
  // 32Ar has 0.8 times the range of 40Ar at one velocity: made early in a target of 0.95
  // projectile ranges it stops; made late it escapes.
  const double range = Range(beam_, 100.0, Compound(4, 1, kMgPerCm2));
  // In units of the projectile range, a fragment made at depth x reaches x + 0.8 * (1 - x). That
  // exceeds 0.95 only for x above 0.75, so roughly the last fifth of the target yields escaping
  // fragments.
  SetTarget(0.95 * range);
  const Ccalc fragment = Fragment(18, 14);
  distribution D(0.0, 1.0, 64);
  double mean = 0;
  const double escaping = TargetEnergyDistribution(fragment, mean, D);
  EXPECT_GT(escaping, 0.0);
  EXPECT_LT(escaping, 1.0);
  EXPECT_EQ(gTargetBlock->unstoppedFactor, escaping);
  // Stopped fragments must not pull the lower end of the window below zero energy.
  EXPECT_GE(D.LowX(), 0.0);
}

TEST_F(EnergyAfterTarget, StripperWindowAddsFragmentsMadeInIt) {
  SetStripper(100);
  const Ccalc fragment = Fragment(14, 16);
  const FragmentEnergyWindowResult target = FragmentEnergyWindow(fragment, false);
  const FragmentEnergyWindowResult both = FragmentEnergyWindow(fragment, true);
  // Fragments from the target lose further energy in the stripper, so both ends of the window move
  // down.
  EXPECT_LT(both.max, target.max);
  EXPECT_LT(both.min, target.min);
  EXPECT_NEAR(both.mean, (both.min + both.max) / 2, 1e-12);
}

TEST_F(EnergyAfterTarget, ThinStripperCarriesTheTargetDistribution) {
  // A stripper whose production weight is below 1/100 of the target's adds no fragments.
  SetStripper(5);
  Ccalc fragment = Fragment(14, 16);
  // With equal cross sections the production weights follow the thicknesses, 5 against 1000
  // mg/cm2, which is below 1/100 by mass as well as by number of atoms.
  fragment.SetResult(kSlotTargetCrossSection, 1.0);
  fragment.SetResult(kSlotStripperCrossSection, 1.0);
  const double Pbeam = 100.0;
  // The target is not calculated in this test, so its exit momentum is filled by hand: a Gaussian
  // around the momentum at 100 MeV/u, 0.1 percent wide and cut at three widths on either side.
  distribution* entering = gTargetBlock->ExitMomentum();
  const double p = NucleusMomentumFromEnergy(fragment, Pbeam, 0);
  entering->SetGaussian(-3 * 0.001 * p, 3 * 0.001 * p, p, 0.001 * p);
  distribution D(0.0, 1.0, 64);
  double after = 0, before = 0;
  StripperEnergyDistribution(fragment, after, D, before);
  EXPECT_NEAR(before, Pbeam, 0.01);
  // The stripper adds nothing of its own, so the energy behind it is that of the entering fragment
  // after its loss in 5 mg/cm2.
  const double expected = ResidualEnergy(fragment, before, gStripperBlock->Material(), 5);
  EXPECT_NEAR(after, expected, 0.01);
  EXPECT_EQ(gStripperBlock->unstoppedFactor, 1.0);
  EXPECT_LT(gStripperBlock->unreactedFactor, 1.0);
  EXPECT_GT(gStripperBlock->unreactedFactor, 0.99);
}

TEST_F(EnergyAfterTarget, StripperThatStopsEverything) {
  // The fragment goes farther than the beam, by about 1.24 times, but still less than the two beam
  // ranges set here.
  SetStripper(2.0 * Range(beam_, 100.0, Compound(6, 1, kMgPerCm2)));
  const Ccalc fragment = Fragment(14, 16);
  const double p = NucleusMomentumFromEnergy(fragment, 100.0, 0);
  gTargetBlock->ExitMomentum()->SetGaussian(-3, 3, p, 1);
  distribution D(0.0, 1.0, 64);
  double after = 0, before = 0;
  StripperEnergyDistribution(fragment, after, D, before);
  EXPECT_EQ(gStripperBlock->unstoppedFactor, 0.0);
}

TEST_F(EnergyAfterTarget, UsefulThicknessOfTheBeamIsItsRange) {
  const Ccalc beam = Beam();
  const Compound& target = gTargetBlock->Material();
  // The thickness is limited by slowing the beam from 100 MeV/u to 0.001 MeV/u, so the small range
  // left at the lower energy is subtracted.
  const double expected = Range(beam_, 100.0, target) - Range(beam_, 0.001, target);
  EXPECT_NEAR(MaxUsefulTargetThickness(beam), expected, 1e-9 * expected);
}

TEST_F(EnergyAfterTarget, ConvolutionVelocityModelFoldsTheMomentumSpread) {
  FireballSettings settings;
  FireballSettings settings2 = kSecondFireballSettings;
  Fireball fireball(&settings), fireball2(&settings2);
  // The globals point at local objects here, so they are set back to null below, before those
  // objects go out of scope.
  gFireball = &fireball;
  gFireball2 = &fireball2;
  const Ccalc fragment = Fragment(14, 16);
  gOptions->VelocityMethod = kVelocityConvolution;
  distribution folded(0.0, 1.0, 64);
  double mean = 0;
  EXPECT_EQ(TargetEnergyDistribution(fragment, mean, folded), 1.0);
  gFireball = gFireball2 = nullptr;
  FreeParallelMomentumDistribution();
  // Without the velocity model the fragment is made at the beam's energy per nucleon: the
  // window runs from its energy made at the entrance to the beam's at the exit.
  const Compound& target = gTargetBlock->Material();
  // E1 belongs to a fragment made at the entrance and E3 to one made at the exit, which has slowed
  // down as beam.
  const double E1 = ResidualEnergy(fragment, 100.0, target, 1000), E3 = ResidualEnergy(beam_, 100.0, target, 1000);
  // The mean passed back is the mid energy between the beam and the window's mean.
  EXPECT_NEAR(mean, (100.0 + (E1 + E3) / 2) / 2, 0.05 * std::fabs(E1 - E3));
  // The momentum spread widens the window.
  EXPECT_GT(folded.HighX() - folded.LowX(), std::fabs(E1 - E3));
}

TEST_F(EnergyAfterTarget, SecondaryReactionFactorFromTheStoreOfTheMechanism) {
  const Ccalc fragment = Fragment(14, 16);
  const int savedSwitch = gUseSecondaryReactions;
  gUseSecondaryReactions = 1;
  gOptimumTargetRun = true;
  gSecondaryReactions0 = std::make_unique<Base_SR>(0);
  gSecondaryReactions0->StoreSettings();
  distribution factor(0.0, 1e5, 16);
  // A constant curve gives 2.5 wherever it is read, so the check does not depend on the point at
  // which the factor is taken.
  for (int i = 0; i <= 16; ++i) factor.PutValue(i, 2.5);
  ASSERT_GE(gSecondaryReactions0->Add(fragment, factor), 0);

  struct Case {
    int mechanism;
    bool flag;
    double expected;
  };
  // The stored factor applies to projectile fragmentation without the secondary flag. With the
  // flag set, or with fusion residues, the factor stays at 1.
  for (const Case c : {Case{kProjectileFragmentation, false, 2.5}, {kProjectileFragmentation, true, 1.0},
                       {kFusionResidue, false, 1.0}}) {
    // The factor stays on the block between calls, so without this reset the 2.5 of the first case
    // could show up in the cases that expect 1.
    gTargetBlock->SetSecondaryReactions(1.0);
    gOptions->MainMechanism = c.mechanism;
    Ccalc f = fragment;
    f.SetSecondaryFlag(c.flag);
    distribution D(0.0, 1.0, 64);
    double mean = 0;
    TargetEnergyDistribution(f, mean, D);
    EXPECT_NEAR(gTargetBlock->SecondaryReactions(), c.expected, 1e-9) << c.mechanism << " " << c.flag;
  }
  gSecondaryReactions0.reset();
  gOptimumTargetRun = false;
  gUseSecondaryReactions = savedSwitch;
}

}  // namespace
}  // namespace zefa
