/*
 * Checks the dialogs of the RF separator (kicker) and the RF buncher against the block formulas,
 * for phases, energies, and the link between field, voltage and gap. It also follows the
 * optimization run of the separator, which borrows the slits and the tuning target for a scan and
 * must give them back. Two receivers record commands: the parent window passed to the dialog and
 * the main window of the fixture. The tests count a command in either one to see whether a
 * calculation was reset or a scan started.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <utility>

#include "platform/ui/command_ids.h"
#include "beamline/buncher_phase_scan.h"
#include "editors/blocks/rf_buncher_dialog.h"
#include "editors/blocks/rf_separator_dialog.h"
#include "editors/blocks/tests/rf_block_fixture.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing::RfBlockTest;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;

// A parent window that records the commands sent to it.
class RecordingParent : public QWidget, public CommandTarget {
 public:
  // The command is noted in order of arrival and reported as handled, so a sender that looks at
  // the result sees success.
  bool Command(int id) override {
    commands.push_back(id);
    return true;
  }
  std::vector<int> commands;
};

class RfBlockDialogTest : public RfBlockTest {
 protected:
  static std::string FieldText(QWidget& dialog, int id) { return FindControl<QLabel>(dialog, id)->text().toStdString(); }
  // Counting, not just searching, also catches a command that was sent twice.
  static int Count(const std::vector<int>& commands, int id) {
    return static_cast<int>(std::count(commands.begin(), commands.end(), id));
  }
  RecordingParent parent_;
};

TEST_F(RfBlockDialogTest, SeparatorPhasesLieInOneTurn) {
  BLOCK_Kicker* kicker = Separator();
  TKickerDlg dialog(&parent_, *kicker);
  dialog.show();
  // Whole turns must drop out: -500 is equivalent to 220 degrees and 3000 to 120. The negative
  // value matters because a plain remainder would stay below zero.
  for (const char* shift : {"0", "120", "-500", "3000"}) {
    TypeInto(dialog, kPhaseShiftCell, shift);
    for (int c = 0; c < 3; ++c) {
      const double phase = CellDouble(FieldText(dialog, kPhaseFieldFirst + c));
      EXPECT_GE(phase, 0) << shift;
      EXPECT_LT(phase, 360) << shift;
      EXPECT_NEAR(phase, RfPhaseInTurn(dialog.Columns().time[c], kicker->RFAngularFrequency(), kicker->phaseShift),
                  0.006);
    }
  }
}

// In voltage mode the field is the derived value. With the gap in mm, 100 / 0.040 gives 2500, and
// after the gap grows to 50 mm the same 100 gives 2000.
TEST_F(RfBlockDialogTest, VoltageModeKeepsTheVoltageWhenTheGapChanges) {
  BLOCK_Kicker* kicker = Separator();
  TKickerDlg dialog(&parent_, *kicker);
  dialog.show();
  ClickControl(dialog, kTunedSelectorFirst + 1);
  TypeInto(dialog, kKickerGapCell, "40");
  TypeInto(dialog, kTunedValueFirst + 1, "100");
  EXPECT_EQ(CellText(dialog, kTunedValueFirst), "2500");
  TypeInto(dialog, kKickerGapCell, "50");
  EXPECT_DOUBLE_EQ(kicker->Voltage(), 100);
  EXPECT_DOUBLE_EQ(kicker->Field(), 2000);
  EXPECT_EQ(CellText(dialog, kTunedValueFirst), "2000");
}

// A field the voltage and the gap give out of the range of the key that holds it keeps the
// dialog open, naming both; a voltage that gives one inside closes it.
TEST_F(RfBlockDialogTest, OkRefusesAFieldOutOfItsKeysRange) {
  TBuncherDlg dialog(&parent_, *Buncher());
  dialog.show();
  ClickControl(dialog, kTunedSelectorFirst + 1);
  // The refused voltage has to come first, since the accepted one closes the dialog that both
  // passes share.
  for (const auto& [voltage, closes] : {std::pair{"1e20", false}, std::pair{"500", true}}) {
    TypeInto(dialog, kTunedValueFirst + 1, voltage);
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(dialog.isVisible(), !closes) << voltage;
  }
  // One message in total means that the accepted voltage raised none.
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_NE(Messages()[0].text.find("\"Voltage\" and \"Gap\" in [B1_BuncherSettings] give the value of \"ElecField\""),
            std::string::npos)
      << Messages()[0].text;
}

TEST_F(RfBlockDialogTest, ElementBlockHasNoDrifts) {
  BLOCK_Kicker* kicker = Separator();
  kicker->SetDistanceBefore(1);
  kicker->SetDistanceAfter(2);
  TKickerDlg dialog(&parent_, *kicker);
  dialog.show();
  // The distances are cleared on the click, without waiting for OK, and the cells are locked so
  // that they stay at 0.
  ClickControl(dialog, kElementRadio);
  EXPECT_EQ(kicker->DistanceBefore(), 0);
  EXPECT_EQ(kicker->DistanceAfter(), 0);
  EXPECT_FALSE(FindById(dialog, kBeforeCell)->isEnabled());
  EXPECT_FALSE(FindById(dialog, kAfterCell)->isEnabled());
}

TEST_F(RfBlockDialogTest, OptimizationLeavesSlitsAndTuningTarget) {
  BLOCK_Kicker* kicker = Separator();
  BLOCK* cup = Add(kDriftBlock, "Slits");
  // This makes the drift the place where the beam is judged, so its slits are the ones opened for
  // the scan.
  kicker->SetFrom(cup);
  kicker->tuningMode = kFindPhase;
  kicker->tuningTarget = kZeroRising;
  SlitRange& slits = cup->Plane(kicker->DeflectionPlane()).slits;
  // The slits start closed to a narrow range and disabled; all three settings must survive the
  // run.
  slits.Init(-3, 5, false);
  int targetInRun = -1;
  // The handler stands in for the optimization dialog and runs in the middle of the analysis,
  // which is the moment to see the temporary tuning target.
  RegisterBlockDialog(kRfOptimizationDialog, [&](QWidget*, BLOCK& b) {
    targetInRun = static_cast<BLOCK_Kicker&>(b).tuningTarget;
    return static_cast<int>(kIdOk);
  });
  double lowerInScan = 0;
  // The limits are read while the scan command is being handled, because they are back to normal
  // once the click returns.
  mainWindow_.onCommand = [&](int id) {
    if (id == kCmRfSeparatorScan) lowerInScan = slits.Lower();
  };
  TKickerDlg dialog(&parent_, *kicker);
  dialog.show();
  ClickControl(dialog, kOptimizationButton);
  EXPECT_EQ(targetInRun, kManualRising);
  // During the scan the lower limit is far outside the original -3, so the slits do not cut the
  // beam.
  EXPECT_EQ(lowerInScan, -10000);
  EXPECT_EQ(Count(mainWindow_.commands, kCmRfFitLogName), 1);
  EXPECT_EQ(kicker->tuningTarget, kZeroRising);
  EXPECT_EQ(slits.Lower(), -3);
  EXPECT_EQ(slits.Upper(), 5);
  EXPECT_FALSE(slits.IsEnabled());
  // The handler refers to local variables of this test, so it has to be removed before they go out
  // of scope.
  RegisterBlockDialog(kRfOptimizationDialog, nullptr);
}

// With no block chosen the list shows the separator itself, and the analysis scans its own
// slits; a separator that is no enabled block of the line has none to scan, and the dialog says so.
TEST_F(RfBlockDialogTest, TheAnalysisScansTheBlockTheListShows) {
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled);
    BLOCK_Kicker* kicker = Separator();
    kicker->SetEnabled(enabled);
    // Resolve gives null until a block is chosen; the analysis must fill in the separator by
    // itself.
    ASSERT_EQ(kicker->Resolve(), nullptr);  // no block chosen yet
    int opened = 0;
    RegisterBlockDialog(kRfOptimizationDialog, [&](QWidget*, BLOCK&) {
      ++opened;
      return static_cast<int>(kIdOk);
    });
    const BLOCK* scanned = nullptr;
    mainWindow_.commands.clear();
    mainWindow_.onCommand = [&](int id) {
      // Resolved during the scan, to see which block the command would work on at that moment.
      if (id == kCmRfSeparatorScan) scanned = kicker->Resolve();
    };
    // Messages and commands of the previous pass would spoil the counts below, so both are
    // emptied.
    user_.Channel().Clear();
    {
      // The inner scope ends the dialog before the separator it refers to is deleted.
      TKickerDlg dialog(&parent_, *kicker);
      dialog.show();
      ClickControl(dialog, kOptimizationButton);
    }
    RegisterBlockDialog(kRfOptimizationDialog, nullptr);
    EXPECT_EQ(opened, enabled ? 1 : 0);
    EXPECT_EQ(Count(mainWindow_.commands, kCmRfSeparatorScan), enabled ? 1 : 0);
    EXPECT_EQ(scanned, enabled ? kicker : nullptr);
    ASSERT_EQ(Messages().size(), enabled ? 0u : 1u);
    if (!enabled) {
      EXPECT_NE(Messages()[0].text.find("not an enabled block at or after the separator"), std::string::npos);
    }
    // Each pass makes its own separator, and the old one must not remain in the line for the next.
    delete kicker;
  }
}

TEST_F(RfBlockDialogTest, SeparatorCancelRestoresPhaseAndChargeAndRefusedOkIsSilent) {
  gOptions->ChargeStateMode = 1;
  BLOCK_Kicker* kicker = Separator();
  kicker->phaseShift = 15;
  const int chargeChange = kicker->ChargeChange();
  {
    TKickerDlg dialog(&parent_, *kicker);
    dialog.show();
    TypeInto(dialog, kPhaseShiftCell, "100");
    TypeInto(dialog, kChargeChangeCell, "2");
    EXPECT_EQ(kicker->phaseShift, 100);
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_EQ(kicker->phaseShift, 15);
  EXPECT_EQ(kicker->ChargeChange(), chargeChange);

  TKickerDlg dialog(&parent_, *kicker);
  dialog.show();
  // A tweak of 0 is refused by OK. No reset may reach either receiver, because nothing has been
  // accepted yet.
  TypeInto(dialog, kTweakCell, "0");
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Count(parent_.commands, kCmResetCalculation), 0);
  EXPECT_EQ(Count(mainWindow_.commands, kCmResetCalculation), 0);
  TypeInto(dialog, kTweakCell, "1");
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  // The one reset comes from the accepted OK; the cancelled dialog and the refused attempt add
  // none.
  EXPECT_EQ(Count(parent_.commands, kCmResetCalculation), 1);
}

TEST_F(RfBlockDialogTest, BuncherFieldFollowsTheVoltageOverTheGap) {
  BLOCK_Buncher* buncher = Buncher();
  TBuncherDlg dialog(&parent_, *buncher);
  dialog.show();
  ClickControl(dialog, kTunedSelectorFirst + 1);
  // For the buncher the gap is typed in metres, so 500 / 0.2 gives the field of 2500.
  TypeInto(dialog, kMiddleCell, "0.2");
  TypeInto(dialog, kTunedValueFirst + 1, "500");
  EXPECT_EQ(CellText(dialog, kTunedValueFirst), "2500");
  for (int c = 0; c < 3; ++c) {
    const double middle = TimeToGapMiddle(dialog.Columns().time[c], dialog.Columns().energy[c], 0.2, 0);
    EXPECT_EQ(FieldText(dialog, kTimeFieldFirst + c), Format("%.1f", middle));
  }
}

TEST_F(RfBlockDialogTest, BuncherShowsFinalEnergiesOrStopped) {
  BLOCK_Buncher* buncher = Buncher();
  TBuncherDlg dialog(&parent_, *buncher);
  dialog.show();
  // The quarter turns cover different strengths and signs of the kick, so the energies may rise,
  // fall or end the flight.
  for (const char* phase : {"0", "90", "180", "270"}) {
    TypeInto(dialog, kPhaseShiftCell, phase);
    for (int c = 0; c < 3; ++c) {
      // The typed phase is already in the block, so its own kick gives the expected energy. When
      // that is no final energy, the field shows "stopped".
      const double after = buncher->EnergyKick(*gSettingNucleus, dialog.Columns().energy[c], dialog.Columns().time[c]);
      EXPECT_EQ(FieldText(dialog, kPositionFieldFirst + c), IsFinalEnergy(after) ? Format("%.2f", after) : "stopped");
    }
  }
}

TEST_F(RfBlockDialogTest, BuncherTuningAndCancel) {
  BLOCK_Buncher* buncher = Buncher();
  buncher->phaseShift = 10;
  buncher->SetDistanceBefore(0.5);
  {
    TBuncherDlg dialog(&parent_, *buncher);
    dialog.show();
    ClickControl(dialog, kPreviousButton);
    // The scan is repeated with the columns of the dialog, so the phase set by the button is
    // compared with an independent run in the same tuning mode.
    const double tuned = ScanBuncherPhase(*buncher, dialog.Columns(), buncher->tuningMode).tunedPhase;
    EXPECT_NEAR(buncher->phaseShift, tuned, 0.006);
    TypeInto(dialog, kBeforeCell, "1.5");
    // The block length follows the edit at once: 1.5 plus the gap. After Cancel it must fall back
    // to 0.5 plus the gap.
    EXPECT_DOUBLE_EQ(buncher->GetLength(true), 1.5 + buncher->Gap());
    ClickControl(dialog, kIdCancel);
  }
  EXPECT_EQ(buncher->phaseShift, 10);
  EXPECT_EQ(buncher->DistanceBefore(), 0.5);
  EXPECT_DOUBLE_EQ(buncher->GetLength(true), 0.5 + buncher->Gap());
  EXPECT_EQ(Count(parent_.commands, kCmResetCalculation), 0);
}

}  // namespace
}  // namespace zefa::ui
