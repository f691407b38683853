/*
 * Checks the ray description of a beam line: four rays carry position and energy, while record 4
 * holds the widths no ray carries. The PhysLine tests follow a line from its construction through
 * a matrix transport, the repair of a misplaced ray and a cut by block slits. The CutLinesBySlit
 * tests work on bare PlaneRays, one plane at a time, with hand-made numbers. Rays 0 and 1 are the
 * inner pair and 2 and 3 the outer pair, so positions run 2, 0, 1, 3 along the axis when they rise
 * with momentum.
 */
#include "engine/physical_line.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/matrix.h"
#include "beamline/tests/line_fixture.h"
#include "foundation/constants.h"
#include "foundation/kinematics.h"

namespace zefa {
namespace {

using testing::LineTest;

const Creglage kCarbon{6, 6, 6};

TEST(PhysLine, RaysAtOneAndThreeSpreads) {
  PhysLine line(kCarbon, 2.0, 3.0, 100.0, 1.5);
  // The rays carry the spread; record 4 holds none beside them.
  const double energies[] = {98.5, 101.5, 95.5, 104.5, 0.0};
  // The loop runs one past the rays on purpose, to include the widths record.
  for (int i = 0; i <= PhysLine::kRayCount; ++i) EXPECT_DOUBLE_EQ(line.GetRayEnergy(i), energies[i]) << i;
  EXPECT_DOUBLE_EQ(line.GetRayX(PhysLine::kWidths), 2.0);
  EXPECT_DOUBLE_EQ(line.GetRayY(PhysLine::kWidths), 3.0);
  // Distinct rays, ordered outwards.
  EXPECT_LT(line.GetRayX(2), line.GetRayX(0));
  EXPECT_LT(line.GetRayX(0), line.GetRayX(1));
  EXPECT_LT(line.GetRayX(1), line.GetRayX(3));
  EXPECT_DOUBLE_EQ(line.MeanEnergy(), 100.0);

  // Energies never become negative.
  line.SetEnergies(1.0, 1.0);
  // With mean 1 and spread 1 the inner low ray lands on 0 by itself (1 - 1); the outer one would
  // be 1 - 3 = -2 and is held at 0, while the high side keeps 1 + 3 = 4.
  EXPECT_DOUBLE_EQ(line.GetRayEnergy(PhysLine::kLowRay), 0.0);
  EXPECT_DOUBLE_EQ(line.GetRayEnergy(PhysLine::kLowRay3), 0.0);
  EXPECT_DOUBLE_EQ(line.GetRayEnergy(PhysLine::kHighRay3), 4.0);
  EXPECT_DOUBLE_EQ(line.LowEnergy(), 0.0);
}

// A Gaussian of sigma 2 has its rays 0 and 1 at -+1 sigma: the line's width is
// 2, not more (the spread used to be counted by the rays and by record 4:
// 2.62 MeV/u); a width no ray carries adds in quadrature.
TEST(PhysLine, WidthsOfTheLineAndIntrinsicWidths) {
  PhysLine line(kCarbon, 0.0, 0.0, 100.0, 2.0);
  EXPECT_DOUBLE_EQ(line.LineEnergyWidth(), 2.0);
  EXPECT_DOUBLE_EQ(line.EnergyWidth(), 2.0);
  EXPECT_DOUBLE_EQ(line.HighEnergy(), 102.0);
  EXPECT_DOUBLE_EQ(line.LowEnergy(), 98.0);
  EXPECT_DOUBLE_EQ(line.MomentumWidth(), 0.0);
  line.SetRayEnergy(PhysLine::kWidths, 1.5);
  // Rays give 2 and the record 1.5: sqrt(4 + 2.25) = 2.5. The momentum width below comes from the
  // record alone, as the momentum step from 100 to 101.5 MeV/u, which is why it was 0 before the
  // record was set.
  EXPECT_DOUBLE_EQ(line.EnergyWidth(), 2.5);
  EXPECT_NEAR(line.MomentumWidth(),
              NucleusMomentumFromEnergy(kCarbon, 101.5, 0) - NucleusMomentumFromEnergy(kCarbon, 100.0, 0), 1e-9);

  line.SetRayX(0, -3.0);
  line.SetRayX(1, 5.0);
  line.SetRayX(PhysLine::kWidths, 3.0);
  // The mean is the midpoint of rays 0 and 1, (-3 + 5) / 2 = 1, and the line width half their
  // distance, 4; with the record's 3 the full width is hypot(4, 3) = 5.
  EXPECT_DOUBLE_EQ(line.MeanX(), 1.0);
  EXPECT_DOUBLE_EQ(line.LineXWidth(), 4.0);
  EXPECT_DOUBLE_EQ(line.XWidth(), 5.0);
  // A shift moves the rays but must leave the width in the record alone.
  line.ShiftX(2.0);
  line.ShiftY(-1.0);
  EXPECT_DOUBLE_EQ(line.MeanX(), 3.0);
  EXPECT_DOUBLE_EQ(line.GetRayX(PhysLine::kWidths), 3.0);
  EXPECT_NEAR(line.MeanY(), -1.0, 1e-9);
}

// A line through a dispersive element (x|delta) = 10 mm/% tuned to 100 MeV/u.
class DispersedLine : public ::testing::Test {
 protected:
  DispersedLine() {
    matrix_(kX, kDelta) = 10;
    matrix_(kY, kY) = 2;
  }
  // Momentum deviation in percent, the unit the matrix element (x|delta) expects.
  double Delta(double energy) const { return (NucleusMomentumFromEnergy(kCarbon, energy, 0) / p0_ - 1) * 100; }

  OPTICAL_MATRIX matrix_;
  // Must stay declared before any member whose initialiser would use it; Delta() divides by it.
  double p0_ = NucleusMomentumFromEnergy(kCarbon, 100.0, 0);
  PhysLine line_{kCarbon, 1.0, 0.5, 100.0, 1.0};
};

TEST_F(DispersedLine, TransportMovesRaysByTheirMomentumDeviation) {
  line_.SetRayEnergy(PhysLine::kWidths, 0.5);  // a spread no ray carries
  line_.Transport(matrix_, p0_);
  for (int i = 0; i < PhysLine::kRayCount; ++i)
    EXPECT_NEAR(line_.GetRayX(i), 10 * Delta(line_.GetRayEnergy(i)), 1e-9) << i;
  // Rays start at tiny distinct offsets, 1e-10 for ray 1 and 3e-10 for ray 3, and (y|y) = 2
  // doubles the latter. The 1e-9 tolerance on x above absorbs these offsets.
  EXPECT_NEAR(line_.GetRayY(3), 6e-10, 1e-15);
  const double deltaWidth = line_.MomentumWidth() / p0_ * 100;
  // Guards the next check: with a negligible momentum width the hypot would stay at 1 and prove
  // nothing about the dispersive term.
  ASSERT_GT(deltaWidth, 0.1);
  EXPECT_NEAR(line_.GetRayX(PhysLine::kWidths), std::hypot(1.0, 10 * deltaWidth), 1e-12);
  EXPECT_NEAR(line_.GetRayY(PhysLine::kWidths), 1.0, 1e-12);

  PhysLine untouched(kCarbon, 1.0, 0.5, 100.0, 1.0);
  // A reference momentum of 0 leaves the line as it was, so ray 1 keeps its starting offset.
  untouched.Transport(matrix_, 0);
  EXPECT_DOUBLE_EQ(untouched.GetRayX(1), 1e-10);
}

TEST_F(DispersedLine, RestoreOrderExtrapolatesInMomentum) {
  line_.Transport(matrix_, p0_);
  // Transport made x linear in momentum, so extrapolating from rays 0 and 1 has to bring back this
  // value.
  const double expected = line_.GetRayX(3);
  line_.SetRayX(3, 0.0);  // fell between rays 0 and 1
  line_.RestoreOrder();
  EXPECT_TRUE(line_.IsRayCut(3, 0));
  EXPECT_FALSE(line_.IsRayCut(3, 1));
  EXPECT_FALSE(line_.IsRayCut(2, 0));
  // The straight line through rays 0 and 1 in momentum.
  EXPECT_NEAR(line_.GetRayX(3), expected, 0.01 * std::fabs(expected));
  EXPECT_GT(line_.GetRayX(3), line_.GetRayX(1));
}

// Both maps are exactly linear in position x: momentum = 1000 + 10 x and otherPosition = 0.15 +
// 0.05 x. The cut test relies on this to predict values between the rays.
PlaneRays DispersiveRays() {
  PlaneRays rays;
  rays.position = {-1, 1, -3, 3};
  rays.otherPosition = {0.1, 0.2, 0.0, 0.3};
  rays.momentum = {990, 1010, 970, 1030};
  return rays;
}

TEST(CutLinesBySlit, SlitsThatChangeNothing) {
  struct Case {
    const char* name;
    double lower, upper;
    std::array<double, 4> positions;
  };
  // In the last case rays 0 and 1 coincide, so the plane has no spread to cut by, and the rays
  // stay although the slit holds none of them.
  const Case cases[] = {
      {"slit holds all rays", -3.5, 3.5, {-1, 1, -3, 3}},
      {"reversed edges", 3.5, -3.5, {-1, 1, -3, 3}},
      {"non-dispersive plane", -0.1, 0.1, {2, 2, 1, 3}},
  };
  for (const Case& c : cases) {
    PlaneRays rays = DispersiveRays();
    rays.position = c.positions;
    const PlaneRays before = rays;
    EXPECT_EQ(CutLinesBySlit(rays, c.lower, c.upper, 1.0), SlitCutResult::kUnchanged) << c.name;
    EXPECT_EQ(rays.position, before.position) << c.name;
    EXPECT_EQ(rays.momentum, before.momentum) << c.name;
  }
}

TEST(CutLinesBySlit, CutInsideTheSpanFollowsTheMaps) {
  PlaneRays rays = DispersiveRays();
  ASSERT_EQ(CutLinesBySlit(rays, 0.5, 10.0, 1.0), SlitCutResult::kChanged);
  // Outer rays at the window [lower - 1, upper end of the span].
  EXPECT_NEAR(rays.position[2], -0.5, 1e-9);
  EXPECT_NEAR(rays.position[3], 3.0, 1e-9);
  EXPECT_GT(rays.position[0], rays.position[2]);
  EXPECT_LT(rays.position[0], rays.position[1]);
  EXPECT_LT(rays.position[1], rays.position[3]);
  // The maps are the parabolas through the rays: linear here.
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(rays.momentum[i], 1000 + 10 * rays.position[i], 1e-6) << i;
    EXPECT_NEAR(rays.otherPosition[i], 0.15 + 0.05 * rays.position[i], 1e-6) << i;
  }
}

TEST(CutLinesBySlit, NarrowSlitActsAsOneMillimetre) {
  PlaneRays narrow = DispersiveRays(), wide = DispersiveRays();
  // The 0.2 mm opening is widened about its centre 1.0 to 0.5..1.5, the limits given to the other
  // set.
  CutLinesBySlit(narrow, 0.9, 1.1, 1.0);
  CutLinesBySlit(wide, 0.5, 1.5, 1.0);
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(narrow.position[i], wide.position[i]) << i;
    EXPECT_DOUBLE_EQ(narrow.momentum[i], wide.momentum[i]) << i;
  }
}

TEST(CutLinesBySlit, SlitThatMissesTheBeamHoldsTheRaysAtItsEdge) {
  struct Case {
    double lower, upper, dispersion;
    std::array<double, 4> positions;
    std::array<double, 4> expected;
    SlitCutResult result;
  };
  // The rays gather around the edge nearer the beam, the inner pair 0.2 mm and the outer pair 0.5
  // mm to either side: edge 5 gives 4.8, 5.2, 4.5, 5.5. The last case differs from the first only
  // in its small dispersion, which changes the result to kCut but not the positions.
  const Case cases[] = {
      {5, 8, 1.0, {-1, 1, -3, 3}, {4.8, 5.2, 4.5, 5.5}, SlitCutResult::kChanged},
      {-8, -5, 1.0, {-1, 1, -3, 3}, {-5.2, -4.8, -5.5, -4.5}, SlitCutResult::kChanged},
      // Rays falling along the axis keep their order.
      {5, 8, -1.0, {1, -1, 3, -3}, {5.2, 4.8, 5.5, 4.5}, SlitCutResult::kChanged},
      {5, 8, 0.05, {-1, 1, -3, 3}, {4.8, 5.2, 4.5, 5.5}, SlitCutResult::kCut},
  };
  for (const Case& c : cases) {
    PlaneRays rays = DispersiveRays();
    rays.position = c.positions;
    EXPECT_EQ(CutLinesBySlit(rays, c.lower, c.upper, c.dispersion), c.result) << c.lower;
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(rays.position[i], c.expected[i], 1e-12) << c.lower << " " << i;
  }
}

class PhysLineSlits : public LineTest {};

TEST_F(PhysLineSlits, ApplySlitsRecomputesEnergiesFromMomenta) {
  OPTICAL_MATRIX matrix;
  matrix(kX, kDelta) = 10;
  const double p0 = NucleusMomentumFromEnergy(kCarbon, 100.0, 0);
  PhysLine line(kCarbon, 0.0, 0.0, 100.0, 1.0);
  line.Transport(matrix, p0);
  BLOCK* drift = AddDrift(1);
  drift->Y().slits.Disable();
  drift->X().slits.Disable();
  // A copy, so that the uncut line is still there for the second half. With both slits disabled
  // the energies must be identical, not merely close.
  PhysLine open = line;
  open.ApplySlits(*drift, 10, 0);
  for (int i = 0; i < PhysLine::kRayCount; ++i) EXPECT_EQ(open.GetRayEnergy(i), line.GetRayEnergy(i));

  // Keep the high-energy side only.
  drift->X().slits.Enable();
  drift->X().slits.SetLimits(line.MeanX(), 50, false, kKeepAsGiven);
  line.ApplySlits(*drift, 10, 0);
  EXPECT_GT(line.MeanEnergy(), 100.0);
  for (int i = 0; i < PhysLine::kRayCount; ++i) {
    // The dispersion of 10 mm per percent turns a ray's position back into its deviation, hence
    // the energy it must have after the cut.
    const double delta = line.GetRayX(i) / 10;
    EXPECT_NEAR(line.GetRayEnergy(i), NucleusEnergyFromMomentum(kCarbon, p0 * (1 + delta / 100), 0), 1e-3) << i;
  }
}

}  // namespace
}  // namespace zefa
