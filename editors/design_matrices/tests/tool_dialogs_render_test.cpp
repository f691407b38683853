/*
 * Opens the block and matrix tool dialogs one after another on a single dipole, saves a picture of
 * each and checks that rendering gives an image. Their contents are not compared with anything, so
 * layout changes have to be judged from the saved pictures.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "beamline/optical_block.h"
#include "editors/blocks/block_settings_dialog.h"
#include "editors/blocks/calibration_dialog.h"
#include "editors/design_matrices/acceptances_dialog.h"
#include "editors/design_matrices/block_array_dialog.h"
#include "editors/design_matrices/block_matrix_dialog.h"
#include "editors/design_matrices/matrix_calculator_dialog.h"
#include "editors/design_matrices/scheme_options_dialog.h"
#include "editors/design_matrices/slit_limit_dialog.h"
#include "editors/design_matrices/tests/line_dialog_fixture.h"
#include "testing/gui_harness.h"

namespace zefa::ui {
namespace {

using testing::LineDialogTest;

class ToolDialogRenderTest : public LineDialogTest {
 protected:
  // Rejecting the dialog and then processing events closes it completely before the next one is
  // shown; the name in the failure message tells which dialog gave no image.
  void Look(Dialog& dialog, const char* name) {
    dialog.show();
    testing_support::SaveRenderings(dialog, name);
    EXPECT_FALSE(testing_support::Render(dialog).isNull()) << name;
    dialog.reject();
    QApplication::processEvents();
  }
};

// Renderings for a look: build/test/renderings/<name>*.png.
TEST_F(ToolDialogRenderTest, DialogsRender) {
  auto* dipole = static_cast<BLOCK_Optic*>(Add(kDipoleBlock));
  // Puts a nonzero element into the cumulative matrix before the dialogs that receive this dipole
  // are built.
  dipole->CumulativeMatrix()(kX, kDelta) = 1.8;
  BEAM beam({1, 2, 1, 2, 1, 1});
  TAccDlg acceptances(nullptr, *dipole);
  Look(acceptances, "acceptances");
  // Lies inside the limits -50 to 50 passed below.
  double value = 12.5;
  TAccLimitDlg limit(nullptr, value, -50.0, 50.0, "Right position");
  Look(limit, "slit_limit");
  TBlockOpticMatrixDlg matrices(nullptr, *dipole, beam);
  Look(matrices, "block_matrix");
  TCalculatorMatrixDlg calculator(nullptr);
  Look(calculator, "matrix_calculator");
  TBlockOptionDlg settings(nullptr, *dipole);
  Look(settings, "block_settings");
  TBlockCalibrationDlg calibration(nullptr, *dipole);
  Look(calibration, "calibration_file");
  TSetupArrayDlg array(nullptr);
  Look(array, "block_array");
  TSchemeOptDlg scheme(nullptr);
  Look(scheme, "scheme_options");
}

}  // namespace
}  // namespace zefa::ui
