/*
 * Draws the dipole dialog for a labelled block with a field and a three-column calibration, so
 * that the calibration rows show too, saves the pictures, and requires only that one more
 * rendering yields an image.
 */
#include <gtest/gtest.h>

#include "editors/blocks/dipole_dialog.h"
#include "editors/blocks/tests/block_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing::kExampleCalibration;
using BlockDialogRenderTest = BlockDialogTest;

// Renderings for a look: build/test/renderings/dipole*.png.
TEST_F(BlockDialogRenderTest, DipoleDialogRenders) {
  BLOCK_D* dipole = AddDipole("D1");
  dipole->SetField(3.2);
  dipole->SetCalibrationFile(WriteFile("example.cal", kExampleCalibration).c_str());
  TBrhoDlg dialog(nullptr, *dipole);
  dialog.show();
  testing_support::SaveRenderings(dialog, "dipole");
  EXPECT_FALSE(testing_support::Render(dialog, 2).isNull());
}

}  // namespace
}  // namespace zefa::ui
