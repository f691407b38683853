/*
 * Tests the conversion of a tabulated centre-of-mass cross section into laboratory curves by
 * two-body kinematics. Each test builds a table and a reaction, then compares the curves per solid
 * angle and per angle with closed formulas. An isotropic reference with the same total is checked
 * as well, and an empty table must give no curves.
 */
#include "reactions/differential_cross_section_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "foundation/constants.h"
#include "foundation/differential_cross_section.h"
#include "reactions/two_body_tables.h"

namespace zefa {
namespace {

// dCS/dOmega = 1 + 2 cos^2(theta) mb/sr, tabulated every 2 degrees.
DifCcross ForwardPeaked() {
  std::vector<std::pair<double, double>> points;
  // Both ends are included, so the table covers the whole sphere without extrapolation.
  for (int a = 0; a <= 180; a += 2) {
    const double c = std::cos(a * kDegToRadPrecise);
    points.emplace_back(a, 1 + 2 * c * c);
  }
  DifCcross differential;
  differential.SetAngularTable(points);
  return differential;
}

double UserCm(double cm) {
  const double c = std::cos(cm * kDegToRadPrecise);
  return 1 + 2 * c * c;
}

TEST(DifferentialCurves, EqualMassesFollowTheDoubledAngle) {
  // 12C + 12C elastic at 10 MeV/u: theta_cm = 2 theta_lab and dOmega_cm / dOmega_lab = 4 cos(theta_lab).
  const Celement carbon(6, 6);
  ReactionCinematiqueDistribution kinematics(10, carbon, 0, carbon, 0, carbon, 0, carbon, 0, false);
  DifCcross differential = ForwardPeaked();
  auto curves = ComputeDifferentialCurves(differential, kinematics);
  ASSERT_NE(curves, nullptr);
  // Equal masses cannot scatter beyond 90 degrees in the laboratory.
  EXPECT_NEAR(curves->maxLabAngle, 90, 0.5);
  EXPECT_TRUE(curves->BothBranches());
  const distribution& lab = *curves->labOmega[kUserForward];
  // Point 0 is left out, as the sine in the curve per angle vanishes there.
  for (int i = 1; i <= lab.GetN(); i += 25) {
    const double theta = lab.GetX(i);
    if (theta > 60) break;
    SCOPED_TRACE(theta);
    // At 30 degrees this is 4 * 0.866 * (1 + 2 * 0.25) = 5.196 mb/sr, taken at 60 degrees in the
    // centre of mass.
    const double expected = 4 * std::cos(theta * kDegToRadPrecise) * UserCm(2 * theta);
    EXPECT_NEAR(lab.GetValue(i) / expected, 1.0, 0.01);
    // The ring at theta has the solid angle 2 pi sin(theta) per radian, which links the two
    // curves.
    EXPECT_NEAR(curves->labTheta[kUserForward]->GetValue(i),
                lab.GetValue(i) * 2 * kPi * std::sin(theta * kDegToRadPrecise), 1e-9 * lab.GetValue(i));
  }
}

TEST(DifferentialCurves, IsotropicReferenceKeepsTheUserIntegral) {
  const Celement carbon(6, 6);
  ReactionCinematiqueDistribution kinematics(10, carbon, 0, Celement(82, 126), 0, carbon, 0, Celement(82, 126), 0,
                                             false);
  DifCcross differential = ForwardPeaked();
  auto curves = ComputeDifferentialCurves(differential, kinematics);
  ASSERT_NE(curves, nullptr);
  // A light fragment off a heavy target reaches every laboratory angle: one branch.
  EXPECT_FALSE(curves->BothBranches());
  // The abscissa is in degrees while the values are per radian, so the integral needs the
  // conversion factor.
  EXPECT_NEAR(curves->isotropicTheta->IntegralSimpson() * kDegToRadPrecise, differential.GetTotal(),
              1e-6 * differential.GetTotal());
  // An isotropic curve is flat, so one point is enough to test its height.
  EXPECT_NEAR(curves->isotropicOmega->GetValue(300), differential.GetTotal() / (4 * kPi), 1e-6);
  // Total of 1 + 2 cos^2 over the sphere: 4 pi (1 + 2/3).
  EXPECT_NEAR(differential.GetTotal(), 4 * kPi * 5 / 3, 0.01);
}

TEST(DifferentialCurves, NothingWithoutATable) {
  const Celement carbon(6, 6);
  ReactionCinematiqueDistribution kinematics(10, carbon, 0, carbon, 0, carbon, 0, carbon, 0, false);
  DifCcross empty;
  EXPECT_EQ(ComputeDifferentialCurves(empty, kinematics), nullptr);
}

}  // namespace
}  // namespace zefa
