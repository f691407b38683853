/*
 * Tests the scan of a compensating dipole's inclination at three levels: finding the smallest
 * absolute value on a sampled curve, scanning a real block against the block to match, and
 * plotting the result. The scan yields eight curves with a minimum for each, and the plot shows
 * them in four pairs, curve j together with curve j + 4. The scan must leave the dipole's
 * inclination, radius and matrix unchanged.
 */
#include "beamline/compensation_scan.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "beamline/compensating_dipole_block.h"
#include "beamline/optics_recalculation.h"
#include "beamline/tests/block_kind_fixture.h"
#include "editors/blocks/compensation_scan_plot.h"
#include "plot/window/graph_window.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::BlockKindTest;

// Samples f on the scan's grid. The loop includes the last index because n intervals have n + 1
// points, and the angles come from the curve itself so that they match its grid exactly.
distribution Curve(double lo, double hi, const std::function<double(double)>& f) {
  distribution curve(lo, hi, kCompensationIntervals);
  for (int k = 0; k <= kCompensationIntervals; ++k) curve.PutValue(k, f(curve.GetX(k)));
  return curve;
}

TEST(CompensationMinimumTest, RefinesZeroCrossingsAndValleys) {
  struct Case {
    std::function<double(double)> f;
    double angle, value;
  };
  // The smallest absolute value is sought, but the result keeps its sign: the negative valley
  // gives -2 and not 2. Straight lines and parabolas are used because their true minima are known
  // exactly.
  const Case cases[] = {
      {[](double t) { return t - 3.33; }, 3.33, 0},                        // sign change between grid points
      {[](double t) { return (t - 4.25) * (t - 4.25) + 1; }, 4.25, 1},     // valley between two equal points
      {[](double t) { return -(t - 6.07) * (t - 6.07) - 2; }, 6.07, -2},   // negative valley
      {[](double t) { return t + 1; }, 0, 1},                              // at the first grid point
      {[](double t) { return 12 - t; }, 10, 2},                            // at the last grid point
      {[](double t) { return t - 5; }, 5, 0},                              // exact zero on the grid
  };
  for (const Case& c : cases) {
    distribution curve = Curve(0, 10, c.f);
    const CompensationMinimum m = RefineAbsoluteMinimum(curve);
    // The tolerance is far finer than the grid, so returning the nearest grid point would fail for
    // 3.33, 4.25 and 6.07.
    EXPECT_NEAR(m.angle, c.angle, 1e-9) << c.angle;
    EXPECT_NEAR(m.value, c.value, 1e-9) << c.angle;
  }
}

// A compensating dipole "C" of 1 m half lengths inclined at 10 deg within
// 2..20 deg, and the block to match "M" behind it.
class CompensationScanTest : public BlockKindTest {
 protected:
  void SetUp() override {
    BlockKindTest::SetUp();
    dipole = static_cast<BLOCK_D6*>(Add(kCompDipBlock, "C"));
    match = static_cast<BLOCK_Optic*>(Add(kDipoleBlock, "M"));
    dipole->firstHalf = dipole->secondHalf = 1;
    dipole->inclination = 10;
    dipole->minAngle = 2;
    dipole->maxAngle = 20;
    // The order matters: the matrix is computed from the updated geometry, and the line's optics
    // are recalculated last, when both blocks are in place.
    dipole->UpdateGeometry();
    dipole->ComputeMatrix(0);
    RecalculateOptics();
  }
  BLOCK_D6* dipole = nullptr;
  BLOCK_Optic* match = nullptr;
};

TEST_F(CompensationScanTest, ScanLeavesInclinationAndMatrices) {
  const OPTICAL_MATRIX before = dipole->OwnMatrix();
  const double radius = dipole->Radius();
  const CompensationScan scan = ScanCompensatingDipole(*dipole, *match);
  EXPECT_EQ(dipole->inclination, 10);
  EXPECT_DOUBLE_EQ(dipole->Radius(), radius);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_DOUBLE_EQ(dipole->OwnMatrix()(i, j), before(i, j));
  // Asserted, because the eight curves go with the eight minima that the loop below reads.
  ASSERT_EQ(scan.curves.size(), 8u);
  for (int e = 0; e < 8; ++e) {
    // The small margin allows for rounding when a minimum lies right at an end of the range.
    EXPECT_GE(scan.minima[e].angle, 2 - 1e-9);
    EXPECT_LE(scan.minima[e].angle, 20 + 1e-9);
  }
}

TEST_F(CompensationScanTest, PlotShowsElementPairsOverTheRange) {
  CompensationScan scan = ScanCompensatingDipole(*dipole, *match);
  // The graph gets no parent here, so the test owns it. The scan is declared first and therefore
  // outlives it.
  std::unique_ptr<TGraph> graph(ui::PlotCompensationScan(nullptr, scan, *dipole, *match));
  EXPECT_EQ(graph->Title(), "Compensating Dipole: Platform Inclination Angle");
  ASSERT_EQ(graph->PlotCount(), 4);
  const char* const pairs[4][2] = {{"X/X", "Y/Y"}, {"X/T", "Y/P"}, {"X/D", "Y/D"}, {"T/D", "P/D"}};
  const char* const titles[4] = {"S/S (mm/mm)", "S/A (mm/mrad)", "S/D (mm/%)", "A/D (mrad/%)"};
  for (int j = 0; j < 4; ++j) {
    const TMyPlot& plot = graph->Plot(j);
    ASSERT_EQ(plot.Curves().size(), 2u);
    EXPECT_EQ(plot.Curves()[0].name, pairs[j][0]);
    EXPECT_EQ(plot.Curves()[1].name, pairs[j][1]);
    EXPECT_EQ(plot.Curves()[0].curve->GetN(), 100);
    EXPECT_EQ(plot.Title(), titles[j]);
    EXPECT_EQ(plot.YTitle(), titles[j]);
    EXPECT_EQ(plot.XTitle(), "Inclination angle (deg)");
    EXPECT_DOUBLE_EQ(plot.HomeX().low, 2);
    EXPECT_DOUBLE_EQ(plot.HomeX().high, 20);
    const double lo = scan.lowest[j];
    // The axis starts below the lowest value whatever its sign: 2 gives 2 * 0.95 - 0.5 = 1.4, and
    // -2 gives -2 * 1.05 - 0.5 = -2.6.
    EXPECT_DOUBLE_EQ(plot.HomeY().low, lo * (lo > 0 ? 0.95 : 1.05) - 0.5) << j;
    // The marker stands midway between the minima of the pair: minima at 8 and 12 deg would put it
    // at 10.
    EXPECT_NEAR(plot.XMarker().high, (scan.minima[j].angle + scan.minima[j + 4].angle) / 2, 1e-12);
    EXPECT_GE(plot.XMarker().low, 0.0001);
    EXPECT_EQ(plot.YMarker().low, 0.1);
  }
  EXPECT_EQ(std::string(graph->GetNote(0)), "Compensating Dipole : \"C\";   Block to match GOM values : \"M\"");
  testing_support::SaveRenderings(*graph, "compensation_scan_plot");
}

}  // namespace
}  // namespace zefa
