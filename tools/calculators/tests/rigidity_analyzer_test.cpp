/*
 * Traces beams through a dipole, with or without a drift behind it, and compares the result with
 * first-order optics and with cases whose answer is known. The nine rays lie in rows of three: the
 * row sets the momentum and the place within it the entry position, so rays[4] is the central ray.
 * FirstOrderInput builds the common starting point, and a test then changes the spreads, the angle
 * or the dipole before it calls AnalyzeRigidities. The plot is built from the same input together
 * with its analysis.
 */
#include "tools/calculators/rigidity_analyzer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

constexpr double kAnalyzedMass = 11.99671;  // 12C6+

// 12C6+ at 100 MeV/u, dX = 0, dP/P = 0.01 %, the dipole at the beam's rigidity.
RigidityAnalyzerInput FirstOrderInput(double radius, double angle, double drift) {
  RigidityAnalyzerInput in;
  in.mass = kAnalyzedMass;
  in.charge = 6;
  in.energy = 100;
  in.momentumSpread = 0.01;
  in.positionSpread = 0;
  in.radius = radius;
  in.angle = angle;
  in.useDrift = drift > 0;
  in.driftLength = drift;
  // The dipole is set to the beam's own rigidity, so the central ray bends with exactly the given
  // radius and its shift is zero. A test that changes the beam afterwards has to derive the dipole
  // again.
  const double brho = BeamRigiditiesOf(in.energy, in.mass, in.charge, in.momentumSpread).brho;
  in.dipole = DipoleSettingsFrom(kDipoleBrho, brho, radius, in.mass, in.charge);
  return in;
}

// For 3 m and 45 degrees the formula gives 30 x (1 - 0.70711) = 8.7868, and a drift of 1 m adds 10
// x 0.70711 = 7.0711, in total 15.8579.
struct DispersionCase {
  double radius, angle, drift, expected;  // mm/%: 10 rho (1 - cos theta) + 10 L sin theta
};

TEST(RigidityAnalyzerTest, DispersionOfADipoleAtTheBeamRigidityMatchesFirstOrderOptics) {
  const DispersionCase cases[] = {{3, 45, 0, 8.7868}, {3, 45, 1, 15.8579}, {2, 30, 0, 2.6795}};
  for (const DispersionCase& c : cases) {
    // The expected dispersion is that of a magnetic dipole. The electric one is held only to the
    // central ray, the presence of a dispersion and the equality within a row.
    for (bool magnetic : {true, false}) {
      RigidityAnalyzerInput in = FirstOrderInput(c.radius, c.angle, c.drift);
      in.magnetic = magnetic;
      const RigidityAnalysis r = AnalyzeRigidities(in);
      ASSERT_TRUE(r.computed);
      EXPECT_NEAR(r.rays[4].shift, 0, 1e-6) << "the central ray is the reference";
      ASSERT_TRUE(r.hasDispersion);
      if (magnetic) {
        EXPECT_NEAR(r.brhoDispersion, c.expected, 1e-3) << c.radius << " m " << c.angle << " deg";
      }
      for (int k = 0; k < 3; ++k)
        EXPECT_EQ(r.rays[3 * k].shift, r.rays[3 * k + 2].shift) << "dX = 0 makes the row's rays one";
    }
  }
}

TEST(RigidityAnalyzerTest, ABeamOnePercentAboveTheDipoleDividesTheCentralShiftByOne) {
  RigidityAnalyzerInput in = FirstOrderInput(3, 45, 0);
  in.momentumSpread = 0.5;
  in.positionSpread = 2;
  const double brho = BeamRigiditiesOf(in.energy, in.mass, in.charge, 0).brho;
  // With the dipole at brho / 1.01 the beam lies 1 % above it. The dispersion in mm/% is then the
  // central shift divided by 1, so the two numbers must agree.
  in.dipole = DipoleSettingsFrom(kDipoleBrho, brho / 1.01, in.radius, in.mass, in.charge);
  const RigidityAnalysis r = AnalyzeRigidities(in);
  ASSERT_TRUE(r.hasDispersion);
  EXPECT_GT(r.rays[4].shift, 0);
  EXPECT_NEAR(r.brhoDispersion, r.rays[4].shift, 1e-9);
  EXPECT_LT(r.rays[3].shift, r.rays[4].shift) << "entering lower (R - dX) ends further in";
}

TEST(RigidityAnalyzerTest, RaysThatMissTheExitFaceAreLeftOutOfTheDispersion) {
  const RigidityAnalysis clean = AnalyzeRigidities(FirstOrderInput(3, 45, 0));
  RigidityAnalyzerInput in = FirstOrderInput(3, 45, 0);
  in.positionSpread = 5000;  // circles 5 m off the central line miss the face
  const RigidityAnalysis r = AnalyzeRigidities(in);
  for (int k = 0; k < 3; ++k) {
    EXPECT_FALSE(r.rays[3 * k].valid);
    // An invalid ray carries -777 as its shift, so valid has to be checked before a shift is used.
    EXPECT_EQ(r.rays[3 * k + 2].shift, -777);
    // The middle ray of each row enters on the central line, so the huge position spread does not
    // touch it. These three are enough to give the same dispersion as a beam without any position
    // spread.
    EXPECT_TRUE(r.rays[3 * k + 1].valid);
  }
  ASSERT_TRUE(r.hasDispersion);
  EXPECT_NEAR(r.brhoDispersion, clean.brhoDispersion, 1e-9);
}

TEST(RigidityAnalyzerTest, AngleOnAMultipleOfNinetyAndFieldsNotAboveZero) {
  RigidityAnalyzerInput in = FirstOrderInput(3, 90, 0);
  EXPECT_EQ(AnalyzeRigidities(in).angle, 89.99);
  // 450 degrees is a full turn plus 90, and it ends at the same 89.99 as 90 itself.
  in.angle = 450;
  EXPECT_EQ(AnalyzeRigidities(in).angle, 89.99);
  in.dipole.field = 0;
  const RigidityAnalysis r = AnalyzeRigidities(in);
  EXPECT_FALSE(r.computed);
  EXPECT_FALSE(r.rays[4].valid);
}

TEST(RigidityAnalyzerTest, EachOfTheFourInputsGivesTheSameSettings) {
  const double radius = 2.5;
  const DipoleSettings s = DipoleSettingsFrom(kDipoleBrho, 2.1, radius, kAnalyzedMass, 6);
  EXPECT_NEAR(s.field, 2.1 / radius, 1e-12);
  EXPECT_NEAR(s.electricField, s.erho / radius * 0.001, 1e-9);
  // The order must match the input constants from kDipoleBrho to kDipoleElectricField, because the
  // loop uses the constant itself as the index.
  const double given[] = {s.brho, s.field, s.erho, s.electricField};
  for (int input = kDipoleBrho; input <= kDipoleElectricField; ++input) {
    const DipoleSettings t = DipoleSettingsFrom(input, given[input], radius, kAnalyzedMass, 6);
    EXPECT_NEAR(t.brho, s.brho, 1e-9 * s.brho) << input;
    EXPECT_NEAR(t.field, s.field, 1e-9 * s.field) << input;
    EXPECT_NEAR(t.erho, s.erho, 1e-9 * s.erho) << input;
    EXPECT_NEAR(t.electricField, s.electricField, 1e-9 * s.electricField) << input;
  }
}

TEST(RigidityAnalyzerTest, PlotCurvesOutlineTheDipoleAndFollowTheRays) {
  for (double drift : {0.0, 1.0}) {
    RigidityAnalyzerInput in = FirstOrderInput(3, 45, drift);
    in.positionSpread = 20;
    in.momentumSpread = 1;
    const RigidityAnalysis r = AnalyzeRigidities(in);
    const RigidityAnalyzerPlot plot = BuildRigidityAnalyzerPlot(in, r);
    ASSERT_EQ(plot.curves.size(), 11u);
    EXPECT_EQ(plot.names[0], drift > 0 ? "Dipole/Drift" : "Dipole");
    // GetN is the last index, not the count. The dipole outline has 601 points, and a drift
    // doubles that to 1202.
    EXPECT_EQ(plot.curves[0].GetN() + 1, drift > 0 ? 1202 : 601);
    // The first two curves are not rays, so ray r is curve 2 + r. Row 2, place 0 is ray 6, the one
    // compared with r.rays[6] below.
    const distribution2& ray = plot.curves[2 + 3 * 2 + 0];  // P+ entering at R - dX
    EXPECT_NEAR(ray.GetXAt(0), 0, 1e-12);
    EXPECT_NEAR(ray.GetValue(0), 3 - 0.020, 1e-12);
    const int last = ray.GetN();
    const AnalyzerRay& traced = r.rays[6];
    EXPECT_NEAR(ray.GetXAt(last), drift > 0 ? traced.xd : traced.xe, 1e-9);
    EXPECT_NEAR(ray.GetValue(last), drift > 0 ? traced.yd : traced.ye, 1e-9);
    EXPECT_LT(plot.xLow, -0.09);
    EXPECT_GT(plot.yHigh, 3.1 + 0.09);
    EXPECT_EQ(plot.notes[2], "Beam =>  dX = +/- 20.00 mm     dP = +/- 1.000 %");
  }
}

}  // namespace
}  // namespace zefa
