// The batch rate calculation from the started program's menu: the batch
// dialog answered as a user would, the results file written and shown, and
// the secondary-reaction range asked through its registered dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QRadioButton>
#include <filesystem>

#include "app/batch_dialog.h"
#include "app/batch_rates.h"
#include "app/command_actions.h"
#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "editors/fission/range_dialogs.h"
#include "foundation/paths.h"
#include "reactions/abrasion_ablation_cross_section.h"
#include "settings/program_paths.h"
#include "settings/secondary_reaction_switch.h"
#include "testing/gui_harness.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa {
namespace {

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::WhenModalShows;

class BatchCommandTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    std::filesystem::create_directories(gBatchResultsFolder);  // as the installation leaves it
    // The rectangle of 42S, 41S, 41P and 40P.
    gBatchSettings = BatchSettings{16, 26, 15, 25, 0, 0, 0, 0, 1, 0, 0, 1};
  }
  void TearDown() override {
    gBatchSettings = BatchSettings();
    gUseSecondaryReactions = savedSecondary_;
    ProgramTest::TearDown();
  }
  // Triggers the menu item with the dialog answered: present beam, "Rate" only.
  void RunFromMenu() {
    WhenModalShows<ui::TBatchFileDlg>([](ui::TBatchFileDlg& dialog) {
      FindControl<QRadioButton>(dialog, ui::kBatchListRadio + 1)->click();
      for (int k = 0; k < 6; ++k) dialog.SetChecked(ui::kBatchFirstOption + k, k == 4);
      ClickControl(dialog, kIdOk);
    });
    QAction* item = FindCommand(*App().Frame()->menuBar(), kCmBatchRateCalculation);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(App().Frame()->IsCommandEnabled(kCmBatchRateCalculation));
    item->trigger();
  }
  static TListWin* ShownResults() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* list = qobject_cast<TListWin*>(widget); list != nullptr && list->isVisible()) return list;
    return nullptr;
  }

  int savedSecondary_ = gUseSecondaryReactions;
};

TEST_F(BatchCommandTest, ThePresentBeamRunsFromTheMenuAndItsResultsAreShown) {
  gUseSecondaryReactions = 0;
  const std::string path = JoinPath(gBatchResultsFolder, gBatchFile);
  std::filesystem::remove(path);
  RunFromMenu();
  for (const auto& message : Channel().Messages()) ADD_FAILURE() << message.text;
  ASSERT_TRUE(std::filesystem::exists(path)) << path;
  const std::string text = testing::ReadBytes(path);
  EXPECT_NE(text.find(",42,16,"), std::string::npos) << text;
  EXPECT_NE(text.find(",40,15,"), std::string::npos) << text;
  TListWin* shown = ShownResults();
  ASSERT_NE(shown, nullptr);
  shown->close();
}

TEST_F(BatchCommandTest, SecondaryReactionsAskForTheirRangeInItsDialog) {
  gUseSecondaryReactions = 1;
  int asked = 0;
  int modeAsked = 0;
  ui::RegisterDialog(ui::kSecondaryReactionRangeDialog, [&asked, &modeAsked](QWidget*, Creglage&) {
    ++asked;
    modeAsked = gAbrasionAblationRangeMode;
    return kIdCancel;
  });
  RunFromMenu();
  ui::RegisterRangeDialogs();
  EXPECT_EQ(asked, 1);
  // The batch is a series of range questions; afterwards the user is asked again.
  EXPECT_EQ(modeAsked, 2);
  EXPECT_EQ(gAbrasionAblationRangeMode, 1);
  for (const auto& message : Channel().Messages())
    EXPECT_EQ(message.text.find("not available yet"), std::string::npos) << message.text;
  if (TListWin* shown = ShownResults()) shown->close();
}

}  // namespace
}  // namespace zefa
