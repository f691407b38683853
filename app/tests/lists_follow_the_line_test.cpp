// The windows that list blocks of the line (the energy-loss calculator, the range optimiser,
// the Monte Carlo dialog, a block panel of the setup panel) on a line of three dipoles and two
// matter blocks, each holding the second matter block, under the edits a user makes in
// commands: once the command has ended each window shows and uses its own block, wherever it
// stands now and whatever its label became (after the same document was read again, the block
// read at its place), or drops its choice and names the block.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/monte_carlo_dialog.h"
#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/block_kind.h"
#include "beamline/line_copy.h"
#include "engine/tests/default_experiment_suite.h"
#include "foundation/background_work.h"
#include "settings/global_objects.h"
#include "settings/plot_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "tools/dialogs/energy_loss_calculator_dialog.h"
#include "tools/dialogs/range_optimiser_dialog.h"
#include "views/block_panel.h"

namespace zefa {
namespace {

class ListsFollowTheLineTest : public testing::DefaultExperimentSuite {
 protected:
  // Target, stripper, Dipole 1, Material 1, Dipole 2, Material 2, Dipole 3, made in a command.
  static void BuildLine() {
    const BackgroundWorkHold command;
    while (gLastBlock != gStripperBlock) delete gLastBlock;
    for (const int kind : {kDipoleBlock, kMaterialBlock, kDipoleBlock, kMaterialBlock, kDipoleBlock})
      CreateBlock(kind, nullptr, gLastBlock);
  }
  static BLOCK* Nth(int kind, int n) { return FindBlockOfKind(kind, n); }
  static std::string Shown(QWidget& window, int list) {
    return testing_support::FindControl<QComboBox>(window, list)->currentText().toStdString();
  }
  static void Choose(QWidget& window, int list, const std::string& entry) {
    auto* combo = testing_support::FindControl<QComboBox>(window, list);
    const int index = combo->findText(QString::fromStdString(entry));
    ASSERT_GE(index, 0) << entry;
    combo->setCurrentIndex(index);
    emit combo->activated(index);
  }

  testing_support::ScriptedUser user_;
};

TEST_F(ListsFollowTheLineTest, EachWindowStaysOnItsBlockOrNamesItGone) {
  struct Edit {
    const char* what;
    // Edits the line holding `held`; returns the block the windows must show then, null when it is gone.
    std::function<BLOCK*(BLOCK* held)> edit;
  };
  const Edit edits[] = {
      {"a block before it deleted", [](BLOCK* held) { delete Nth(kMaterialBlock, 1); return held; }},
      {"a block after it deleted", [](BLOCK* held) { delete Nth(kDipoleBlock, 3); return held; }},
      {"a block inserted before it",
       [](BLOCK* held) {
         CreateBlock(kMaterialBlock, nullptr, Nth(kDipoleBlock, 1));
         return held;
       }},
      {"it moved before the other",
       [](BLOCK* held) {
         BLOCK::MoveAfter(held, Nth(kDipoleBlock, 1));
         return held;
       }},
      {"the two swapped",
       [](BLOCK* held) {
         SwapBlocks(Nth(kMaterialBlock, 1), held);
         return held;
       }},
      {"another block switched off",
       [](BLOCK* held) {
         Nth(kDipoleBlock, 1)->SetEnabled(false);
         return held;
       }},
      {"it deleted",
       [](BLOCK* held) -> BLOCK* {
         delete held;
         return nullptr;
       }},
      {"the same document read again",
       [](BLOCK*) {
         BuildLine();
         MarkLineRead("line.zpp");
         return Nth(kMaterialBlock, 2);
       }},
      {"another document read",
       [](BLOCK*) -> BLOCK* {
         BuildLine();
         MarkLineRead("other.zpp");
         return nullptr;
       }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    BuildLine();
    MarkLineRead("line.zpp");
    BLOCK* held = Nth(kMaterialBlock, 2);
    const std::string label = held->GetLabel();
    ui::TCalculDlg goodies(nullptr);
    goodies.show();
    Choose(goodies, ui::kGoodiesAfterList, "after " + label);
    ui::TRangeOptimDlg optimiser(nullptr);
    optimiser.show();
    Choose(optimiser, ui::kRoDegraderList, label);
    ui::TCN_MC_Dlg monteCarlo(nullptr, *gSettingNucleus, 1);
    monteCarlo.show();
    Choose(monteCarlo, ui::kMcXBlockList, label);
    TShowBlock panel(nullptr, held, false);
    user_.Channel().Clear();

    BLOCK* now = nullptr;
    {
      const BackgroundWorkHold command;
      now = e.edit(held);
    }
    QApplication::processEvents();
    EXPECT_EQ(panel.Block(), now);
    if (now) {
      EXPECT_EQ(Shown(goodies, ui::kGoodiesAfterList), "after " + now->GetLabel());
      EXPECT_EQ(Shown(optimiser, ui::kRoDegraderList), now->GetLabel());
      EXPECT_EQ(gPlotOptions->tilting, now->ShortCode());
      EXPECT_EQ(Shown(monteCarlo, ui::kMcXBlockList), now->GetLabel());
      for (const std::string& text : user_.Channel().StatusTexts())  // other lists may have chosen a block deleted
        EXPECT_EQ(text.find(label), std::string::npos) << text;
      continue;
    }
    EXPECT_EQ(Shown(goodies, ui::kGoodiesAfterList), "");
    EXPECT_EQ(Shown(optimiser, ui::kRoDegraderList), "");
    EXPECT_EQ(Shown(monteCarlo, ui::kMcXBlockList), gStripperBlock->GetLabel()) << "the first entry";
    ASSERT_EQ(user_.Channel().StatusTexts().size(), 3u) << "one from each dialog";
    for (const std::string& text : user_.Channel().StatusTexts())
      EXPECT_NE(text.find(label), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace zefa
