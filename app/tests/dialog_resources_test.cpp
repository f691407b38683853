// The dialogs of the started program find every control and image they ask
// for, open within the smallest screen with their buttons in view and show
// plain titles: those of the main window's experiment and settings commands,
// each registered dialog on the setting nucleus, and each block's dialog with
// those that the block dialogs open, on every block of the line.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QScrollArea>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/experiment_commands.h"
#include "app/preferences_dialog.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "editors/blocks/block_dialogs.h"
#include "editors/fission/secondary_reactions_dialog.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_layouts.h"
#include "platform/ui/window_placement.h"
#include "settings/global_objects.h"
#include "testing/warning_log.h"
#include "views/dialog_registry.h"

namespace zefa {
namespace {

using testing::ProgramTest;

// The reports of the window layer when a window asks for what is not there.
bool IsMiss(const QString& warning) {
  for (const char* miss : {"No image for resource id", "has no control", "has no layout", "is not a "})
    if (warning.contains(miss)) return true;
  return false;
}

// Looks at every modal dialog as soon as it is up, closes it and counts them.
class ModalCloser {
 public:
  explicit ModalCloser(std::function<void(QDialog&)> look) {
    timer_.setInterval(0);
    QObject::connect(&timer_, &QTimer::timeout, [this, look = std::move(look)] {
      if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
        ++closed_;
        look(*modal);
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

// What a dialog shows on opening, where it falls short of the smallest screen:
// a title with markup or a folder, a size beyond the room or content that scrolls.
std::vector<std::string> Faults(QDialog& dialog) {
  std::vector<std::string> faults;
  const std::string title = dialog.windowTitle().toStdString();
  if (title.find_first_of("~$") != std::string::npos || !ui::PathInText(title).empty())
    faults.push_back("title \"" + title + "\"");
  const QSize opening = dialog.testAttribute(Qt::WA_Resized) ? dialog.size() : dialog.sizeHint();
  for (const QSize size : {opening, dialog.minimumSizeHint()}) {
    if (size.width() > ui::kDialogRoom.width() || size.height() > ui::kDialogRoom.height())
      faults.push_back(QString("%1 x %2 px").arg(size.width()).arg(size.height()).toStdString());
  }
  if (!dialog.findChildren<QScrollArea*>().isEmpty()) faults.push_back("scrolls above its buttons");
  return faults;
}

TEST_F(ProgramTest, DialogsFindEveryControlAndImageFitTheSmallScreenAndShowPlainTitles) {
  ASSERT_EQ(Start(), 0);
  ASSERT_NE(gSettingNucleus, nullptr);
  ASSERT_NE(gFirstBlock, nullptr);
  testing_support::WarningLog warnings;
  std::unique_ptr<QObject> placement(ui::InstallWindowPlacement(*qApp));  // as the program runs
  std::set<std::string> looked;
  const auto look = [&looked](QDialog& dialog) {
    const std::string name = dialog.metaObject()->className();
    if (!looked.insert(name).second) return;
    for (const std::string& fault : Faults(dialog)) ADD_FAILURE() << name << ": " << fault;
  };
  ModalCloser closer(look);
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
  // The modeless ones stay open.
  for (QWidget* window : QApplication::topLevelWidgets()) {
    auto* dialog = qobject_cast<QDialog*>(window);
    if (dialog == nullptr || !dialog->isVisible()) continue;
    look(*dialog);
    dialog->close();
  }
  EXPECT_GT(closer.Closed(), 30);
  EXPECT_GT(looked.size(), 40u);
  for (const QString& warning : warnings.Messages()) EXPECT_FALSE(IsMiss(warning)) << warning.toStdString();
}

}  // namespace
}  // namespace zefa
