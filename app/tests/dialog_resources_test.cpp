// The dialogs of the started program find every control and image they ask
// for: those of the main window's experiment and settings commands, each
// registered dialog on the setting nucleus, and each block's dialog with those
// that the block dialogs open, on every block of the line.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include "app/experiment_commands.h"
#include "app/preferences_dialog.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "editors/blocks/block_dialogs.h"
#include "editors/fission/secondary_reactions_dialog.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/dialog_layouts.h"
#include "settings/global_objects.h"
#include "testing/warning_log.h"
#include "views/dialog_registry.h"

namespace zefa {
namespace {

// The reports of the window layer when a window asks for what is not there.
bool IsMiss(const QString& warning) {
  for (const char* miss : {"No image for resource id", "has no control", "has no layout", "is not a "})
    if (warning.contains(miss)) return true;
  return false;
}

// Closes every modal dialog as soon as it is up and counts them.
class ModalCloser {
 public:
  ModalCloser() {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++closed_;
        modal->done(kIdCancel);
      }
    });
    timer_.start();
  }
  int Closed() const { return closed_; }

 private:
  QTimer timer_;
  int closed_ = 0;
};

TEST_F(ProgramTest, DialogsFindEveryControlAndImageTheyAskFor) {
  ASSERT_EQ(Start(), 0);
  ASSERT_NE(gSettingNucleus, nullptr);
  ASSERT_NE(gFirstBlock, nullptr);
  testing_support::WarningLog warnings;
  ModalCloser closer;
  for (int command : {ui::kCmBeam, ui::kCmTarget, ui::kCmStripper, ui::kCmTransmissionStatistics, ui::kCmPreferences,
                      kCmProductionMechanism, kCmSpectrometerDesign, kCmFissionProperties,
                      ui::kCmSecondaryReactions})
    EXPECT_TRUE(Window().Command(command)) << command;
  for (const ui::DialogLayout& layout : ui::ProgramDialogLayouts()) {
    if (!ui::IsDialogRegistered(layout.resourceId)) continue;
    SCOPED_TRACE(layout.name);
    Creglage nucleus(*gSettingNucleus);
    ui::RunRegisteredDialog(layout.resourceId, &Window(), nucleus);
  }
  for (BLOCK* block = gFirstBlock; block != nullptr; block = block->Next()) {
    SCOPED_TRACE(block->GetLabel());
    ui::RunBlockDialog(&Window(), *block);
    for (int resourceId : {ui::kAcceptancesDialog, ui::kBlockSettingsDialog, ui::kBlockOpticMatrixDialog,
                           ui::kCalibrationDialog})
      ui::RunRegisteredBlockDialog(resourceId, &Window(), *block);
  }
  EXPECT_GT(closer.Closed(), 30);
  for (const QString& warning : warnings.Messages()) EXPECT_FALSE(IsMiss(warning)) << warning.toStdString();
}

}  // namespace
}  // namespace zefa
