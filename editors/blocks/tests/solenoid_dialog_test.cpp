/*
 * Drives the solenoid dialog and its tuning plot on a block with known coil data. Typing in a cell
 * changes the block at once, so the tests read the block as well as the cells, and Cancel has to
 * put the earlier values back. The tuning plot varies the field at the centre over a range taken
 * from the present value and must restore it afterwards. Expected names and titles come from the
 * numbered tuning list, whose position in the block is counted from 0 while its labels start at
 * 01.
 */
#include "editors/blocks/solenoid_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <cmath>
#include <memory>

#include "beamline/solenoid_block.h"
#include "editors/blocks/block_dialogs.h"
#include "editors/blocks/solenoid_tuning_plot.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "plot/window/graph_window.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

class SolenoidDialogTest : public BlockDialogTest {
 protected:
  // UpdateGeometry comes last because it works from the fields set above it. The peak field is not
  // set here; the first test expects 3.4867 to follow from the current and the coil. The two
  // halves add up to the coil length, 2 * 0.2972 = 0.5944.
  BLOCK_Sol* Solenoid() {
    auto* sol = static_cast<BLOCK_Sol*>(Add(kSolenoidBlock, "SOL"));
    sol->current = 59;
    sol->currentConstant = 0.03618;
    sol->coilLength = 0.5944;
    sol->effectiveRadius = 0.21;
    sol->firstHalf = sol->secondHalf = 0.2972;
    sol->fieldMode = kCurrentGiven;
    sol->driftMode = 1;
    sol->UpdateGeometry();
    return sol;
  }
};

TEST_F(SolenoidDialogTest, FieldAndCurrentFollowTheFiniteCoil) {
  BLOCK_Sol* sol = Solenoid();
  EXPECT_NEAR(sol->peakField, 3.4867, 5e-5);
  TSolDlg dialog(nullptr, *sol);
  dialog.show();
  EXPECT_EQ(CellText(dialog, kTunedValueFirst), "3.48666");
  // Selecting the first value makes B(0) the given quantity and the current the derived one. The
  // field is proportional to the current, so B(0) = 2 needs 59 * 2 / 3.48666 = 33.8433.
  ClickControl(dialog, kTunedSelectorFirst);
  TypeInto(dialog, kTunedValueFirst, "2");
  EXPECT_EQ(CellText(dialog, kTunedValueFirst + 1), "33.8433");
  EXPECT_NEAR(sol->current, 33.843, 5e-4);
  // B(0) chosen: the coil length changes the current and keeps B(0).
  TypeInto(dialog, kSolCoilLengthCell, "0.4");
  EXPECT_EQ(sol->peakField, 2);
  EXPECT_NE(CellText(dialog, kTunedValueFirst + 1), "33.8433");
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(sol->fieldMode, kPeakFieldGiven);
}

TEST_F(SolenoidDialogTest, InconsistentGeometryIsRefused) {
  BLOCK_Sol* sol = Solenoid();
  TSolDlg dialog(nullptr, *sol);
  dialog.show();
  // The halves add up to 0.7 against a coil length of 0.623. OK must then report the mismatch and
  // leave the dialog open.
  TypeInto(dialog, kSolCoilLengthCell, "0.623");
  TypeInto(dialog, kSolFirstPartCell, "0.3");
  TypeInto(dialog, kSolSecondPartCell, "0.4");
  ClickControl(dialog, kIdOk);
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().text, "Check geometry consistency!\n\nCells: 1st and 2nd halfs,\n vs. Coil lengths");
  EXPECT_EQ(Messages().back().caption, "Error is the Solenoid Geometry!");
  EXPECT_TRUE(dialog.isVisible());
}

TEST_F(SolenoidDialogTest, PlainOkKeepsTheGeometryAndCancelRestoresEverything) {
  BLOCK_Sol* sol = Solenoid();
  // More digits than a cell is likely to show: if OK wrote the displayed text back without any
  // typing, the exact comparison at the end would fail.
  sol->firstHalf = 0.3123456789;
  sol->useGlobalMatrix = 0;
  sol->tuningParameter = 14;
  {
    TSolDlg dialog(nullptr, *sol);
    dialog.show();
    // Opening the dialog already switches the block to the global matrix. Cancel must therefore
    // undo this too, while OK leaves it at 1.
    EXPECT_EQ(sol->useGlobalMatrix, 1);
    EXPECT_EQ(FindControl<QComboBox>(dialog, kSolTuningList)->currentText(), "15. matrix: X/Y");
    TypeInto(dialog, kSolCoilLengthCell, "0.5");
    TypeInto(dialog, kTunedValueFirst + 1, "70");
    FindControl<QComboBox>(dialog, kSolTuningList)->setCurrentIndex(3);
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_EQ(sol->firstHalf, 0.3123456789);
  EXPECT_EQ(sol->coilLength, 0.5944);
  EXPECT_EQ(sol->current, 59);
  EXPECT_EQ(sol->useGlobalMatrix, 0);
  EXPECT_EQ(sol->tuningParameter, 14);
  TSolDlg dialog(nullptr, *sol);
  dialog.show();
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(sol->firstHalf, 0.3123456789);
  EXPECT_EQ(sol->useGlobalMatrix, 1);
}

TEST_F(SolenoidDialogTest, TuningListAndScanRange) {
  // Twelve beam lines come first, then the 4 by 4 matrix row by row in the order X, T, Y, P. Row r
  // and column c stand at index 12 + 4r + c, so P/P is 12 + 12 + 3 = 27.
  const std::vector<std::string> lines = SolenoidTuningLines();
  ASSERT_EQ(lines.size(), 28u);
  EXPECT_EQ(lines[0], "01. beam sigma: X");
  EXPECT_EQ(lines[11], "12. beam ray: A (P&T)");
  EXPECT_EQ(lines[12], "13. matrix: X/X");
  EXPECT_EQ(lines[27], "28. matrix: P/P");
  const struct {
    double b0, min, max;
  } ranges[] = {{2, 0.4, 5}, {0.3, 0.1, 1.2}};
  // The limits are no fixed multiples of B(0): 2 gives 0.2 and 2.5 times its value, 0.3 gives a
  // third and four times.
  for (const auto& r : ranges) {
    EXPECT_DOUBLE_EQ(SolenoidScanRange(r.b0).min, r.min) << r.b0;
    EXPECT_DOUBLE_EQ(SolenoidScanRange(r.b0).max, r.max) << r.b0;
  }
  EXPECT_EQ(BlockDialogResource(kSolenoidBlock), kSolenoidDialog);
}

TEST_F(SolenoidDialogTest, TuningPlotOfBeamSigmasSpansTheScanRange) {
  BLOCK_Sol* sol = Solenoid();
  sol->fieldMode = kPeakFieldGiven;
  sol->peakField = 2;
  sol->tuningParameter = 1;  // sigma T
  TSolDlg dialog(nullptr, *sol);
  dialog.show();
  ClickControl(dialog, kSolPlotButton);
  // The button makes the graph a child of the dialog, which is how it is found here; the dialog
  // owns it, so the test holds a plain pointer.
  auto* graph = dialog.findChild<TGraph*>();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Solenoid block tuning");
  ASSERT_EQ(graph->PlotCount(), 3);
  EXPECT_EQ(sol->peakField, 2);  // restored after the scan
  const struct {
    std::vector<std::string> names;
    const char* title;
    const char* unit;
  } plots[] = {{{"01. beam sigma: X", "03. beam sigma: Y", "05. beam sigma: R (X&Y)"}, "mm", "mm"},
               {{"02. beam sigma: T (X')"}, "02. beam sigma: T (X')", "mrad"},
               {{"02. beam sigma: T (X')", "04. beam sigma: P (Y')", "06. beam sigma: A (P&T)"}, "mrad", "mrad"}};
  for (int p = 0; p < 3; ++p) {
    const TMyPlot& plot = graph->Plot(p);
    // B(0) = 2 is scanned from 0.4 to 5, and the axis adds 1% at either end.
    EXPECT_DOUBLE_EQ(plot.HomeX().low, 0.99 * 0.4);
    EXPECT_DOUBLE_EQ(plot.HomeX().high, 1.01 * 5);
    EXPECT_EQ(plot.XMarker().high, 2);
    EXPECT_EQ(plot.Title(), plots[p].title);
    EXPECT_EQ(plot.XTitle(), "B_field max");
    EXPECT_EQ(plot.YTitle(), plots[p].unit);
    ASSERT_EQ(plot.Curves().size(), plots[p].names.size());
    for (std::size_t c = 0; c < plots[p].names.size(); ++c) {
      EXPECT_EQ(plot.Curves()[c].name, plots[p].names[c]);
      // 256 is the last index, so each curve has 257 points.
      EXPECT_EQ(plot.Curves()[c].curve->GetN(), 256);
    }
  }
  EXPECT_EQ(std::string(graph->GetNote(2)),
            "SOLENOID: L1=0.297m L2=0.297m Coil=0.594m Eff.R=0.21m B0=2.000T  EdgeCorrect=\"Yes\"  Direction=\"+\"     "
            "GlobalMatrix=\"Yes\"");
  testing_support::SaveRenderings(*graph, "solenoid_tuning");
  graph->close();
  dialog.reject();
}

TEST_F(SolenoidDialogTest, TuningPlotOfMatrixElementsKeepsEqualCurvesApart) {
  BLOCK_Sol* sol = Solenoid();
  sol->tuningParameter = 13;  // X/T
  // Built without a parent, so no dialog owns the graph and the unique_ptr has to delete it.
  std::unique_ptr<TGraph> graph(PlotSolenoidTuning(nullptr, *sol, 100));
  ASSERT_EQ(graph->PlotCount(), 4);
  testing_support::SaveRenderings(*graph, "solenoid_tuning_matrix");
  EXPECT_EQ(graph->Plot(1).Title(), "X/T [mm/mrad]");
  EXPECT_EQ(graph->Plot(1).Curves()[0].name, "matr \"X/T\"    ");
  EXPECT_EQ(graph->Plot(3).Curves()[3].name, "matr \"P/T\"    ");
  // A solenoid treats both planes alike: Y/Y equals X/X, drawn 0.002 above it.
  const auto& diagonal = graph->Plot(0).Curves();
  bool varies = false;
  for (int k = 0; k <= 256; k += 32) {
    // Without the small offset the two curves would coincide and only one could be seen. The check
    // compares nine points, every 32nd index from 0 to 256.
    EXPECT_NEAR(diagonal[2].curve->GetValue(k) - diagonal[0].curve->GetValue(k), 0.002, 1e-9) << k;
    varies = varies || std::fabs(diagonal[0].curve->GetValue(k) - diagonal[0].curve->GetValue(0)) > 0.01;
  }
  // Two flat curves would also pass the offset check, so X/X must change by more than 0.01
  // somewhere in the scan.
  EXPECT_TRUE(varies);
  EXPECT_EQ(std::string(graph->GetNote(0)),
            "Tuning Parameter is  <Matrix coefficients>: \"14. matrix: X/T\";       Tuning is after the \"SOL\" block");
}

TEST_F(SolenoidDialogTest, SolenoidDialogRenders) {
  TSolDlg dialog(nullptr, *Solenoid());
  dialog.show();
  testing_support::SaveRenderings(dialog, "solenoid");
  // Asks only that a second rendering yields an image at all, not what it shows.
  EXPECT_FALSE(testing_support::Render(dialog, 2).isNull());
}

}  // namespace
}  // namespace zefa::ui
