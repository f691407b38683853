#include "engine/object_slits.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "beamline/drift_block.h"
#include "beamline/matter_blocks.h"
#include "engine/tests/transport_line_fixture.h"
#include "engine/transport_state.h"
#include "numerics/distribution.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

using testing::TransportLineTest;

// A drift behind the stripper whose rotated cumulative matrix carries the
// target position with 1 and the target angle with the drift length; no
// dispersion, no cross terms.
class SlitStepTest : public TransportLineTest {
 protected:
  void SetUp() override {
    TransportLineTest::SetUp();
    gOptions->CutEdgeEffect = 0;
    drift_ = AddDrift(1.0);
    for (int p = 0; p < 2; ++p) {
      SetGaussian(gTargetBlock->TargetPlane(p).currS(), 1.0);
      SetGaussian(gTargetBlock->TargetPlane(p).currA(), 1.0);
      drift_->Plane(p).slits.SetEnabled(false);
    }
    SetDriftLength(0.0);
  }
  // Position per target angle in mm/mrad (1 m of drift).
  void SetDriftLength(double millimetresPerMilliradian) {
    OPTICAL_MATRIX& r = drift_->RotatedCumulativeMatrix();
    r.SetIdentity();
    r(kX, kA) = r(kY, kB) = millimetresPerMilliradian;
    drift_->OwnMatrix().SetIdentity();
  }
  void SetSlits(int plane, double lower, double upper) {
    SlitRange& slits = drift_->Plane(plane).slits;
    slits.SetLimits(lower, upper, false, kKeepAsGiven);
    slits.SetEnabled(true);
  }
  BLOCK_Drift* drift_ = nullptr;
  Ccalc nucleus_{18, 22};
};

TEST_F(SlitStepTest, GaussianBehindSymmetricSlitsKeepsTheErrorFunctionShare) {
  struct Case {
    double sigma;      // mm
    double halfWidth;  // mm
  };
  const Case cases[] = {{1.0, 1.0}, {1.0, 2.0}, {2.0, 2.0}, {0.5, 1.0}, {1.0, 10.0}};
  for (const Case& c : cases) {
    SetGaussian(gTargetBlock->TargetPlane(0).currS(), c.sigma);
    SetSlits(0, -c.halfWidth, c.halfWidth);
    const double expected = std::erf(c.halfWidth / (c.sigma * std::sqrt(2.0)));
    const double t = SlitStep(*drift_, nucleus_);
    EXPECT_NEAR(drift_->Plane(0).spaceFactor, expected, 0.01) << c.sigma << " " << c.halfWidth;
    EXPECT_NEAR(t, drift_->Transmission(nullptr), 1e-12);
    SetGaussian(gTargetBlock->TargetPlane(0).currS(), c.sigma);
  }
}

TEST_F(SlitStepTest, DistributionOutsideTheSlitsIsLost) {
  SetSlits(1, 10.0, 12.0);
  EXPECT_EQ(SlitStep(*drift_, nucleus_), 0.0);
  EXPECT_EQ(drift_->Plane(1).spaceFactor, 0.0);
}

TEST_F(SlitStepTest, DriftWidensThePositionWithTheTargetAngle) {
  struct Case {
    double sx, sa, length;  // mm, mrad, mm/mrad
  };
  const Case cases[] = {{1.0, 1.0, 0.0}, {1.0, 1.0, 2.0}, {0.5, 2.0, 1.5}};
  for (const Case& c : cases) {
    SetGaussian(gTargetBlock->TargetPlane(0).currS(), c.sx);
    SetGaussian(gTargetBlock->TargetPlane(0).currA(), c.sa);
    SetDriftLength(c.length);
    SlitStep(*drift_, nucleus_);
    const double expected = std::hypot(c.sx, c.length * c.sa);
    EXPECT_NEAR(drift_->Plane(0).positions->RecomputeSigma(), expected, 0.03 * expected) << c.length;
    EXPECT_NEAR(drift_->Plane(0).beamSize, expected, 0.03 * expected) << c.length;
    EXPECT_EQ(drift_->Plane(0).spaceFactor, 1.0);
  }
}

TEST_F(SlitStepTest, DispersionAddsTheMomentumSpreadToThePosition) {
  drift_->OwnMatrix()(kX, kDelta) = 10.0;  // mm per percent
  // The drift selects no momentum: the reference is the upstream mean.
  distribution* upstream = gStripperBlock->ExitMomentum();
  ASSERT_NE(upstream, nullptr);
  upstream->SetGaussian(kMomentum - 120, kMomentum + 120, kMomentum, 40);
  SlitStep(*drift_, nucleus_);
  const double reference = gPlaneReferenceMomentum[0];
  ASSERT_NEAR(reference, kMomentum, 1.0);
  // The record's momenta have sigma 40 MeV/c.
  const double expected = std::hypot(1.0, 10.0 * 100 / reference * 40);
  EXPECT_NEAR(drift_->Plane(0).positions->RecomputeSigma(), expected, 0.03 * expected);
  // The spot width leaves the momentum contribution out.
  EXPECT_NEAR(drift_->Plane(0).beamSize, 1.0, 0.03);
}

// Slits of +-2 mm behind 0.125 mm per MeV/c, target spot of 1 mm: a momentum
// bin at position x keeps the share of the spot around x that the opening
// passes, relative to the share at x = 0. The bins from 8 mm (six spot sigmas
// beyond an edge) out to 15 mm reach nothing: they are dropped, and the
// momentum axis spans the bins within reach.
TEST_F(SlitStepTest, SlitsBehindDispersionDropMomentumBinsBeyondTheirReach) {
  distrFour& record = gTargetBlock->PhaseSpace();
  record.SetKey(kMomentumCoordinate, false);
  record.ClearAll();
  FillPhaseSpace(record, kMomentum, 40);
  drift_->OwnMatrix()(kX, kDelta) = 10.0;  // 0.125 mm per MeV/c at 8000 MeV/c
  drift_->OwnMatrix()(kY, kDelta) = 1.0;   // keeps the bins apart when keyed on y
  gStripperBlock->ExitMomentum()->SetGaussian(kMomentum - 120, kMomentum + 120, kMomentum, 40);
  SetSlits(0, -2, 2);
  SlitStep(*drift_, nucleus_);
  EXPECT_TRUE(gMomentumAxisChanged);
  const double reference = gPlaneReferenceMomentum[0];
  ASSERT_NEAR(reference, kMomentum, 1.0);
  const auto share = [](double x) {
    return 0.5 * (std::erf((2 - x) / std::sqrt(2.0)) + std::erf((2 + x) / std::sqrt(2.0)));
  };
  record.SetKey(kMomentumCoordinate, false);
  double farthest = 0;
  for (int i = 0; i <= record.PointCount(); ++i) {
    const double p = record.Coordinate(kMomentumCoordinate).GetXAt(i);
    const double u = (p - kMomentum) / 40;
    const double kept = record.Coordinate(kIntensityCoordinate).GetValue(i) / std::exp(-u * u / 2);
    const double x = 0.125 * (p - reference);
    EXPECT_NEAR(kept, share(x) / share(0), 0.03) << x << " mm";
    farthest = std::max(farthest, std::fabs(x));
  }
  EXPECT_LT(farthest, 8);
  EXPECT_GT(farthest, 4) << "the tails that reach the opening stay";
}

// The momenta that pass slits behind a dispersion D: a Gaussian of sigma sp,
// each momentum weighted with the share of the unit target Gaussian its
// position d p falls into the slits with; the rms width of the product.
double PassingMomentumSigma(double d, double sp, double halfWidth) {
  double sum = 0, second = 0;
  for (double p = -6 * sp; p <= 6 * sp; p += sp / 200) {
    const double x = d * p;
    const double share =
        0.5 * (std::erf((halfWidth - x) / std::sqrt(2.0)) + std::erf((halfWidth + x) / std::sqrt(2.0)));
    const double w = std::exp(-p * p / (2 * sp * sp)) * share;
    sum += w;
    second += w * p * p;
  }
  return std::sqrt(second / sum);
}

TEST_F(SlitStepTest, SlitsBehindDispersionKeepTheMomentaThatPassAndTheSameSlitsAgainLoseNothing) {
  struct Case {
    double halfWidth;  // mm
  };
  const Case cases[] = {{2.0}, {5.0}};
  for (const Case& c : cases) {
    gTargetBlock->PhaseSpace().SetKey(kMomentumCoordinate, false);
    gTargetBlock->PhaseSpace().ClearAll();
    FillPhaseSpace(gTargetBlock->PhaseSpace(), kMomentum, 40);
    SetGaussian(gTargetBlock->TargetPlane(0).currS(), 1.0);
    drift_->OwnMatrix()(kX, kDelta) = 10.0;  // 0.125 mm per MeV/c at 8000 MeV/c
    drift_->OwnMatrix()(kY, kDelta) = 1.0;   // keeps the bins apart when keyed on y
    gStripperBlock->ExitMomentum()->SetGaussian(kMomentum - 120, kMomentum + 120, kMomentum, 40);
    SetSlits(0, -c.halfWidth, c.halfWidth);
    SlitStep(*drift_, nucleus_);
    distrFour& record = gTargetBlock->PhaseSpace();
    record.SetKey(kMomentumCoordinate, false);
    const double expected = PassingMomentumSigma(0.125, 40, c.halfWidth);
    EXPECT_NEAR(record.Coordinate(kIntensityCoordinate).RecomputeSigma(), expected, 0.05 * expected) << c.halfWidth;
    // An optical block that leaves the positions as they are, with the same
    // slits, passes every ion the first slits let through.
    BLOCK_Drift* next = AddDrift(0.0);
    next->OwnMatrix().SetIdentity();
    next->RotatedCumulativeMatrix() = drift_->RotatedCumulativeMatrix();
    next->Plane(0).slits.SetLimits(-c.halfWidth, c.halfWidth, false, kKeepAsGiven);
    next->Plane(0).slits.SetEnabled(true);
    next->Plane(1).slits.SetEnabled(false);
    EXPECT_GT(SlitStep(*next, nucleus_), 0.0);
    EXPECT_NEAR(next->Plane(0).spaceFactor, 1.0, 0.025) << c.halfWidth;
    delete next;
  }
}

TEST_F(SlitStepTest, NarrowSlitsCutTheTargetPositionForLaterBlocks) {
  SetSlits(0, -0.5, 0.5);
  SlitStep(*drift_, nucleus_);
  // A unit Gaussian cut at +-0.5 mm is nearly flat: rms close to 1/sqrt(12).
  EXPECT_NEAR(gTargetBlock->TargetPlane(0).currS().RecomputeSigma(), 0.28, 0.04);
  // The target angle does not reach the position (coefficient 0): never cut.
  EXPECT_NEAR(gTargetBlock->TargetPlane(0).currA().RecomputeSigma(), 1.0, 0.02);
  EXPECT_NEAR(drift_->Plane(0).centredPositions->RecomputeSigma(), 0.28, 0.04);
}

TEST_F(SlitStepTest, InactiveTransportOnlyCopiesTheUpstreamPositions) {
  BLOCK_Component& upstream = gStripperBlock->Plane(0);
  if (!upstream.centredPositions) upstream.CreateDistributions();
  upstream.centredPositions->SetGaussian(-3, 3, 0.5, 0.7);
  upstream.beamSize = 0.7;
  gTransportActive = false;
  EXPECT_EQ(SlitStep(*drift_, nucleus_), 0.0);
  EXPECT_NEAR(drift_->Plane(0).positions->RecomputeMean(), 0.5, 1e-6);
  EXPECT_EQ(drift_->Plane(0).beamSize, 0.7);
}

TEST_F(SlitStepTest, MatterBlockWithoutSlitsKeepsTheUpstreamPositions) {
  SlitStep(*drift_, nucleus_);
  auto* layer = CreateBlock(kMaterialBlock, nullptr, nullptr);
  for (int p = 0; p < 2; ++p) layer->Plane(p).slits.SetEnabled(false);
  const double sigma = drift_->Plane(0).centredPositions->RecomputeSigma();
  EXPECT_GT(SlitStep(*layer, nucleus_), 0.0);
  EXPECT_NEAR(layer->Plane(0).positions->RecomputeSigma(), sigma, 1e-9);
  EXPECT_NEAR(layer->Plane(0).centredPositions->RecomputeSigma(), sigma, 1e-9);
  // A second matter block with wide slits cuts the copy, it builds no new position.
  auto* second = CreateBlock(kMaterialBlock, nullptr, nullptr);
  second->Plane(0).slits.SetLimits(-40, 40, false, kKeepAsGiven);
  second->Plane(0).slits.SetEnabled(true);
  second->Plane(1).slits.SetEnabled(false);
  EXPECT_GT(SlitStep(*second, nucleus_), 0.0);
  EXPECT_NEAR(second->Plane(0).positions->RecomputeSigma(), sigma, 1e-9);
  EXPECT_NEAR(second->Plane(0).spaceFactor, 1.0, 1e-6);
}

TEST(SlitCutTest, ZeroCoefficientNeverCutsAndGivesTheCopy) {
  distribution a(0.0, 1.0, -1), b(0.0, 1.0, -1), window(0.0, 1.0, -1);
  a.SetGaussian(-5, 5, 0, 1);
  b.SetGaussian(-5, 5, 0, 1);
  window.SetRectangle(0.2, 0);
  distribution* list[] = {&a, &b};
  distribution gate(0.0, 1.0, 8), cut(0.0, 1.0, 8);
  BLOCK_Drift drift("D", nullptr);
  EXPECT_FALSE(SlitCut(2, 0.2, list, window, &cut, &gate, 0, 0.0, drift, "X", 0));
  EXPECT_EQ(gate.GetN(), a.GetN());
  EXPECT_NEAR(gate.RecomputeSigma(), a.RecomputeSigma(), 1e-12);
  EXPECT_EQ(cut.GetN(), 8);
}

TEST(FlatTopWindowTest, WindowGrowsTowardsTheLargerNeighbour) {
  struct Case {
    std::vector<double> values;  // on x = 0, 1, 2, ...
    double width;
    double lo, hi;
    double flat;  // value over the window
  };
  const Case cases[] = {
      {{0, 1, 3, 5, 4, 2, 0}, 3.0, 2, 4, 3},   // grows right, then left
      {{0, 1, 3, 5, 4, 2, 0}, 0.5, 3, 4, 4},   // narrower than a step: two points
      {{9, 4, 1, 0}, 1.0, 0, 1, 4},            // maximum at the first point
      {{0, 1, 4, 9}, 1.0, 2, 3, 4},            // maximum at the last point
      {{0, 2, 5, 2, 0}, 2.0, 2, 3, 2},         // tie: the right side
      {{1, 2, 3, 2, 1}, 10.0, 0, 4, 1},        // wider than the curve
  };
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.values.size()) - 1;
    distribution f(0.0, n, n);
    for (int i = 0; i <= n; ++i) f.PutValue(i, c.values[i]);
    double lo = 0, hi = 0;
    FlatTopWindow(f, c.width, lo, hi);
    EXPECT_DOUBLE_EQ(lo, c.lo) << c.width;
    EXPECT_DOUBLE_EQ(hi, c.hi) << c.width;
    for (int i = static_cast<int>(lo); i <= static_cast<int>(hi); ++i) EXPECT_EQ(f.GetValue(i), c.flat);
  }
}

TEST(FlatTopWindowTest, FallingGridGivesOrderedEnds) {
  distribution f(4.0, 0.0, 4);
  const double values[] = {0, 1, 5, 3, 0};
  for (int i = 0; i <= 4; ++i) f.PutValue(i, values[i]);
  double lo = 0, hi = 0;
  FlatTopWindow(f, 1.0, lo, hi);
  EXPECT_DOUBLE_EQ(lo, 1.0);
  EXPECT_DOUBLE_EQ(hi, 2.0);
}

TEST(RelativeSpreadTest, SpreadOverTheMeanMagnitudeOfAtLeastOne) {
  struct Case {
    std::vector<double> values;
    double expected;
  };
  const Case cases[] = {
      {{1, 3}, 1.0},           {{100, 102, 101}, 2.0 / 101}, {{-1, 1}, 2.0},
      {{0.2, 0.4}, 0.2},       {{5}, 0.0},                   {{}, 0.0},
      {{8000, 8000}, 0.0},
  };
  for (const Case& c : cases) EXPECT_NEAR(RelativeSpread(c.values), c.expected, 1e-12);
}

TEST_F(SlitStepTest, ScaleRecordSpreadsScalesBinsAndBlockRecords) {
  distrFour& record = gTargetBlock->PhaseSpace();
  for (int k : {kMomentumLowerSpread, kUpperYEntry})
    for (int i = 0; i <= record.PointCount(); ++i) record.Coordinate(k).PutValue(i, 2.0);
  drift_->MomentumSpread().Set(4, 6);
  drift_->Plane(1).spread.Set(1, 3);
  ScaleRecordSpreads(*drift_, 0.5);
  EXPECT_EQ(record.Coordinate(kMomentumLowerSpread).GetValue(0), 1.0);
  EXPECT_EQ(record.Coordinate(kUpperYEntry).GetValue(record.PointCount()), 1.0);
  EXPECT_EQ(drift_->MomentumSpread().upper, 2.0);
  EXPECT_EQ(drift_->MomentumSpread().lower, 3.0);
  EXPECT_EQ(drift_->Plane(1).spread.upper, 0.5);
  EXPECT_EQ(drift_->Plane(1).spread.lower, 1.5);
}

}  // namespace
}  // namespace zefa
