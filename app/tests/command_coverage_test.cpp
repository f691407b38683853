// The started program leaves no command without a handler: every item of the
// menu and toolbar tables and every button of the registered dialogs has one,
// and no dialog the program asks for is missing; "Clear rate calculations of
// selected nucleus" does its work.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <set>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/menu_table.h"
#include "app/plot_menu_ids.h"
#include "app/tests/program_fixture.h"
#include "app/toolbar_table.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "engine/result_registry.h"
#include "foundation/calculated_fragment.h"
#include "foundation/charge_state_setting.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/dialog.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "views/dialog_registry.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::WhenModalShows;

class CommandCoverage : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    QCoreApplication::processEvents();  // the refreshes start-up posted
  }
  bool Handled(int id) {
    return Window().HasCommand(id) || App().Frame()->HasCommand(id) || App().HasCommand(id) ||
           PerBlockMenuMessage(id) != 0;
  }
};

TEST_F(CommandCoverage, EveryMenuItemAndToolbarButtonHasAHandler) {
  for (const MenuEntry& entry : MainMenuTable())
    if (entry.id != 0) {
      EXPECT_TRUE(Handled(entry.id)) << entry.id << " " << entry.text;
    }
  for (const ToolbarEntry& entry : ToolbarTable())
    if (!entry.IsSeparator()) {
      EXPECT_TRUE(Handled(entry.id)) << entry.id << " " << entry.text;
    }
  // Its plot runs 33 de-excitation cascades: only its being enabled is checked here.
  EXPECT_TRUE(App().Frame()->IsCommandEnabled(kCmEmExcitationPlots));
}

// Two charge states of the setting fragment and one of another nucleus; Cancel in
// the chooser removes nothing, OK every entry of the chosen nucleus.
TEST_F(CommandCoverage, ClearRateCalculationsOfTheSelectedNucleus) {
  ASSERT_TRUE(App().Frame()->IsCommandEnabled(kCmClearSelectedNucleus));
  Creglage lessCharged(*gSettingNucleus);
  lessCharged.SetAllChargeStates(gSettingNucleus->GetZ() - 1);
  for (const Creglage& ion : {*gSettingNucleus, lessCharged, Creglage(15, 26)}) {
    Ccalc entry(ion);
    entry.ResizeResults();
    entry.SetResultsToOne();
    RegisterResult(entry);
  }
  ASSERT_EQ(gLastResultIndex, 2);
  gSelectedNucleus->Assign(*gSettingNucleus);
  for (const int answer : {kIdCancel, kIdOk}) {
    std::string caption;
    WhenModalShows<ui::TCNSDlg>([&](ui::TCNSDlg& chooser) {
      caption = chooser.windowTitle().toStdString();
      chooser.Command(answer);
    });
    ASSERT_TRUE(ui::Send(ui::gMainWindowTarget, kCmClearSelectedNucleus));
    EXPECT_EQ(caption, "Erase trans.calculations for:");
    EXPECT_EQ(gLastResultIndex, answer == kIdOk ? 0 : 2) << answer;
  }
  EXPECT_TRUE(gResults[0]->IsSameNucleus(Celement(15, 26)));
}

// Every registered dialog opened as its menu or button opens it, and closed
// at once: each of its push buttons has a handler. Not run: the runners that
// are plots (their calculations are long). Allowed: 8914 of the kinematics
// calculator, which its dialog keeps disabled, and the Calculate button of the
// range dialog (21460), which the dialog's own command switch takes. The ids
// the program's code asks the registry for are all registered.
TEST_F(CommandCoverage, EveryButtonOfTheRegisteredDialogsHasAHandler) {
  const std::set<int> plots = {3320, 3321, 3322, 3323, 3324, 3398, 11640, 11641};
  const std::set<std::pair<int, int>> allowed = {{8900, 8914}, {21460, 21462}};
  std::vector<std::string> dropped;
  const auto check = [&](ui::Dialog& dialog) {
    for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
      const QVariant id = button->property("id");
      if (!id.isValid() || button->isCheckable()) continue;
      const int command = id.toInt();
      if (command == kIdOk || command == kIdCancel || command == ui::kIdHelp || dialog.HasCommand(command) ||
          allowed.count({dialog.ResourceId(), command}))
        continue;
      dropped.push_back(std::to_string(dialog.ResourceId()) + ": " + std::to_string(command));
    }
  };
  int checked = 0;
  for (const int resource : ui::RegisteredDialogs()) {
    if (plots.count(resource)) continue;
    const QWidgetList shown = QApplication::topLevelWidgets();
    const std::set<QWidget*> before(shown.begin(), shown.end());
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<ui::Dialog*>(QApplication::activeModalWidget())) {
        check(*dialog);
        ++checked;
        dialog->done(kIdCancel);
      }
    });
    ui::RunRegisteredDialog(resource, Window().window(), *gSelectedNucleus);
    for (QWidget* window : QApplication::topLevelWidgets()) {
      if (before.count(window) || !window->isVisible()) continue;
      if (auto* dialog = qobject_cast<ui::Dialog*>(window)) {
        check(*dialog);
        ++checked;
      }
      window->close();
    }
    QCoreApplication::processEvents();
  }
  EXPECT_GE(checked, 50);
  EXPECT_EQ(dropped, std::vector<std::string>{});
  for (const auto& message : Channel().Messages())
    EXPECT_EQ(message.text.find("not available yet"), std::string::npos) << message.text;
  for (const int asked : {1020, 1032, 1033, 1044, 1064, 1065, 1068, 1086, 1088, 1541, 1542, 3302, 8752, 8900, 11302,
                          11582, 14700, 18200, 18333, 21460, 22000, 22001, 24300, 29549, 29551})
    EXPECT_TRUE(ui::IsDialogRegistered(asked)) << asked;
  for (const int asked : {1028, 6096, 9200, 11034, 11035, 17480, 18518, 18600})
    EXPECT_TRUE(ui::IsBlockDialogRegistered(asked)) << asked;
}

}  // namespace
}  // namespace zefa
