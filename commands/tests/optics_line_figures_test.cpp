// The optics figures along a short line: matrix elements and beam sigmas
// through a 2 m drift ((x|a) = L by hand), the quadrupole field curves, the
// curves the matrix options hide, and the envelope from the blocks' records,
// turned back into the laboratory frame behind a rotation.

#include "commands/optics_line_figures.h"

#include <gtest/gtest.h>

#include <cmath>

#include "beamline/beam.h"
#include "beamline/drift_block.h"
#include "beamline/tests/block_kind_fixture.h"

namespace zefa {
namespace {

using testing::BlockKindTest;

class OpticsLineFigures : public BlockKindTest {
 protected:
  void SetUp() override {
    BlockKindTest::SetUp();
    savedBeam_.Assign(gBeam);
    savedOpticsBeam_.Assign(gOpticsBeam);
  }
  void TearDown() override {
    gBeam.Assign(savedBeam_);
    gOpticsBeam.Assign(savedOpticsBeam_);
    BlockKindTest::TearDown();
  }
  static BLOCK_Drift* AddOpticalDrift(double length) {
    BLOCK_Drift* drift = AddDrift(length);
    drift->UpdateCumulativeMatrix();
    return drift;
  }
  static const distribution2& Curve(const LineFigure& f, int plot, int curve) { return *f.plots[plot].curves[curve]; }

  BEAM savedBeam_;
  BEAM savedOpticsBeam_;
};

TEST_F(OpticsLineFigures, MatrixElementsOfOneDrift) {
  BLOCK_Drift* drift = AddOpticalDrift(2.0);
  const int unit = drift->OwnMatrix().UnitFlag();
  const double own = drift->OwnMatrix()(kX, kA);
  MatrixPlotOptions options;
  MatrixElementFigures f = BuildMatrixElementFigures(options);
  ASSERT_EQ(f.elements.plots.size(), 6u);
  const distribution2& xt = Curve(f.elements, 2, 0);  // "R/A", X/T glob
  ASSERT_EQ(xt.GetN(), 1);
  EXPECT_DOUBLE_EQ(xt.GetXAt(0), 0);
  EXPECT_DOUBLE_EQ(xt.GetValue(0), 0);
  EXPECT_DOUBLE_EQ(xt.GetXAt(1), 2.0);
  EXPECT_NEAR(xt.GetValue(1), 2.0, 1e-9);
  EXPECT_EQ(f.elements.plots[2].yTitle, "R/A (mm/mrad)");
  EXPECT_EQ(f.elements.plots[2].labels[0], "X/T  glob");
  EXPECT_DOUBLE_EQ(Curve(f.elements, 0, 0).GetValue(0), 1);  // unit matrix at the start

  options.dimension = 1;
  options.lRow = true;
  f = BuildMatrixElementFigures(options);
  ASSERT_EQ(f.elements.plots.size(), 9u);
  EXPECT_NEAR(Curve(f.elements, 2, 0).GetValue(1), 0.2, 1e-9);
  EXPECT_EQ(f.elements.plots[2].yTitle, "R/A (cm/mrad)");
  EXPECT_EQ(f.elements.plots[8].yTitle, "L/D (cm/%)");
  EXPECT_EQ(f.elements.plots[5].yTitle, "A/D (mrad/%)");
  EXPECT_EQ(drift->OwnMatrix().UnitFlag(), unit);  // the blocks' matrices are untouched
  EXPECT_DOUBLE_EQ(drift->OwnMatrix()(kX, kA), own);
  // Markers: the stripper, then the drift from -1 mm on.
  ASSERT_EQ(f.elements.markers.size(), 2u);
  EXPECT_DOUBLE_EQ(f.elements.markers[1].x1, -0.001);
  EXPECT_DOUBLE_EQ(f.elements.markers[1].x2, 2.0);
}

TEST_F(OpticsLineFigures, OptionsHideCurves) {
  AddOpticalDrift(1.0);
  struct Case {
    MatrixPlotOptions options;
    int plot;
    int curve;
    bool shown;
  } cases[] = {
      {{2, false, 0, 0, 2}, 0, 0, true},   // X/X glob
      {{2, false, 0, 0, 2}, 0, 4, false},  // X/X local with global matrices only
      {{2, false, 1, 0, 2}, 0, 0, false},  // glob with local matrices only
      {{2, false, 2, 0, 2}, 0, 4, true},
      {{0, false, 0, 0, 2}, 0, 1, false},  // Y/Y with X and X' only
      {{1, false, 0, 0, 2}, 0, 1, true},
      {{0, true, 0, 0, 2}, 6, 1, false},   // L/Y: the column counts in the L plots
      {{0, true, 0, 0, 2}, 8, 0, true},    // L/D never hidden
      {{2, false, 0, 0, 2}, 0, 2, true},   // X/Y coupling with all elements
      {{2, false, 0, 0, 0}, 0, 2, false},  // coupling hidden with diagonal only
      {{2, false, 0, 1, 1}, 0, 0, false},  // X/X hidden with off-diagonal only
      {{2, false, 0, 0, 0}, 4, 1, true},   // "Diagonal" leaves R/D alone
  };
  for (const Case& c : cases) {
    const MatrixElementFigures f = BuildMatrixElementFigures(c.options);
    EXPECT_EQ(f.elements.plots[c.plot].weights[c.curve] > 0, c.shown) << c.plot << " " << c.curve;
  }
}

TEST_F(OpticsLineFigures, QuadrupoleFieldCurves) {
  AddOpticalDrift(1.0);
  MatrixElementFigures f = BuildMatrixElementFigures({});
  const LinePlot& none = f.quadrupoles.plots[0];
  EXPECT_DOUBLE_EQ(none.yLow, -0.2);
  EXPECT_DOUBLE_EQ(none.yHigh, 0.3);

  BLOCK_Drift* quad = AddDrift(0.5);
  quad->SetDriftType(kMagneticMultipole);
  quad->SetQuadrupole(5.0, 4.0);
  quad->SetInitialQuadField(3.0);
  quad->SetScratchQuadField(2.0);
  f = BuildMatrixElementFigures({});
  const LinePlot& fields = f.quadrupoles.plots[0];
  ASSERT_EQ(fields.curves.size(), 3u);
  // Middle of the second block: 1/2 + (1 + 0.5)/2 = 1.25 m.
  EXPECT_NEAR(fields.curves[0]->GetXAt(2), 1.24, 1e-12);
  EXPECT_DOUBLE_EQ(fields.curves[0]->GetValue(2), 2.0);
  EXPECT_NEAR(fields.curves[1]->GetXAt(2), 1.25, 1e-12);
  EXPECT_DOUBLE_EQ(fields.curves[1]->GetValue(2), 3.0);
  EXPECT_DOUBLE_EQ(fields.curves[2]->GetValue(2), 4.0);
  EXPECT_DOUBLE_EQ(fields.yHigh, 4.0 * 1.1);
  EXPECT_EQ(f.elements.markers.back().kind, 18);  // a quadrupole drift
}

TEST_F(OpticsLineFigures, BeamSigmasThroughADrift) {
  AddOpticalDrift(2.0);
  gBeam[kX] = 1;
  gBeam[kA] = 1;
  gBeam[kY] = gBeam[kB] = gBeam[kL] = gBeam[kDelta] = 0;
  LineFigure f = BuildBeamSigmaFigure(1);
  EXPECT_EQ(f.title, "Beam Sigmas [#1]");
  EXPECT_EQ(f.note, "Primary Beam Sigmas are used [#1]");
  EXPECT_NEAR(Curve(f, 0, 0).GetValue(1), std::sqrt(5.0), 1e-9);  // X
  EXPECT_DOUBLE_EQ(Curve(f, 0, 0).GetValue(0), 1);
  EXPECT_NEAR(Curve(f, 1, 0).GetValue(1), 1, 1e-12);  // T
  EXPECT_EQ(f.plots[0].labels[0], " X ");
  EXPECT_EQ(f.markers[1].kind, kDriftBlock);  // plain kind

  gOpticsBeam[kX] = 3;
  f = BuildBeamSigmaFigure(2);
  EXPECT_EQ(f.note, "Optimization Beam Sigmas are used [#2]");
  EXPECT_DOUBLE_EQ(Curve(f, 0, 0).GetValue(0), 3);
}

TEST_F(OpticsLineFigures, EnvelopeFromRecordsAndLabFrame) {
  auto* rotation = Add(kRotateBlock);
  rotation->SetFrameRotation(90);
  BLOCK_Drift* drift = AddDrift(1.0);
  drift->SetFrameRotation(90);
  drift->X().summaries[kEntranceAngleSummary] = {1, 2, 3};
  drift->X().summaries[kExitAngleSummary] = {4, 5, 6};
  drift->Y().summaries[kEntranceAngleSummary] = {-1, 0, 1};
  drift->Y().summaries[kExitAngleSummary] = {-2, 0, 2};
  drift->MomentumSummaries()[kExitMomentumSummary] = {99, 100, 101};
  Add(kFaradayCupBlock);
  AddDrift(3.0);  // behind the cup: not plotted

  LineFigure local = BuildEnvelopeFigure("12C", false);
  EXPECT_EQ(local.title, "Envelope for 12C");
  ASSERT_EQ(local.markers.size(), 4u);  // stripper, rotation, drift, cup
  const distribution2& mean = Curve(local, 0, 0);
  ASSERT_EQ(mean.GetN(), 7);
  // The drift is block 2: entrance at its start, exit 1 mm behind its end.
  EXPECT_DOUBLE_EQ(mean.GetXAt(4), 0.004);
  EXPECT_DOUBLE_EQ(mean.GetValue(4), 2);
  EXPECT_DOUBLE_EQ(mean.GetXAt(5), 1.0 + 0.004 + 0.001);
  EXPECT_DOUBLE_EQ(mean.GetValue(5), 5);
  EXPECT_DOUBLE_EQ(Curve(local, 0, 1).GetValue(5), 4);  // lower edge
  EXPECT_DOUBLE_EQ(Curve(local, 4, 2).GetValue(5), 101);
  EXPECT_DOUBLE_EQ(local.plots[4].yHigh, 101 * 1.3);

  // Turned back by 90 degrees: X takes -Y, Y takes X.
  LineFigure lab = BuildEnvelopeFigure("12C", true);
  EXPECT_NEAR(Curve(lab, 0, 2).GetValue(5), -2, 1e-12);
  EXPECT_NEAR(Curve(lab, 1, 2).GetValue(5), 6, 1e-12);
  EXPECT_NEAR(Curve(lab, 4, 2).GetValue(5), 101, 1e-12);  // momentum stays
}

TEST_F(OpticsLineFigures, WalkWithoutCupRunsToTheEnd) {
  AddDrift(1.0);
  AddDrift(2.0)->SetEnabled(false);
  AddDrift(3.0);
  const std::vector<BLOCK*> walk = OpticsPlotWalk();
  ASSERT_EQ(walk.size(), 3u);
  EXPECT_EQ(walk.front(), gStripperBlock);
  EXPECT_EQ(walk.back(), gLastBlock);
}

}  // namespace
}  // namespace zefa
