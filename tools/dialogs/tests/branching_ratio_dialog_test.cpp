/*
 * Checks the decay branching ratio dialog for a nuclide with two decays and for one with a single
 * decay. The fixture installs an empty ratio table and redirects its file into the work folder, so
 * a test can type percentages, press Save and read the file back. The dialog, the global table and
 * the file are three separate steps: typing changes only the dialog until Save is pressed. Further
 * tests cover a file that cannot be written and the report window.
 */
#include "tools/dialogs/branching_ratio_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "editors/fission/tests/press.h"
#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "foundation/half_lives.h"
#include "foundation/mass_table.h"
#include "foundation/tests/mass_model_fixture.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/isotopes_dialog.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;
using testing::Press;
using testing_support::TypeInto;

class BranchingRatioDialog : public ChooseNucleusTest {
 protected:
  // The table starts without entries, so the dialog has no stored ratio for copper and opens at 50
  // and 50. The nuclide state is set in the body, when the masses_ member is already in place.
  BranchingRatioDialog() {
    gHalfLifeTables[kBranchingRatioTable] = std::make_unique<s_me_table>(nullptr, 0, false);
    savedFile_ = gHalfLifeTableFiles[kBranchingRatioTable];
    gHalfLifeTableFiles[kBranchingRatioTable] = gWorkDir + "branching_ratio.zbase";
    SetNuclideState(copper_, 4);  // beta+ and beta-
  }
  // Drops the test's table and restores the file name, since both are global and would reach later
  // tests.
  ~BranchingRatioDialog() override {
    gHalfLifeTables[kBranchingRatioTable].reset();
    gHalfLifeTableFiles[kBranchingRatioTable] = savedFile_;
  }

  testing::FormulaMasses masses_;
  Celement copper_{29, 35};
  std::string savedFile_;
};

TEST_F(BranchingRatioDialog, TwoDecaysShareAHundredAndSaveWritesTheTable) {
  TIsotopBranchDlg dialog(nullptr, copper_);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Decay branching ratio");
  EXPECT_EQ(dialog.Text(kFirstBranchEdit), "50");
  EXPECT_EQ(dialog.Text(kSecondBranchEdit), "50");
  EXPECT_FALSE(dialog.Control<QWidget>(kSaveBranchButton)->isEnabled());
  // The cases run in order in one dialog. 120 is over a hundred, so the other edit shows "-"; 25.5
  // in the second edit gives 100 - 25.5 = 74.5 in the first; 61.52 leaves 38.48.
  const struct { int edit; const char* typed; const char* first; const char* second; } cases[] = {
      {kFirstBranchEdit, "120", "120", "-"}, {kSecondBranchEdit, "25.5", "74.5", "25.5"},
      {kFirstBranchEdit, "61.52", "61.52", "38.48"}};
  for (const auto& c : cases) {
    TypeInto(dialog, c.edit, c.typed);
    EXPECT_EQ(dialog.Text(kFirstBranchEdit), c.first) << c.typed;
    EXPECT_EQ(dialog.Text(kSecondBranchEdit), c.second) << c.typed;
  }
  EXPECT_TRUE(dialog.Control<QWidget>(kSaveBranchButton)->isEnabled());
  // -777 is what the lookup returns for a nuclide without an entry.
  EXPECT_EQ(HalfLifeTableValue(kBranchingRatioTable, copper_), -777);  // not saved yet
  Press(dialog, kSaveBranchButton);
  EXPECT_FALSE(dialog.Control<QWidget>(kSaveBranchButton)->isEnabled());
  // A fresh table read from disk proves that the file was written, not just the global table. The
  // ratio is stored as a fraction, 61.52 % as 0.6152, under mass number 29 + 35 = 64 and then Z =
  // 29.
  s_me_table read(nullptr, 0, false);
  ASSERT_TRUE(read.Read(gHalfLifeTableFiles[kBranchingRatioTable]));
  EXPECT_NEAR(read.Value(64, 29), 0.6152, 1e-7);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(BranchingRatioDialog, OneDecayShowsAReadOnlyHundred) {
  // With a single decay there is nothing to share, so the edit is locked and the second one
  // hidden.
  Celement carbon(6, 8);  // beta- in the fixture's chart
  TIsotopBranchDlg dialog(nullptr, carbon);
  dialog.show();
  EXPECT_EQ(dialog.Text(kFirstBranchEdit), "100");
  EXPECT_TRUE(dialog.Control<QLineEdit>(kFirstBranchEdit)->isReadOnly());
  EXPECT_FALSE(dialog.Control<QWidget>(kSecondBranchEdit)->isVisible());
  EXPECT_FALSE(dialog.Control<QWidget>(kSaveBranchButton)->isEnabled());
}

TEST_F(BranchingRatioDialog, UnwrittenTableIsTold) {
  // The path leads through a subfolder that the test does not create, so the write fails.
  gHalfLifeTableFiles[kBranchingRatioTable] = gWorkDir + "missing/branching_ratio.zbase";
  TIsotopBranchDlg dialog(nullptr, copper_);
  dialog.show();
  TypeInto(dialog, kFirstBranchEdit, "30");
  Press(dialog, kSaveBranchButton);
  ASSERT_FALSE(Messages().empty());
  EXPECT_NE(Messages().back().text.find("could not be written"), std::string::npos);
}

TEST_F(BranchingRatioDialog, WalletShowsTheReportOfTheElement) {
  TIsotopBranchDlg dialog(nullptr, copper_);
  dialog.show();
  Press(dialog, kWalletButton);
  TListWin* report = nullptr;
  // The report is a top-level window of its own, found by its type; hidden ones are skipped.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* list = qobject_cast<TListWin*>(window); list && list->isVisible()) report = list;
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->windowTitle(), "Decay Branching Ratio");
  testing_support::SaveRenderings(dialog, "branching_ratio");
  report->close();
}

}  // namespace
}  // namespace zefa::ui
