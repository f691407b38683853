// The batch rate calculation from the started program's menu: the batch
// dialog answered as a user would, the results file written and shown, and
// the secondary-reaction range asked through its registered dialog.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/batch_dialog.h"
#include "app/batch_rates.h"
#include "app/command_actions.h"
#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "app/tests/user_under_calculation.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "beamline/optical_block.h"
#include "commands/optimum_target_command.h"
#include "commands/optimum_target_scan.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "platform/ui/calculation_input_filter.h"
#include "settings/program_options.h"
#include "settings/global_objects.h"
#include "settings/point_count.h"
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

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::WhenModalShows;

// What the scans and tunes of a batch change: every optical block's field and
// setting charge state, the options' charge-state table, the setting fragment
// and the target.
std::vector<std::string> BatchLineSettings() {
  std::vector<std::string> lines;
  for (BLOCK* b = gFirstBlock; b != nullptr; b = b->Next())
    if (b->IsOptical()) {
      auto* optic = static_cast<BLOCK_Optic*>(b);
      lines.push_back(Format("%s %.17g q%d", b->GetLabel().c_str(), optic->MainField(), optic->ChargeChange()));
    }
  std::string electrons = "electrons";
  for (const int e : gOptions->ChargeStateElectrons) electrons += " " + std::to_string(e);
  lines.push_back(electrons);
  lines.push_back("setting " + gSettingNucleus->GetText(4));
  lines.push_back(Format("target %.17g", gTargetBlock->Material().GetThickness(kMgPerCm2)));
  return lines;
}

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
  // Triggers the menu item with the dialog answered: present beam, "Rate" only
  // or with the optimum target and the tuning.
  void RunFromMenu(bool optimumTarget = false) {
    WhenModalShows<ui::TBatchFileDlg>([optimumTarget](ui::TBatchFileDlg& dialog) {
      FindControl<QRadioButton>(dialog, ui::kBatchListRadio + 1)->click();
      for (int k = 0; k < 6; ++k) dialog.SetChecked(ui::kBatchFirstOption + k, k == 4 || (optimumTarget && (k == 0 || k == 3)));
      ClickControl(dialog, kIdOk);
    });
    QAction* item = FindCommand(*App().Frame()->menuBar(), kCmBatchRateCalculation);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(App().Frame()->IsCommandEnabled(kCmBatchRateCalculation));
    item->trigger();
  }
  // No message but the run's summary of its lines without a rate.
  void ExpectNoMessageButTheSummary() {
    for (const auto& message : Channel().Messages())
      EXPECT_NE(message.text.find(" lines give no rate (kv=-1): "), std::string::npos) << message.text;
    EXPECT_LE(Channel().Messages().size(), 1u);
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
  ExpectNoMessageButTheSummary();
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

// The target thickness of the results line is the optimum that the
// optimum-target scan finds for the nucleus; the line is left as found.
TEST_F(BatchCommandTest, TheOptimumTargetBoxUsesTheScansOptimum) {
  gUseSecondaryReactions = 0;
  const ScopedValue<int> points(gOptimumTargetPointCount, 4);
  const ScopedValue<int> pause(gBatchRateWindowPauseMs, 0);
  gBatchSettings = BatchSettings{16, 26, 16, 26, 0, 0, 0, 0, 1, 0, 0, 1};  // 42S alone
  gSelectedNucleus->Assign(*gSettingNucleus);
  double optimum = 0, step = 0;
  {
    const ScopedValue<int> batch(gRunMode, 1);
    OptimumTargetEngine engine;
    const OptimumTargetScan scan = ScanOptimumTarget(OptimumTargetRequest(), 4, engine, {});
    optimum = scan.optimum;
    step = scan.curves[0].GetStep();
  }
  ASSERT_GT(optimum, 0);
  const double listed = gTargetBlock->Material().GetThickness(kMgPerCm2Effective);
  const std::string path = JoinPath(gBatchResultsFolder, gBatchFile);
  const std::vector<std::string> found = BatchLineSettings();
  RunFromMenu(true);
  ExpectNoMessageButTheSummary();
  EXPECT_EQ(BatchLineSettings(), found);
  const std::string text = testing::ReadBytes(path);
  const std::size_t line = text.find("\n", text.find("MeV/u,,,reaction\n") + 1);
  ASSERT_NE(line, std::string::npos) << text;
  const double used = std::stod(text.substr(text.find("MeV/u,,,reaction\n") + 17));
  // The same scan on the same experiment: equal up to the file's four digits,
  // far inside the grid step; and not the list's own thickness.
  EXPECT_NEAR(used, optimum, 1e-3 * optimum) << text;
  EXPECT_LT(1e-3 * optimum, step);
  EXPECT_GT(std::abs(used - listed), 1e-3 * optimum) << listed;
  EXPECT_NE(text.find(",42,16,"), std::string::npos) << text;
  if (TListWin* shown = ShownResults()) shown->close();
}

// The batch pauses with the rate window of each scan; the user's clicks, keys
// and a posted edit of the target meanwhile run none under the batch.
TEST_F(BatchCommandTest, InputAndPostsUnderABatchWaitUntilItEnds) {
  gUseSecondaryReactions = 0;
  const ScopedValue<int> points(gOptimumTargetPointCount, 4);
  const ScopedValue<int> pause(gBatchRateWindowPauseMs, 200);
  gBatchSettings = BatchSettings{16, 26, 16, 26, 0, 0, 0, 0, 1, 0, 0, 1};  // 42S alone
  gSelectedNucleus->Assign(*gSettingNucleus);
  testing::UserUnderCalculation user(App(), [] { gTargetBlock->Material().SetThickness(50, kMgPerCm2Effective); });
  user.CheckTheButton();
  user.Start();
  RunFromMenu(true);
  user.Stop();
  QCoreApplication::processEvents();
  user.ExpectNothingRanUnderIt();
  EXPECT_EQ(gTargetBlock->Material().GetThickness(kMgPerCm2Effective), 50);  // the edit, after the batch
  // The refusals were told, and their word went with the batch.
  const std::vector<std::string>& texts = Channel().StatusTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), ui::kHeldByCalculationText), texts.end());
  ASSERT_FALSE(texts.empty());
  EXPECT_NE(texts.back(), ui::kHeldByCalculationText);
  if (TListWin* shown = ShownResults()) shown->close();
}

}  // namespace
}  // namespace zefa
