/*
 * Tests the two-body kinematics calculator against hand values, conservation laws and closed
 * formulas. Make, from the shared fixture, builds a calculator on the fixture's settings_ record.
 * Calculator and test work on the same record: a test changes settings_, calls Solve and reads the
 * results, and Solve writes the angles it derived back into it. Values set in one step therefore
 * stay in force for the next, also for a second calculator made in the same test.
 */
#include "tools/calculators/kinematics_calculator.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"
#include "matter/residual_energy.h"
#include "reactions/two_body_tables.h"
#include "tools/calculators/tests/kinematics_fixture.h"

namespace zefa {
namespace {

using testing::KinematicsFixture;
using KinematicsCalculatorTest = KinematicsFixture;

TEST_F(KinematicsCalculatorTest, QValueAndParticipantsFollowTheReactionType) {
  auto deuterons = Make(1, 2, 5, 6, 1, 1, kTwoBodyKinematics);
  // Mass excess of beam and target minus that of the products; 12C contributes 0, so Q is about
  // 2.7217 MeV.
  EXPECT_NEAR(deuterons->Q, 13.135722 - 7.288971 - 3.125009, 1e-6);
  // The residual is what remains: Z = 1 + 6 - 1 and A = 2 + 12 - 1.
  EXPECT_EQ(deuterons->residual.GetZ(), 6);
  EXPECT_EQ(deuterons->residual.GetA(), 13);
  EXPECT_TRUE(deuterons->plotsAllowed);
  EXPECT_TRUE(deuterons->fragmentPlotAllowed);

  // A fragment with more protons than beam and target together.
  deuterons->SetFragment(Celement(20, 20, 20));
  // The impossible choice is replaced by the beam nucleus, which leaves the target as residual.
  EXPECT_TRUE(deuterons->fragment.IsSameNucleus(Celement(1, 1)));
  EXPECT_TRUE(deuterons->residual.IsSameNucleus(Celement(6, 6)));

  // A break-up that keeps the whole beam: the residual is a gamma ray.
  auto decay = Make(6, 13, 5, 6, 6, 13, kBreakUpKinematics);
  EXPECT_TRUE(decay->ResidualIsGamma());
  // Without some excitation the decay would have no energy for the gamma ray, so a tiny one is
  // kept; gammaZero marks that state and the plots are refused.
  EXPECT_GE(decay->excitation[kKinematicsBeam], 0.0009);
  EXPECT_TRUE(decay->gammaZero);
  EXPECT_FALSE(decay->plotsAllowed);
  decay->SetExcitation(kKinematicsBeam, 2);
  // Beam and fragment are the same nucleus, so their masses cancel and Q is just the excitation.
  EXPECT_NEAR(decay->Q, 2, 1e-9);
  EXPECT_FALSE(decay->gammaZero);
  EXPECT_TRUE(decay->plotsAllowed);
}

TEST_F(KinematicsCalculatorTest, TwoBodyReactionAtAGivenLabAngleAgreesWithFourMomentumConservation) {
  settings_.angleInput = kLabAngleOfC;
  settings_.searchDirection = 0;
  settings_.labAngle[0] = 30;
  auto k = Make(1, 2, 5, 6, 1, 1, kTwoBodyKinematics);
  const KinematicsDetectorResult& proton = k->detectors[0];
  const KinematicsDetectorResult& carbon = k->detectors[1];
  // Energies are per mass unit, so the product with the mass is the total. The sum 12.389 + 0.4009
  // = 12.790 MeV equals the beam's 5 x 2.0136 plus Q = 2.722.
  EXPECT_NEAR(proton.energyAfter * k->fragment.GetNuclearMass(), 12.389, 12.389e-3);
  EXPECT_NEAR(proton.energyAfter, 12.299, 12.299e-3);
  EXPECT_NEAR(k->settings.labAngle[1], 50.92, 50.92e-3);
  EXPECT_NEAR(carbon.energyAfter * k->residual.GetNuclearMass(), 0.4009, 0.4009e-3);
}

TEST_F(KinematicsCalculatorTest, ElasticArgonOnCarbonHasTheMaximumAngleOfItsMassRatio) {
  // A projectile heavier than its target cannot pass asin(m2 / m1), here asin(0.3003). In elastic
  // scattering this does not depend on the energy, hence the loop over three of them.
  const double maxAngle = std::asin(Celement(6, 6).GetNuclearMass() / Celement(18, 22).GetNuclearMass()) * kRadToDeg;
  EXPECT_NEAR(maxAngle, 17.474, 1e-3);
  for (double E : {1.0, 10.0, 100.0}) {
    SCOPED_TRACE(E);
    auto k = Make(18, 40, E, 6, 18, 40, kScatteringKinematics);
    EXPECT_NEAR(k->maxLabAngle[0], maxAngle, maxAngle * 1e-3);
    EXPECT_NEAR(k->maxLabAngle[1], 90, 90e-3);
  }
  settings_.cmAngle[0] = 50;
  auto k = Make(18, 40, 100, 6, 18, 40, kScatteringKinematics);
  EXPECT_NEAR(k->settings.labAngle[0], 10.756, 10.756e-3);
  EXPECT_NEAR(k->detectors[0].energyAfter, 87.12, 87.12e-3);
  // A slow collision would send the carbon to (180 - 50) / 2 = 65 degrees; relativity pulls it
  // slightly forward.
  EXPECT_NEAR(k->settings.labAngle[1], 63.644, 63.644e-3);
  EXPECT_NEAR(k->detectors[1].energyAfter, 42.89, 42.89e-3);
}

TEST_F(KinematicsCalculatorTest, SolverRules) {
  // The CM angle of D entered: C's is its supplement, both LAB angles belong to it.
  settings_.angleInput = kCmAngleOfD;
  settings_.cmAngle[1] = 120;
  auto k = Make(18, 40, 100, 6, 18, 40, kScatteringKinematics);
  // The products fly back to back in the centre of mass: 180 - 120 = 60.
  EXPECT_DOUBLE_EQ(k->settings.cmAngle[0], 60);
  EXPECT_DOUBLE_EQ(k->settings.labAngle[0], k->kinematics->AngularWeight(60, 0));
  EXPECT_DOUBLE_EQ(k->settings.labAngle[1], k->kinematics->AngularWeight(60, 1));

  // A LAB angle beyond the maximum: no solution, no rates.
  settings_.angleInput = kLabAngleOfC;
  settings_.labAngle[0] = 30;
  // 30 degrees lies beyond the 17.47 degrees possible for argon on carbon, so the solver falls
  // back to the CM angle of the maximum.
  k->Solve();
  EXPECT_TRUE(k->beyondMaximum);
  EXPECT_DOUBLE_EQ(k->settings.cmAngle[0], k->cmAngleAtMax[0]);
  EXPECT_FALSE(k->detectors[0].rateComputed);
  EXPECT_FALSE(k->detectors[1].rateComputed);

  // A detector at 0 degrees is moved to 1e-9 and sees the beam.
  settings_.labAngle[0] = 0;
  k->Solve();
  EXPECT_DOUBLE_EQ(k->settings.labAngle[0], 1e-9);
  EXPECT_TRUE(k->detectors[0].inBeam);
  EXPECT_FALSE(k->detectors[0].rateComputed);

  // No distance: no solid angle, counted in the beam.
  settings_.labAngle[0] = 5;
  // Detector 0 at 5 degrees must still get its rate: a bad distance affects only its own detector.
  settings_.detector[1].distance = 0;
  k->Solve();
  EXPECT_FALSE(k->detectors[1].distanceValid);
  EXPECT_TRUE(k->detectors[1].inBeam);
  EXPECT_TRUE(k->detectors[0].rateComputed);

  // Both edges on one CM angle: the CM width stays 0.0002 degrees.
  settings_.detector[0] = {1e-9, 1e-9, 100};
  k->Solve();
  EXPECT_DOUBLE_EQ(k->detectors[0].cmHalfWidth, 0.0001);
}

TEST_F(KinematicsCalculatorTest, EnergyAtTheDetectorsCrossesTheTargetBehindOrBeforeTheReaction) {
  // With the reaction at the exit face, the whole target lies upstream of it. A forward product
  // then crosses nothing, while a backward one recrosses everything.
  settings_.reactionPlace = kAtExit;
  settings_.angleInput = kCmAngleOfC;
  auto k = Make(1, 2, 5, 6, 1, 1, kTwoBodyKinematics);
  const double T = k->material.GetEffectiveMassThickness();
  const struct {
    double cmAngle;
    bool forward;
  } cases[] = {{20, true}, {170, false}};
  for (const auto& c : cases) {
    settings_.cmAngle[0] = c.cmAngle;
    k->Solve();
    const KinematicsDetectorResult& proton = k->detectors[0];
    const double lab = k->settings.labAngle[0];
    ASSERT_EQ(lab < 90, c.forward);
    // The slanted path is the thickness over |cos|; the absolute value is needed because the
    // cosine is negative beyond 90 degrees.
    const double path = c.forward ? 0 : T / std::fabs(std::cos(lab * kDegToRad));
    EXPECT_DOUBLE_EQ(proton.energyAtDetector, ResidualEnergy(k->fragment, proton.energyAfter, k->material, path));
    if (!c.forward) {
      EXPECT_LT(proton.energyAtDetector, proton.energyAfter);
    }
  }
}

TEST_F(KinematicsCalculatorTest, CountingRateOfAUserCrossSection) {
  settings_.cmAngle[0] = 40;
  auto k = Make(1, 2, 5, 6, 1, 1, kTwoBodyKinematics);
  k->userCrossSection = 100;
  // The cross section was set after Make had solved once, so the rates need another pass.
  k->Solve();
  const KinematicsDetectorResult& proton = k->detectors[0];
  ASSERT_TRUE(proton.rateComputed);
  const double expected =
      k->beam.GetIntensity(kPps) * k->material.AtomsPerMillibarn() * 100 * proton.cmSolidAngle / 1000;
  EXPECT_NEAR(proton.rate, expected, expected * 1e-3);
}

TEST_F(KinematicsCalculatorTest, OptimumQAndItsShareOfExcitation) {
  auto k = Make(1, 2, 5, 6, 1, 1, kTwoBodyKinematics);
  ASSERT_TRUE(k->optimumShown);
  // Charge products of the entrance and exit channels. Both are 6, so the optimum Q is 0 and the
  // whole Q of about 2.72 MeV is left as excitation.
  const double in = 1 * 6, out = 1 * 6;
  EXPECT_DOUBLE_EQ(k->optimumQ, (out - in) / in * k->cmEnergy);
  EXPECT_DOUBLE_EQ(k->optimumExcitation, k->Q - k->optimumQ);
  const auto share = k->SplitExcitation();
  // Shared by mass number: 1/14 of 2.72 is 0.194 MeV for the proton and 13/14 is 2.527 MeV for the
  // carbon.
  EXPECT_NEAR(share[0], k->optimumExcitation * 1 / 14, 1e-12);
  EXPECT_NEAR(share[1], k->optimumExcitation * 13 / 14, 1e-12);

  // Mott's scattering is ticked for fast light pairs, not for slow heavy ones,
  // and never in the scattering of different nuclei.
  auto helium = Make(2, 4, 100, 2, 2, 4, kScatteringKinematics);
  EXPECT_TRUE(helium->mott);
  EXPECT_TRUE(helium->kinematics->IsMottIdentical());
  EXPECT_FALSE(Make(18, 40, 1, 18, 18, 40, kScatteringKinematics)->mott);
  EXPECT_FALSE(Make(1, 2, 100, 6, 1, 2, kScatteringKinematics)->mott);
}

TEST_F(KinematicsCalculatorTest, RutherfordCrossSectionsInTheCentreOfMass) {
  // 16O on 208Pb at E_CM = 80 MeV: (Z1 Z2 e^2 / (2 p v))^2 / sin^4(theta / 2), p the
  // centre-of-mass momentum and v the projectile's velocity; 2 p v = 4 E_CM when slow.
  double low = 4, high = 7;
  std::unique_ptr<KinematicsCalculator> k;
  // Bisection on the beam energy: 4 to 7 MeV/u brackets the wanted 80 MeV, and 28 halvings shrink
  // the interval to about 1e-8 MeV/u, far finer than the check below needs.
  for (int i = 0; i < 28; ++i) {
    k = Make(8, 16, (low + high) / 2, 82, 8, 16, kScatteringKinematics);
    (k->cmEnergy < 80 ? low : high) = (low + high) / 2;
  }
  ASSERT_NEAR(k->cmEnergy, 80, 1e-5);
  const double m1 = k->kinematics->projectile.GetNuclearMass() * 931.49410242;
  const double m2 = k->kinematics->target.GetNuclearMass() * 931.49410242;
  const double e1 = m1 + k->kinematics->projectile.GetNuclearMass() * k->kinematics->projectile.energyPerMass;
  const double pLab = std::sqrt(e1 * e1 - m1 * m1);
  // The denominator is the invariant mass of the pair, which turns the laboratory momentum into
  // the centre-of-mass one.
  const double pCm = pLab * m2 / std::sqrt(m1 * m1 + m2 * m2 + 2 * e1 * m2);
  // pLab / e1 is the projectile's velocity in units of c, so this is Z1 Z2 e^2 / (2 p v) in fm,
  // about 2.95.
  const double half = 8 * 82 * 1.4399650676710507 / (2 * pCm * pLab / e1);
  EXPECT_NEAR(2 * pCm * pLab / e1 / (4 * 80) , 1, 0.01);
  for (const double angle : {90.0, 60.0, 30.0}) {
    settings_.cmAngle[0] = angle;
    k->Solve();
    const double s = std::sin(angle / 2 * kDegToRadPrecise);
    // The factor 10 turns fm^2 into millibarn. At 90 degrees sin^4(45) is 1/4, which gives roughly
    // 350 mb/sr.
    EXPECT_NEAR(k->cmCrossSection / (10 * half * half / (s * s * s * s)), 1, 1e-6) << angle;
  }
}

}  // namespace
}  // namespace zefa
