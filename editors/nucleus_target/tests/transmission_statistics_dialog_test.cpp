#include "editors/nucleus_target/transmission_statistics_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "platform/ui/command_ids.h"
#include "foundation/calculated_fragment.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "views/tests/report_fixture.h"

namespace zefa::ui {
namespace {

using testing::ReportTest;
using testing_support::ClickControl;
using testing_support::FindById;

constexpr int kTwoBodyReaction = 7;

// A two-body setting: the dialog shows the working fragment's values without calculating.
class TransmissionStatisticsTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    gOptions->MainMechanism = kTwoBodyReaction;
    gOptions->ChargeStateMode = 0;
    previousCalc_ = gCalc;
    gCalc = &calc_;
    previousProjectile_ = gProjectile;
    gProjectile = &beam_;
    gMainWindowTarget = &mainWindow_;
    SetNuclideState(Celement(16, 20), kStateStable);
  }
  void TearDown() override {
    QApplication::processEvents();
    gMainWindowTarget = nullptr;
    gProjectile = previousProjectile_;
    gCalc = previousCalc_;
    gRateDistributionChoice = 0;
    ReportTest::TearDown();
  }
  bool Shown(QWidget& dialog, int id) { return FindById(dialog, id)->isVisibleTo(&dialog); }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  Ccalc calc_{16, 20};
  Cproj beam_{18, 22, 18, 140, 1, kPnA};
  Creglage setting_{16, 20};
  Ccalc* previousCalc_ = nullptr;
  Cproj* previousProjectile_ = nullptr;
};

TEST_F(TransmissionStatisticsTest, RowsFollowTheBlockAndClosingRestoresTheMechanism) {
  {
    TShowRateDlg dialog(nullptr, setting_);
    dialog.show();
    EXPECT_TRUE(gRateDialogOpen);
    EXPECT_EQ(dialog.SelectedIndex(kReactionList), kTwoBodyReaction);
    // The target: secondary reactions, no energy-loss frame.
    EXPECT_TRUE(Shown(dialog, kSecondaryInto));
    EXPECT_TRUE(Shown(dialog, kUnreactedInto));
    EXPECT_FALSE(Shown(dialog, kFirstEnergyLossStatistic));
    EXPECT_FALSE(Shown(dialog, kEnergyLossFrame));
    EXPECT_FALSE(Shown(dialog, kChargeSumAfter));
    EXPECT_FALSE(Shown(dialog, kChargeShareLabel));
    ClickControl(dialog, kNextBlockButton);
    ASSERT_EQ(dialog.SelectedIndex(kRateBlockList), 1);
    // The stripper: unreacted, unstopped and charge ratio, no secondary reactions, no energy loss.
    EXPECT_TRUE(Shown(dialog, kChargeRatioInto));
    EXPECT_TRUE(Shown(dialog, kUnstoppedInto));
    EXPECT_FALSE(Shown(dialog, kSecondaryInto));
    EXPECT_FALSE(Shown(dialog, kFirstEnergyLossStatistic));
    EXPECT_EQ(dialog.Text(kRateShare), "---");  // nothing in the registry

    dialog.SelectIndex(kReactionList, 0);  // switches the main mechanism while open
    gOptions->MainMechanism = 3;
    dialog.SelectIndex(kQuantityList, 12);
    emit dialog.Control<QComboBox>(kQuantityList)->activated(12);
    testing_support::SaveRenderings(dialog, "transmission_statistics");
    ClickControl(dialog, kIdOk);
    EXPECT_EQ(gOptions->MainMechanism, kTwoBodyReaction);
    EXPECT_FALSE(gRateDialogOpen);
  }
  QApplication::processEvents();
  EXPECT_EQ(mainWindow_.commands, std::vector<int>{kCmAfterRateDialog});
  TShowRateDlg again(nullptr, setting_);
  again.show();
  EXPECT_EQ(again.SelectedIndex(kQuantityList), 12);
}

// The label of the grid row that holds the control with this id.
std::string RowLabel(QWidget& dialog, int id) {
  QWidget* value = FindById(dialog, id);
  for (QGridLayout* grid : dialog.findChildren<QGridLayout*>()) {
    const int index = grid->indexOf(value);
    if (index < 0) continue;
    int row = 0, column = 0, rows = 0, columns = 0;
    grid->getItemPosition(index, &row, &column, &rows, &columns);
    return qobject_cast<QLabel*>(grid->itemAtPosition(row, 0)->widget())->text().toStdString();
  }
  return "";
}

// Target 98.15 %, stripper 95.25 %: after the stripper the total is their
// product, 93.49 %, and the dialog says it is that product, not the report's
// figure (which follows the nucleus through the line as a whole).
TEST_F(TransmissionStatisticsTest, TheTotalAfterABlockSaysItIsTheProductOfTheBlocks) {
  TShowRateDlg dialog(nullptr, setting_);
  dialog.show();
  // The working fragment of a two-body setting, as the next refresh shows it.
  calc_.ResizeResults();
  for (int slot = 0; slot < calc_.GetResultCount(); ++slot) calc_.SetResult(slot, 1);
  calc_.SetResult(gTargetBlock->FirstResultColumn(), 0.9815);
  calc_.SetResult(gStripperBlock->FirstResultColumn(), 0.9525);
  ClickControl(dialog, kNextBlockButton);
  ASSERT_EQ(dialog.SelectedIndex(kRateBlockList), 1);
  EXPECT_EQ(dialog.Text(kTotalAfter), "93.49");
  EXPECT_EQ(dialog.Text(kTotalInto), "95.25");
  EXPECT_EQ(RowLabel(dialog, kTotalAfter), "Total transmission **");
  EXPECT_EQ(RowLabel(dialog, kTotalInto), "Total transmission");
  int notes = 0;
  for (const QLabel* label : dialog.findChildren<QLabel*>())
    if (label->text().startsWith("**")) {
      ++notes;
      EXPECT_EQ(label->text().simplified(), "** the product of the block transmissions, not the report's figure");
      EXPECT_TRUE(label->isVisible());
    }
  EXPECT_EQ(notes, 1);
  testing_support::SaveRenderings(dialog, "transmission_statistics_total_note");
  ClickControl(dialog, kIdCancel);
}

}  // namespace
}  // namespace zefa::ui
