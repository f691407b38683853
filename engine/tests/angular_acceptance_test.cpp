/*
 * Cuts a known Gaussian of angles with the acceptance window of a drift and compares the kept
 * fraction that AngularAcceptance returns with closed formulas. The input sits in two places, the
 * angles of the stripper upstream and the angle records of the target, and the tests look at both,
 * since the call writes the drift's own angles and also narrows the target's record. The X plane
 * carries the window; the Y plane shows what happens where no window is in use.
 */
#include "engine/angular_acceptance.h"

#include <cmath>

#include <gtest/gtest.h>

#include "beamline/drift_block.h"
#include "engine/tests/transport_line_fixture.h"
#include "foundation/calculated_fragment.h"

namespace zefa {
namespace {

using testing::TransportLineTest;

class AngularAcceptanceTest : public TransportLineTest {
 protected:
  // A drift behind the stripper whose upstream X angles are a Gaussian of sigma s.
  BLOCK_Drift* DriftBehindGaussian(double sigma, double halfAcceptance, int shape) {
    BLOCK_Drift* drift = AddDrift(1.0);
    SetGaussian(*gStripperBlock->Plane(0).angles, sigma);
    SetGaussian(*gStripperBlock->Plane(1).angles, sigma);
    SetGaussian(gTargetBlock->TargetPlane(0).currA(), sigma);
    SetGaussian(gTargetBlock->TargetPlane(1).currA(), sigma);
    drift->SetAngularAcceptanceShape(shape);
    drift->Plane(0).acceptanceInUse = true;
    drift->Plane(0).angularAcceptance = halfAcceptance;
    return drift;
  }
  Ccalc nucleus_{18, 22};
};

TEST_F(AngularAcceptanceTest, GaussianBehindSymmetricWindowKeepsTheErrorFunction) {
  struct Case {
    double halfInSigmas;
    double expected;  // erf(h / (s sqrt 2))
  };
  // The window scales with sigma, so the fraction depends on h / s alone: 1.0 means a half width
  // of 4 mrad and erf(0.7071) = 0.6827.
  for (const Case& c : {Case{1.0, 0.682689}, Case{2.0, 0.954500}, Case{0.5, 0.382925}}) {
    const double sigma = 4.0;
    BLOCK_Drift* drift = DriftBehindGaussian(sigma, c.halfInSigmas * sigma, kRectangleAcceptance);
    const double t = AngularAcceptance(*drift, nucleus_, false);
    EXPECT_NEAR(t, c.expected, 0.004) << c.halfInSigmas;
    EXPECT_DOUBLE_EQ(drift->Plane(0).angleFactor, t);
    EXPECT_LE(drift->Plane(0).angles->HighX(), c.halfInSigmas * sigma * 1.1);
    delete drift;
  }
}

TEST_F(AngularAcceptanceTest, DistributionInsideTheWindowPassesWhateverTheShape) {
  for (int shape : {kRectangleAcceptance, kEllipseAcceptance}) {
    // Six sigma lies beyond the five at which the Gaussian ends, so nothing is cut and the result
    // is exactly 1, not merely close to it.
    BLOCK_Drift* drift = DriftBehindGaussian(1.0, 6.0, shape);
    const distribution before(gTargetBlock->TargetPlane(0).currA());
    EXPECT_EQ(AngularAcceptance(*drift, nucleus_, false), 1.0);
    EXPECT_EQ(drift->Plane(0).angles->GetXmax(), gStripperBlock->Plane(0).angles->GetXmax());
    EXPECT_EQ(drift->Plane(0).angleFactor, 1.0);
    EXPECT_EQ(gTargetBlock->TargetPlane(0).currA().GetXmax(), before.GetXmax());
    delete drift;
  }
}

TEST_F(AngularAcceptanceTest, EllipseWeightsBySineAndTakesTheRoot) {
  // Small angles: sin|x| ~ |x|, so the kept fraction is (1 - e^-1/2) / (1 - e^-25/2).
  BLOCK_Drift* drift = DriftBehindGaussian(4.0, 4.0, kEllipseAcceptance);
  // Integrating x exp(-x^2 / 2s^2) from 0 to h gives s^2 (1 - exp(-h^2 / 2s^2)); h = s yields
  // 0.3935 and the root 0.627, while a rectangle would keep 0.683.
  const double kept = (1 - std::exp(-0.5)) / (1 - std::exp(-12.5));
  EXPECT_NEAR(AngularAcceptance(*drift, nucleus_, false), std::sqrt(kept), 0.01);
}

TEST_F(AngularAcceptanceTest, SwitchedOffPlaneCopiesUpstreamAndKeepsItsFactor) {
  BLOCK_Drift* drift = DriftBehindGaussian(2.0, 2.0, kRectangleAcceptance);
  // Width and centre differ from those in X, so a copy taken from the wrong plane would show.
  SetGaussian(*gStripperBlock->Plane(1).angles, 3.0, 0.5);
  drift->Plane(1).angleFactor = 0.25;
  AngularAcceptance(*drift, nucleus_, false);
  EXPECT_EQ(drift->Plane(1).angleFactor, 0.25);
  EXPECT_EQ(drift->Plane(1).angles->GetXmin(), gStripperBlock->Plane(1).angles->GetXmin());
  EXPECT_EQ(drift->Plane(1).angles->GetValue(10), gStripperBlock->Plane(1).angles->GetValue(10));
}

TEST_F(AngularAcceptanceTest, WithoutOpticsUpstreamOnlyTheOwnTargetAngleIsCut) {
  BLOCK_Drift* drift = DriftBehindGaussian(2.0, 2.0, kRectangleAcceptance);
  distribution& own = gTargetBlock->TargetPlane(0).currA();
  const double ownSigma = own.Sigma();
  const double otherSigma = gTargetBlock->TargetPlane(1).currA().RecomputeSigma();
  AngularAcceptance(*drift, nucleus_, false);
  // A Gaussian cut at one sigma on both sides keeps about 0.54 of its width, well below the limit
  // of 0.7.
  EXPECT_LT(own.RecomputeSigma(), 0.7 * ownSigma);
  EXPECT_LE(own.HighX(), 2.0 * 1.1);
  EXPECT_DOUBLE_EQ(gTargetBlock->TargetPlane(1).currA().RecomputeSigma(), otherSigma);
  EXPECT_FALSE(gAcceptanceReshaped);
}

}  // namespace
}  // namespace zefa
