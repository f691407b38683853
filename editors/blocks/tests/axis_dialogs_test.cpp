/*
 * Drives the rotation and shift dialogs through their controls and checks what reaches the blocks
 * on OK and Cancel. The fixture's Add supplies the blocks, and each dialog is shown before its
 * controls are used. The last test renders both dialogs.
 */
#include "editors/blocks/axis_dialogs.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "beamline/axis_blocks.h"
#include "editors/blocks/block_dialogs.h"
#include "editors/blocks/tests/block_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

using AxisDialogsTest = BlockDialogTest;

TEST_F(AxisDialogsTest, RotationOffersFourAnglesAndCancelRestores) {
  auto* rotation = static_cast<BLOCK_Rotate*>(Add(kRotateBlock, "R1"));
  // An angle of 45 comes up as 0 in the list, and OK then stores that 0.
  rotation->SetAngle(45);
  {
    TRotateDlg dialog(nullptr, *rotation);
    dialog.show();
    auto* list = FindControl<QComboBox>(dialog, kRotationAngleList);
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(list->itemText(1), "-90");
    EXPECT_EQ(list->currentText(), "0");
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(rotation->GetAngle(), 0);
  }
  {
    TRotateDlg dialog(nullptr, *rotation);
    dialog.show();
    auto* list = FindControl<QComboBox>(dialog, kRotationAngleList);
    // The list choice and the direct change to 180 both precede Cancel, so only the angle held at
    // opening, 0, may come back.
    list->setCurrentIndex(3);
    rotation->SetAngle(180);  // as the optical-matrix button does
    ClickControl(dialog, kIdCancel);
    EXPECT_EQ(rotation->GetAngle(), 0);
  }
  EXPECT_EQ(BlockDialogResource(kRotateBlock), kRotateDialog);
  EXPECT_EQ(BlockDialogResource(kShiftBlock), kShiftDialog);
}

TEST_F(AxisDialogsTest, ShiftConvertsUnitsAndStoresMm) {
  auto* shift = static_cast<BLOCK_Shift*>(Add(kShiftBlock, "S1"));
  TShiftDlg dialog(nullptr, *shift);
  dialog.show();
  TypeInto(dialog, kShiftXCell, "12.5");
  // Switching units rewrites the cells: 12.5 mm becomes 1.25 cm and later 12.50 mm again.
  ClickControl(dialog, kShiftCmRadio);
  EXPECT_EQ(FindControl<QLineEdit>(dialog, kShiftXCell)->text(), "1.25");
  EXPECT_EQ(FindControl<QLineEdit>(dialog, kShiftYCell)->text(), "0.00");
  EXPECT_EQ(FindControl<QLabel>(dialog, kShiftXUnit)->text(), "cm");
  ClickControl(dialog, kShiftMmRadio);
  EXPECT_EQ(FindControl<QLineEdit>(dialog, kShiftXCell)->text(), "12.50");
  ClickControl(dialog, kShiftCmRadio);
  // 1000 mrad is 1 rad, or 57.3 degrees. OK is pressed with cm selected, so X must be stored as
  // 12.5 mm while the angle stays 1000.
  TypeInto(dialog, kShiftTCell, "1000");
  EXPECT_EQ(FindControl<QLabel>(dialog, kShiftTDegrees)->text(), "57.3");
  EXPECT_EQ(shift->Offset()[0], 0);  // nothing stored before OK
  ClickControl(dialog, kIdOk);
  EXPECT_DOUBLE_EQ(shift->Offset()[0], 12.5);
  EXPECT_DOUBLE_EQ(shift->Offset()[1], 1000);
}

TEST_F(AxisDialogsTest, AxisDialogsRender) {
  auto* rotation = static_cast<BLOCK_Rotate*>(Add(kRotateBlock, "R1"));
  auto* shift = static_cast<BLOCK_Shift*>(Add(kShiftBlock, "S1"));
  TRotateDlg rotate(nullptr, *rotation);
  rotate.show();
  testing_support::SaveRenderings(rotate, "rotation");
  TShiftDlg shiftDialog(nullptr, *shift);
  shiftDialog.show();
  testing_support::SaveRenderings(shiftDialog, "axis_shift");
  EXPECT_FALSE(testing_support::Render(shiftDialog, 2).isNull());
}

}  // namespace
}  // namespace zefa::ui
