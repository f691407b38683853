/*
 * Drives the cross-section file dialog with files written to a temporary folder and checks the
 * count, the sum, the messages and which buttons are enabled. The file named in gPaths is loaded
 * during Create, so each test that needs one sets the path first. Results come back through
 * statistics_, which the dialog shares with the fixture.
 */
#include "editors/fission/csev_file_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "settings/program_paths.h"
#include "editors/fission/tests/press.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"

namespace zefa::ui {
namespace {

using testing::Press;
using testing_support::ClickControl;
using testing_support::FindControl;

class CsevDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedFolder_ = gCrossSectionFolder;
    savedFile_ = gPaths[kCsevFilePath];
    gCrossSectionFolder = folder_.Path();
  }
  void TearDown() override {
    QApplication::processEvents();
    gCrossSectionFolder = savedFolder_;
    gPaths[kCsevFilePath] = savedFile_;
    // Accepting the dialog can set this global, so it is cleared for the next test.
    gCsevAutoRename = false;
  }
  static bool Enabled(QWidget& dialog, int id) { return FindControl<QWidget>(dialog, id)->isEnabled(); }

  zefa::testing::TempFolder folder_;
  testing_support::ScriptedUser user_;
  InitialSetStatistics statistics_;

 private:
  std::string savedFolder_, savedFile_;
};

TEST_F(CsevDialogTest, CommentOnlyFileLoadsWithNothingCounted) {
  folder_.Write("empty.csev", "! Z N CS dCS Shape ExLow ExHigh\n");
  gPaths[kCsevFilePath] = "empty.csev";
  // A leftover value, to show that loading resets the count even when the file has no data rows.
  statistics_.count = 9;
  TEvapCalcFileDlg dialog(nullptr, statistics_);
  dialog.Create();
  EXPECT_EQ(statistics_.count, 0);
  EXPECT_EQ(dialog.Text(kCsevCount), "0");
  EXPECT_EQ(dialog.Text(kCsevFileName), "empty.csev");
  EXPECT_TRUE(Enabled(dialog, kIdOk));
  EXPECT_TRUE(Enabled(dialog, kCsevView));
  Press(dialog, kCsevAutoRename);
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_TRUE(gCsevAutoRename);
}

TEST_F(CsevDialogTest, CountsAndSumsTheNuclei) {
  // The second row has a cross section of -1 and is left out, so the count is 1 and the sum 12.5.
  // The mean excitation is the middle of the first row's limits, (20 + 40) / 2 = 30.
  folder_.Write("pickup.csev", "!Z N CS\n50\t70\t12.5\t0\tR0\t20.000\t40.000\n50 71 -1 0 0 20 40\n");
  gPaths[kCsevFilePath] = "pickup.csev";
  TEvapCalcFileDlg dialog(nullptr, statistics_);
  dialog.Create();
  EXPECT_EQ(dialog.Text(kCsevCount), "1");
  EXPECT_EQ(dialog.Text(kCsevSum), "12.5");
  EXPECT_DOUBLE_EQ(statistics_.meanExcitation, 30);
  testing_support::SaveRenderings(dialog, "csev_file");
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(gCsevAutoRename);
}

TEST_F(CsevDialogTest, AChosenFileWithALineOutOfRangeNamesIt) {
  const std::string path = folder_.Write("chosen.csev", "!Z N CS\n50 70 12.5 0 0 20 40\n50 71 1 0 0 nan 40\n");
  TEvapCalcFileDlg dialog(nullptr, statistics_);
  dialog.Create();
  // Drops whatever Create reported, so that only the message about the chosen file is left.
  user_.Channel().Clear();
  // Queued before the click, because the browse button asks for the name at once.
  user_.Dialogs().QueueFileName(path);
  ClickControl(dialog, kCsevBrowse);
  EXPECT_EQ(dialog.Text(kCsevCount), "1");
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text,
            path + ", line 3: the lower excitation energy is missing or out of range.\nThis line is not counted.");
  ClickControl(dialog, kIdCancel);
}

TEST_F(CsevDialogTest, MissingFileDisablesCalculate) {
  gPaths[kCsevFilePath] = "no file";
  TEvapCalcFileDlg dialog(nullptr, statistics_);
  dialog.Create();
  EXPECT_FALSE(Enabled(dialog, kIdOk));
  EXPECT_FALSE(Enabled(dialog, kCsevPlotButton));
  // The name field shows a single blank, not the name that could not be loaded.
  EXPECT_EQ(dialog.Text(kCsevFileName), " ");
  dialog.close();
}

}  // namespace
}  // namespace zefa::ui
