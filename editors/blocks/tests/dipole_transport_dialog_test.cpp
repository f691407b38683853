/*
 * Checks the dialog that calculates a dipole's transport matrices from its edge and field index
 * settings, and the text listing of those matrices. Calculate writes the typed parameters and new
 * matrices into the block and enables OK, which is disabled before. Cancel must then bring back
 * both, however many calculations were made. A block linked to a matrix file loses that link on OK
 * only after the user agrees.
 */
#include "editors/blocks/dipole_transport_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "editors/blocks/tests/block_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

using DipoleTransportTest = BlockDialogTest;

TEST_F(DipoleTransportTest, MagnetLineCarriesTheBendingDirection) {
  BLOCK_D* dipole = AddDipole("D1");
  dipole->SetRadius(2);
  dipole->SetAngle(-30);
  // Called after the radius is set, so that the field belongs to the new bend.
  dipole->UpdateFieldFromRigidity();
  TDipoleTransportDlg dialog(nullptr, *dipole);
  dialog.show();
  const QString line = FindControl<QLabel>(dialog, kTransportMagnetLine)->text();
  // The arc is printed without a sign, 2 m times 30 degrees being 1.047 m; the minus of the angle
  // shows in the field after it.
  EXPECT_TRUE(line.startsWith("4.0  1.047   -")) << line.toStdString();
  EXPECT_FALSE(FindById(dialog, kIdOk)->isEnabled());
}

TEST_F(DipoleTransportTest, ListingOfTheFirstOrderOnlyWithoutTheFlag) {
  BLOCK_D* dipole = AddDipole("D1");
  dipole->SetSecondOrderFlag(0);
  // The matrices are computed again after each change of the flag, before the listing is taken.
  dipole->ComputeMatrix(0);
  const std::vector<std::string> lines = DipoleTransportListing(*dipole);
  EXPECT_EQ(lines.back(), " ");
  EXPECT_EQ(lines[lines.size() - 2], std::string(87, '-'));
  // Row 5 [L]: (l|l) is exactly 1.
  EXPECT_NE(lines[11].find("   1         "), std::string::npos) << lines[11];
  dipole->SetSecondOrderFlag(1);
  dipole->ComputeMatrix(1);
  const std::vector<std::string> full = DipoleTransportListing(*dipole);
  EXPECT_GT(full.size(), lines.size() + 36);
}

TEST_F(DipoleTransportTest, CancelAfterTwoCalculationsRestoresParametersAndMatrices) {
  BLOCK_D* dipole = AddDipole("D1");
  dipole->ComputeMatrix(1);
  // A copy by value, because the calculations overwrite the block's own matrix.
  const OPTICAL_MATRIX before = dipole->OwnMatrix();
  const double n = dipole->FieldIndex();
  TDipoleTransportDlg dialog(nullptr, *dipole);
  dialog.show();
  TypeInto(dialog, kTransportFieldIndexCell, "0.5");
  ClickControl(dialog, kTransportCalculateButton);
  // With a second calculation, a dialog that saved the block anew at each one would restore the
  // values for 0.5 instead of the first.
  TypeInto(dialog, kTransportFieldIndexCell, "-0.7");
  ClickControl(dialog, kTransportCalculateButton);
  EXPECT_TRUE(FindById(dialog, kIdOk)->isEnabled());
  EXPECT_NE(dipole->OwnMatrix()(kY, kY), before(kY, kY));
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(dipole->FieldIndex(), n);
  // Compared exactly, without a tolerance: the old matrix has to come back as it was.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) EXPECT_EQ(dipole->OwnMatrix()(i, j), before(i, j)) << i << j;
  // Closes what windows are still open, so that they do not linger into the next test.
  for (QWidget* window : QApplication::topLevelWidgets()) window->close();
}

TEST_F(DipoleTransportTest, LinkedBlockAsksBeforeKillingTheLink) {
  BLOCK_D* dipole = AddDipole("D1");
  dipole->SetMatrixFileName("map.txt");
  TDipoleTransportDlg dialog(nullptr, *dipole);
  dialog.show();
  // OK is disabled until a calculation has been made, so this has to come first.
  ClickControl(dialog, kTransportCalculateButton);
  // The answer is queued ahead of the click that asks the question. No keeps both the dialog and
  // the link; Yes closes the one and clears the other.
  user_.Channel().QueueAnswer(kIdNo);
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(Messages().back().caption, "Kill link and continue?");
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dipole->MatrixFileName(), "map.txt");
  user_.Channel().QueueAnswer(kIdYes);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_TRUE(dipole->MatrixFileName().empty());
  for (QWidget* window : QApplication::topLevelWidgets()) window->close();
}

TEST_F(DipoleTransportTest, FacesEnableTheirCells) {
  BLOCK_D* dipole = AddDipole("D1");
  dipole->SetUseEntranceEdge(0);
  dipole->SetUseExitEdge(0);
  TDipoleTransportDlg dialog(nullptr, *dipole);
  dialog.show();
  for (int id : {kTransportHalfGapCell, kTransportEntranceCurvatureCell, kTransportExitRotationCell})
    EXPECT_FALSE(FindById(dialog, id)->isEnabled()) << id;
  EXPECT_TRUE(FindById(dialog, kTransportFieldIndexCell)->isEnabled());
  ClickControl(dialog, kTransportExitCheck);
  // The half gap serves either face, so one box is enough to enable it, while the entrance cells
  // stay disabled.
  EXPECT_TRUE(FindById(dialog, kTransportHalfGapCell)->isEnabled());
  EXPECT_TRUE(FindById(dialog, kTransportExitRotationCell)->isEnabled());
  EXPECT_FALSE(FindById(dialog, kTransportEntranceCurvatureCell)->isEnabled());
  testing_support::SaveRenderings(dialog, "dipole_transport");
}

}  // namespace
}  // namespace zefa::ui
