/*
 * Checks the dialog that ties a dipole's rigidity, field, radius and angle together. A test
 * prepares the dipole, opens the dialog, selects a row and types; the other rows and the block
 * must follow at once. Rows are reached as kTunedValueFirst plus an index, with rigidity at 0,
 * field at 1 and, when a calibration is loaded, current at 3. OK refuses values out of range,
 * Cancel restores the dipole, and both warn when the arc is longer than the block.
 */
#include "editors/blocks/dipole_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRadioButton>

#include "editors/blocks/tests/block_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing::kExampleCalibration;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

class DipoleDialogTest : public BlockDialogTest {
 protected:
  // A dipole of radius 2 m and Brho 3 Tm behind the stripper.
  BLOCK_D* Dipole() {
    BLOCK_D* dipole = AddDipole("D1");
    dipole->SetRadius(2);
    dipole->SetAngle(30);
    // SetField takes the rigidity, so 3 Tm over the radius of 2 m gives a field of 1.5 T.
    dipole->SetField(3);
    // The arc is 2 m times 30 degrees, about 1.047 m; a length of 2 m holds it, so closing the
    // dialog draws no length warning.
    dipole->SetLength(2);
    return dipole;
  }
};

TEST_F(DipoleDialogTest, FieldAndRigidityFollowTheSelectedRow) {
  BLOCK_D* dipole = Dipole();
  TBrhoDlg dialog(nullptr, *dipole);
  dialog.show();
  EXPECT_EQ(CellText(dialog, kTunedValueFirst), "3");
  EXPECT_EQ(CellText(dialog, kTunedValueFirst + 1), "1.5");
  // The row has to be selected before its cell is typed in. The rigidity then follows from the
  // field: 1.2 T times 2 m is 2.4 Tm.
  ClickControl(dialog, kTunedSelectorFirst + 1);
  TypeInto(dialog, kTunedValueFirst + 1, "1.2");
  EXPECT_EQ(CellText(dialog, kTunedValueFirst), "2.4");
  EXPECT_DOUBLE_EQ(dipole->MainField(), 2.4);
  EXPECT_DOUBLE_EQ(dipole->MagneticField(), 1.2);
}

TEST_F(DipoleDialogTest, RadiusAndAngleGiveTheArcLength) {
  BLOCK_D* dipole = Dipole();
  TBrhoDlg dialog(nullptr, *dipole);
  dialog.show();
  // The sign gives only the direction of the bend; the arc is taken from the size of the angle.
  TypeInto(dialog, kAngleCell, "-30");
  EXPECT_EQ(testing_support::FindControl<QLabel>(dialog, kLengthField)->text(), "1.0472");

  // Below the smallest radius of 0.001 m: the mark appears, the arc goes blank and the block keeps
  // its 2 m. The message comes only with OK.
  TypeInto(dialog, kRadiusCell, "0.0005");
  EXPECT_TRUE(FindById(dialog, kErrorMark)->isVisibleTo(&dialog));
  EXPECT_EQ(testing_support::FindControl<QLabel>(dialog, kLengthField)->text(), "");
  EXPECT_DOUBLE_EQ(dipole->Radius(), 2);
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back().text, "Radius must be a number from 0.001 to 1e+20 m; \"0.0005\" was typed.");

  // A valid radius clears the mark. The rigidity is held and the field recalculated, not the other
  // way round.
  TypeInto(dialog, kRadiusCell, "0.5");
  EXPECT_FALSE(FindById(dialog, kErrorMark)->isVisibleTo(&dialog));
  EXPECT_EQ(CellText(dialog, kTunedValueFirst + 1), "6");  // Brho 3 over 0.5 m
  EXPECT_DOUBLE_EQ(dipole->MagneticField(), 6);

  // The largest radius: the arc of a section longer than a block is refused, a bend of 0 taken.
  TypeInto(dialog, kRadiusCell, "1e20");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Messages().back().text,
            std::string(kDerivedValueRefusal) + "the values of \"Radius\" and \"Angle\" in [D1_DipoleSettings] give the "
                                                "arc of the bend (from 0 to 1e+06 m) out of its range.");
  TypeInto(dialog, kAngleCell, "0");
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  // An angle of 0 makes the arc 0, so the same radius of 1e20 now passes and is stored unchanged.
  EXPECT_EQ(dipole->Radius(), 1e20);
}

TEST_F(DipoleDialogTest, CalibrationGivesTheCurrentOfTheField) {
  BLOCK_D* dipole = Dipole();
  dipole->SetCalibrationFile(WriteFile("example.cal", kExampleCalibration).c_str());
  // Row 1 is stored as the tuned one before the dialog is built, so it can be typed in without
  // clicking its selector.
  dipole->SetTunedParameter(1);
  TBrhoDlg dialog(nullptr, *dipole);
  dialog.show();
  EXPECT_EQ(testing_support::FindControl<QRadioButton>(dialog, kTunedSelectorFirst + 1)->text(), "B read(lu)");
  TypeInto(dialog, kTunedValueFirst + 1, "0.502");
  EXPECT_EQ(CellText(dialog, kTunedValueFirst + 3), "200");
  EXPECT_EQ(CellText(dialog, kTunedValueFirst + 2), "0.5");
  // The rigidity comes from the field as read, 0.502 times 2 m, and not from the 0.5 in row 2.
  EXPECT_EQ(CellText(dialog, kTunedValueFirst), "1.004");
}

TEST_F(DipoleDialogTest, StoredCurrentRowOpensWithBrhoSelected) {
  BLOCK_D* dipole = Dipole();
  dipole->SetCalibrationFile(WriteFile("example.cal", kExampleCalibration).c_str());
  // Row 3 is the current. Even with a calibration present, the dialog does not open on it but
  // falls back to row 0.
  dipole->SetTunedParameter(3);
  TBrhoDlg dialog(nullptr, *dipole);
  dialog.show();
  EXPECT_EQ(dialog.SelectedRow(), 0);
  EXPECT_TRUE(testing_support::FindControl<QRadioButton>(dialog, kTunedSelectorFirst)->isChecked());
  EXPECT_FALSE(testing_support::FindControl<QRadioButton>(dialog, kTunedSelectorFirst + 3)->isChecked());
}

TEST_F(DipoleDialogTest, CancelRestoresRadiusAngleRigidityAndField) {
  BLOCK_D* dipole = Dipole();
  TBrhoDlg dialog(nullptr, *dipole);
  dialog.show();
  TypeInto(dialog, kRadiusCell, "4");
  TypeInto(dialog, kAngleCell, "10");
  TypeInto(dialog, kTunedValueFirst, "5");
  // Radius and rigidity are both changed by now, 5 Tm over 4 m, so Cancel has four linked values
  // to put back.
  EXPECT_DOUBLE_EQ(dipole->MagneticField(), 1.25);
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_DOUBLE_EQ(dipole->Radius(), 2);
  EXPECT_DOUBLE_EQ(dipole->Angle(), 30);
  EXPECT_DOUBLE_EQ(dipole->MainField(), 3);
  EXPECT_DOUBLE_EQ(dipole->MagneticField(), 1.5);
}

// A disabled dipole has no length; its arc draws the warning and the dialog closes.
TEST_F(DipoleDialogTest, DisabledDipoleWarnsOfItsArcOnOkAndCancel) {
  // Cancel warns as well, since the block as it stays has an arc of about 1.047 m against no
  // length at all. The warning does not keep the dialog open.
  for (int button : {kIdOk, kIdCancel}) {
    BLOCK_D* dipole = Dipole();
    dipole->SetEnabled(false);
    TBrhoDlg dialog(nullptr, *dipole);
    dialog.show();
    const std::size_t before = Messages().size();
    ClickControl(dialog, button);
    EXPECT_FALSE(dialog.isVisible()) << button;
    ASSERT_EQ(Messages().size(), before + 1) << button;
    EXPECT_EQ(Messages().back().text, "Length of the dipole exceeds\n\r the block length!");
    EXPECT_EQ(Messages().back().caption, "\"ZEFA++\" -  Attention!");
  }
}

}  // namespace
}  // namespace zefa::ui
