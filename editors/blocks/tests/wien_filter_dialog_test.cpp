/*
 * These tests drive the Wien filter dialog through its controls and check what reaches the block
 * behind it. Each test builds a filter with known fields, opens the dialog on it, types into cells
 * or clicks buttons, then reads the filter, the labels or the recorded messages. One test skips
 * the dialog and checks the filter's own transfer matrix. The dialog holds a reference to the
 * filter, so accepted edits show up in the filter at once, before OK.
 */
#include "editors/blocks/wien_filter_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "beamline/wien_filter_block.h"
#include "editors/blocks/tests/block_dialog_fixture.h"
#include "platform/ui/command_ids.h"

namespace zefa::ui {
namespace {

using testing::BlockDialogTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

// Must equal the dialog's message character for character, odd spelling and line breaks included,
// because Warnings compares whole strings.
constexpr const char* kRatioWarning = "Effetive electric and magnetic\n\rlengths relation is wrong!";

class WienFilterDialogTest : public BlockDialogTest {
 protected:
  // The fields are chosen so that the velocity is easy to check, and ratio 1 lies inside the range
  // that raises no warning, so only tests that change the ratio see that message.
  BLOCK_Wien* Filter() {
    auto* filter = static_cast<BLOCK_Wien*>(Add(kWienBlock, "W"));
    filter->SetElectricField(2000);
    filter->SetMagneticField(200);
    filter->SetLengthRatio(1);
    filter->SetSelectionPlane(0);
    return filter;
  }
  // Counts over all messages recorded so far, so a caller compares against a count taken earlier
  // instead of expecting an absolute number.
  int Warnings(const char* text) {
    int n = 0;
    for (const auto& message : Messages()) n += message.text == text;
    return n;
  }
};

TEST_F(WienFilterDialogTest, SelectedVelocityIsTheFieldRatio) {
  BLOCK_Wien* filter = Filter();
  // Beta is E / (B c): 2000 kV/m is 2e6 V/m and 200 G is 0.02 T, so 2e6 / (0.02 * 2.998e8) gives
  // about 0.3336. Halving E halves it, and halving B as well brings it back.
  EXPECT_NEAR(filter->SelectedBeta(), 0.333564, 1e-6);
  TWienDlg dialog(nullptr, *filter);
  dialog.show();
  EXPECT_EQ(CellText(dialog, kTunedValueFirst), "2000");
  EXPECT_EQ(CellText(dialog, kTunedValueFirst + 1), "200");
  TypeInto(dialog, kTunedValueFirst, "1000");  // E stays editable beside the selected B
  EXPECT_DOUBLE_EQ(filter->ElectricField(), 1000);
  EXPECT_NEAR(filter->SelectedBeta(), 0.166782, 1e-6);
  TypeInto(dialog, kTunedValueFirst + 1, "100");
  EXPECT_NEAR(filter->SelectedBeta(), 0.333564, 1e-6);
  EXPECT_NE(FindControl<QLabel>(dialog, kWienBrhoField)->text(), "****");
}

// A field below the least the filter takes (which using it would raise to 0.01 kV/m) stays out
// of the filter, and OK refuses it, naming its range.
TEST_F(WienFilterDialogTest, FieldBelowTheLeastIsRefused) {
  BLOCK_Wien* filter = Filter();
  TWienDlg dialog(nullptr, *filter);
  dialog.show();
  // One value is negative and one is positive but under the 0.01 minimum. After each, the filter
  // must still hold 2000 and the dialog must stay open.
  for (const char* typed : {"-5", "0.005"}) {
    TypeInto(dialog, kTunedValueFirst, typed);
    EXPECT_DOUBLE_EQ(filter->ElectricField(), 2000) << typed;
    ClickControl(dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible()) << typed;
    ASSERT_FALSE(Messages().empty());
    // rfind with start position 0 can match only at the beginning, so this is a prefix test and
    // leaves the rest of the message free.
    EXPECT_EQ(Messages().back().text.rfind("Electric field must be a number from 0.01 to 1e+15 kV/m", 0), 0u)
        << Messages().back().text;
  }
  TypeInto(dialog, kTunedValueFirst, "0.01");
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_DOUBLE_EQ(filter->ElectricField(), 0.01);
}

TEST_F(WienFilterDialogTest, SwitchingToAnElementShortensTheBlockToTheFilter) {
  BLOCK_Wien* filter = Filter();
  filter->SetLength(10);
  filter->SetEffectiveLengthFactor(0.6);
  TWienDlg dialog(nullptr, *filter);
  dialog.show();
  // The filter length is the block length times the effective factor: 10 * 0.6 = 6. Switching to
  // an element makes that product the block length.
  EXPECT_EQ(CellText(dialog, kFilterLengthCell), "6");
  ClickControl(dialog, kElementRadio);
  EXPECT_DOUBLE_EQ(filter->GetLength(true), 6);
  EXPECT_EQ(FindControl<QLabel>(dialog, kBlockLengthField)->text(), "6");
}

TEST_F(WienFilterDialogTest, TransferMatrixIsSymplecticAndFollowsTheBendingDirection) {
  BLOCK_Wien* filter = Filter();
  filter->SetLength(2);
  for (int plane : {0, 1}) {
    filter->SetSelectionPlane(plane);
    filter->SetBending(0);
    OPTICAL_MATRIX clockwise;
    double coefficient = 0;
    ASSERT_TRUE(filter->TransferMatrix(clockwise, coefficient));
    const int j = plane == 0 ? kX : kY;
    // Determinant of the 2x2 position and angle block of the selected plane; a symplectic
    // first-order matrix keeps it at 1.
    const double det = clockwise(j, j) * clockwise(j + 1, j + 1) - clockwise(j, j + 1) * clockwise(j + 1, j);
    EXPECT_NEAR(det, 1, 1e-12) << plane;
    EXPECT_NE(clockwise(j, kDelta), 0);
    filter->SetBending(1);
    OPTICAL_MATRIX counter;
    ASSERT_TRUE(filter->TransferMatrix(counter, coefficient));
    // Reversing the bend flips the sign of the dispersion terms only; the focusing term checked
    // below stays as it was.
    EXPECT_DOUBLE_EQ(counter(j, kDelta), -clockwise(j, kDelta));
    EXPECT_DOUBLE_EQ(counter(j + 1, kDelta), -clockwise(j + 1, kDelta));
    EXPECT_DOUBLE_EQ(counter(j, j + 1), clockwise(j, j + 1));
  }
  // With a magnetic field this small the filter gives no matrix and reports it by returning false.
  filter->SetMagneticField(5e-6);
  OPTICAL_MATRIX none;
  double coefficient = 0;
  EXPECT_FALSE(filter->TransferMatrix(none, coefficient));
}

// Uses the two ends of the accepted interval, 0 and 100, both of which count as wrong. The warning
// does not stop the dialog from closing.
TEST_F(WienFilterDialogTest, WrongLengthRatioWarnsOnOkAndCancel) {
  for (const char* ratio : {"0", "100"}) {
    BLOCK_Wien* filter = Filter();
    const int before = Warnings(kRatioWarning);
    {
      TWienDlg dialog(nullptr, *filter);
      dialog.show();
      TypeInto(dialog, kLengthRatioCell, ratio);
      ClickControl(dialog, kIdOk);
      EXPECT_EQ(Warnings(kRatioWarning), before + 1) << ratio;
    }
    // The second dialog opens on the bad ratio that the first one left in the filter. Its Cancel
    // restores that same ratio, so it warns again and the count reaches before + 2.
    TWienDlg dialog(nullptr, *filter);
    dialog.show();
    ClickControl(dialog, kIdCancel);
    EXPECT_EQ(Warnings(kRatioWarning), before + 2) << ratio;
  }
}

// The edits go into the filter while the dialog is open, so this checks that Cancel puts back the
// field, the charge change and the plane.
TEST_F(WienFilterDialogTest, CancelRestoresFieldsAndChargeState) {
  BLOCK_Wien* filter = Filter();
  gOptions->ChargeStateMode = 1;
  const int chargeChange = filter->ChargeChange();
  {
    TWienDlg dialog(nullptr, *filter);
    dialog.show();
    TypeInto(dialog, kTunedValueFirst, "1500");
    TypeInto(dialog, kChargeChangeCell, "3");
    ClickControl(dialog, kWienVerticalRadio);
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_DOUBLE_EQ(filter->ElectricField(), 2000);
  EXPECT_EQ(filter->ChargeChange(), chargeChange);
  EXPECT_EQ(filter->SelectionPlane(), 0);
  // Cancel too tells the parent (18877); without one that takes it, the main window.
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmResetCalculation});
}

}  // namespace
}  // namespace zefa::ui
