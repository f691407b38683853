// The started program leaves no command without a handler: every item of the
// menu and toolbar tables has one; "Clear rate calculations of selected
// nucleus" does its work.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <string>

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
#include "settings/global_objects.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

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
    if (entry.id != 0) EXPECT_TRUE(Handled(entry.id)) << entry.id << " " << entry.text;
  for (const ToolbarEntry& entry : ToolbarTable())
    if (!entry.IsSeparator()) EXPECT_TRUE(Handled(entry.id)) << entry.id << " " << entry.text;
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

}  // namespace
}  // namespace zefa
