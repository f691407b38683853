/*
 * Covers the data behind the kinematics plots: energies at the detectors, the reaction curves over
 * the angle, and the Rutherford curves with their grazing marks. A request or a distribution
 * object goes in and a struct of ready curves, notes and axis limits comes out, so the tests can
 * compare single points with the direct formulas. Curves report their last index through GetN, so
 * a curve holds GetN() + 1 points.
 */
#include "tools/calculators/kinematics_plot_curves.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/constants.h"
#include "matter/residual_energy.h"
#include "reactions/two_body_tables.h"
#include "tools/calculators/detector_energy.h"
#include "tools/calculators/rutherford_curves.h"
#include "tools/calculators/tests/kinematics_fixture.h"

namespace zefa {
namespace {

using testing::KinematicsFixture;
using KinematicsPlotCurvesTest = KinematicsFixture;

ReactionKinematicsRequest DeuteronsOnCarbon() {
  ReactionKinematicsRequest r;
  r.energy = 5;
  // Order: beam, target, fragment, residual. The energy test below relies on index 2 being the
  // proton.
  r.nuclei = {Celement(1, 1), Celement(6, 6), Celement(1, 0), Celement(6, 7)};
  r.material = Compound(6, 10, kMicron);
  r.Q = 2.72;
  return r;
}

TEST(DetectorEnergy, ProductsLeaveThroughThePartOfTheTargetOnTheirSide) {
  const Celement proton(1, 0);
  const Compound carbon(6, 10, kMicron);
  // Unequal parts show whether the right side was used. At 60 degrees the path is 1.3 / 0.5 = 2.6,
  // at 120 degrees 0.7 / 0.5 = 1.4; at 90 degrees the product never leaves and its energy is 0.
  const double before = 0.7, after = 1.3, E = 3;
  const struct {
    double angle, path;  // path 0: stopped in the target plane
  } cases[] = {{0, after}, {60, after / 0.5}, {90, 0}, {120, before / 0.5}, {180, before}};
  for (const auto& c : cases) {
    const double expected = c.path == 0 ? 0 : ResidualEnergy(proton, E, carbon, c.path);
    EXPECT_NEAR(EnergyAtDetector(proton, E, c.angle, carbon, before, after), expected, 1e-9) << c.angle;
  }
}

TEST_F(KinematicsPlotCurvesTest, MissingQIsTakenAsZeroAndTheCurvesAreStillBuilt) {
  ReactionKinematicsRequest r = DeuteronsOnCarbon();
  // Nonzero on purpose: with Q absent the excitations must be dropped as well, which the note and
  // the projectile then show as 0.
  r.excitation = {1, 0, 0.5, 2};
  r.Q = kAbsentValue;
  const ReactionKinematicsCurves c = BuildReactionKinematicsCurves(r);
  EXPECT_TRUE(c.qMissing);
  EXPECT_DOUBLE_EQ(c.kinematics->projectile.GetExcitation(), 0);
  EXPECT_EQ(c.notes[2].rfind("Q reaction : 0.00 MeV  (Excitations 0.0+0.0=>0.0+0.0)", 0), 0u) << c.notes[2];
  EXPECT_EQ(c.kinematics->fragAngles->GetN(), 1000);
  EXPECT_GT(c.thetaMax, 0);
  EXPECT_LE(c.thetaMax, 180);
}

TEST_F(KinematicsPlotCurvesTest, EnergiesAtTheDetectorsFollowEachPointsAngle) {
  ReactionKinematicsRequest r = DeuteronsOnCarbon();
  // Built with the default option, this gives the energies right after the reaction, which the
  // loop below carries through the target by hand.
  const ReactionKinematicsCurves after = BuildReactionKinematicsCurves(r);
  r.plotEnergyOption = 1;
  r.reactionPlace = 0;  // everything lies behind the reaction place
  const ReactionKinematicsCurves atDetectors = BuildReactionKinematicsCurves(r);
  const double T = r.material.GetEffectiveMassThickness();
  // The two ends and two inner points of the 1001.
  for (int i : {0, 300, 700, 1000}) {
    const double angle = after.kinematics->fragAngles->GetValue(i);
    const double E = after.kinematics->fragEnergies->GetValue(i);
    EXPECT_NEAR(atDetectors.kinematics->fragEnergies->GetValue(i),
                EnergyAtDetector(r.nuclei[2], E, angle, r.material, 0, T), 1e-9)
        << i;
  }
}

TEST_F(KinematicsPlotCurvesTest, RutherfordGeometry) {
  // 16O on 208Pb at E_CM = 80 MeV: a = 8 x 82 x 1.439965 / 160.
  const double a = 8 * 82 * kCoulombE2Precise / 160;
  // The impact parameter is a x cot(angle / 2), and cot(45) = 1, so it equals a itself.
  EXPECT_NEAR(RutherfordImpactParameter(a, 90), 5.9039, 1e-4);
  // Mind the argument order: the angle comes first here but second in RutherfordImpactParameter,
  // and with two doubles the compiler accepts a swap.
  EXPECT_NEAR(RutherfordClosestApproach(90, a), 14.2532, 1e-4);
  EXPECT_NEAR(RutherfordClosestApproach(90, a), a * (1 + 1 / std::sin(kPi / 4)), 1e-9);
  // The cotangent diverges at 0 degrees, so the function must keep the angle away from it.
  EXPECT_TRUE(std::isfinite(RutherfordImpactParameter(a, 0)));
  // Angles are capped at 179.999 degrees; the uncapped values would differ enough for this
  // comparison to fail.
  EXPECT_DOUBLE_EQ(RutherfordClosestApproach(180, a), RutherfordClosestApproach(179.999, a));
}

TEST_F(KinematicsPlotCurvesTest, RutherfordCurvesSampleMoreFinelyForIdenticalNucleiWithMott) {
  // Only identical nuclei with the Mott correction get 4001 points, since their interference makes
  // the cross section oscillate with angle. Oxygen on lead keeps 1001 even with the correction on.
  const struct {
    int Z, A;
    bool mott;
    int points;
  } cases[] = {{8, 16, false, 1001}, {8, 16, true, 1001}, {2, 4, true, 4001}, {2, 4, false, 1001}};
  for (const auto& c : cases) {
    const Celement target = c.Z == 8 ? Celement(82, 126) : Celement(2, 2);
    ReactionCinematiqueDistribution k(5, Celement(c.Z, c.A - c.Z), 0, target, 0, Celement(c.Z, c.A - c.Z), 0,
                                      target, 0, false);
    k.mottCorrection = c.mott;
    const RutherfordCurves curves = BuildRutherfordCurves(k, 5, 30);
    EXPECT_EQ(curves.crossSections[0].GetN() + 1, c.points) << c.Z << c.mott;
    EXPECT_EQ(curves.closestApproach.GetN() + 1, c.points);
  }
}

TEST_F(KinematicsPlotCurvesTest, GrazingMarksOnlyWhereTheFragmentReachesTheGrazingAngle) {
  ReactionCinematiqueDistribution k(5, Celement(8, 8), 0, Celement(82, 126), 0, Celement(8, 8), 0,
                                    Celement(82, 126), 0, false);
  const RutherfordCurves marked = BuildRutherfordCurves(k, 5, 30);
  ASSERT_TRUE(marked.grazingShown);
  EXPECT_NEAR(marked.bGrazing, RutherfordImpactParameter(5, 30), 0.01);
  // For a = 5 and 30 degrees, b is 5 x cot(15) = 18.66, so the axis ends at 38.66 rather than at
  // the minimum of 30.
  EXPECT_DOUBLE_EQ(marked.bAxisHigh, std::max(marked.bGrazing + 20, 30.0));
  for (int i = 0; i <= marked.closestApproach.GetN(); ++i)
    EXPECT_GE(marked.closestApproach.GetXAt(i), marked.bGrazing - 1e-9);
  // At 0.001 degrees the impact parameter would be in the hundreds of thousands; no mark is set
  // and both axes fall back to 1000.
  const RutherfordCurves unmarked = BuildRutherfordCurves(k, 5, 0.001);
  EXPECT_FALSE(unmarked.grazingShown);
  EXPECT_EQ(unmarked.bAxisHigh, 1000);
  EXPECT_EQ(unmarked.rAxisHigh, 1000);
}

}  // namespace
}  // namespace zefa
