/*
 * Checks the dialog that edits the charge state after each field element of the line. The dialog
 * works on its own copy of the nucleus, and the tests compare that copy with the caller's object
 * before and after OK or Cancel. List rows count all blocks from the target, while charge states
 * count field elements, so with three blocks in front row 3 belongs to state 0.
 */
#include "editors/design_matrices/charge_state_list_dialog.h"

#include <gtest/gtest.h>

#include <QTreeWidget>

#include "platform/ui/command_ids.h"
#include "beamline/line_calculations.h"
#include "editors/blocks/tests/block_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

class ChargeStateListTest : public BlockDialogTest {
 protected:
  // Three field elements, one stage each, behind a drift.
  void ThreeStages() {
    gOptions->ChargeStateMode = 1;
    Add(kDriftBlock, "Drift");
    for (const char* label : {"D1", "D2", "D3"}) AddDipole(label);
    // Steps are assigned once the mode is set and the dipoles are in the line. The nucleus is made
    // after that, and the first test asserts that it then has three charge states.
    AssignChargeStateSteps();
    nucleus_ = Creglage(28, 30);
    for (int stage = 0; stage < nucleus_.GetChargeStateCount(); ++stage) nucleus_.SetChargeState(stage, 28);
  }
  static std::string RowText(TSetupQDlg& dialog, int row, int column) {
    return FindControl<QTreeWidget>(dialog, kChargeBlockList)->topLevelItem(row)->text(column).toStdString();
  }
  Creglage nucleus_;
};

TEST_F(ChargeStateListTest, SameChargeForTheFollowingStages) {
  ThreeStages();
  ASSERT_EQ(nucleus_.GetChargeStateCount(), 3);
  TSetupQDlg dialog(nullptr, nucleus_);
  dialog.show();
  EXPECT_EQ(dialog.SelectedRow(), 3);  // the first field element: target, stripper, drift, D1
  dialog.SelectRow(4);                 // D2
  TypeInto(dialog, kChargeCell, "26");
  ClickControl(dialog, kSameChargeButton);
  EXPECT_EQ(dialog.Copy().GetChargeState(0), 28);
  // D2 in row 4 is stage 1, so the button carries 26 on to stage 2 and leaves stage 0 at 28.
  EXPECT_EQ(dialog.Copy().GetChargeState(1), 26);
  EXPECT_EQ(dialog.Copy().GetChargeState(2), 26);
  // Row 5 is D3; its column 2 shows the charge missing from Z, 28 - 26 = 2.
  EXPECT_EQ(RowText(dialog, 5, 2), "2");
  EXPECT_EQ(nucleus_.GetChargeState(1), 28);  // only OK copies back
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(nucleus_.GetChargeState(2), 26);
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmResetAndRefreshAll});
}

TEST_F(ChargeStateListTest, ChargeAboveZIsIgnoredAndCancelKeepsTheNucleus) {
  ThreeStages();
  // A start value of 25 differs from everything typed below, so the last check can tell a kept
  // nucleus from an overwritten one.
  nucleus_.SetChargeState(0, 25);
  TSetupQDlg dialog(nullptr, nucleus_);
  dialog.show();
  TypeInto(dialog, kChargeCell, "29");  // typed key by key: "2" is taken, "29" is not
  EXPECT_EQ(dialog.Copy().GetChargeState(0), 2);
  TypeInto(dialog, kChargeCell, "28");
  EXPECT_EQ(dialog.Copy().GetChargeState(0), 28);
  EXPECT_EQ(RowText(dialog, 3, 2), "0");
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(nucleus_.GetChargeState(0), 25);
}

TEST_F(ChargeStateListTest, NoChargeControlsOutsideFieldElements) {
  gOptions->ChargeStateMode = 0;
  nucleus_ = Creglage(28, 30);
  TSetupQDlg dialog(nullptr, nucleus_);
  dialog.show();
  // Without dipoles there is no field element to start from, and the selection falls on the first
  // row.
  EXPECT_EQ(dialog.SelectedRow(), 0);
  EXPECT_FALSE(FindById(dialog, kChargeCell)->isVisibleTo(&dialog));
  EXPECT_FALSE(FindById(dialog, kSameChargeButton)->isVisibleTo(&dialog));
}

}  // namespace
}  // namespace zefa::ui
