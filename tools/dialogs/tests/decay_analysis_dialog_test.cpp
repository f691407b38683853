/*
 * Drives the decay analysis window for 12C and checks what it shows, where its button for the next
 * conflict leads, how it limits typed thresholds and which web pages it opens. The thresholds go
 * into the global options as soon as they are typed, and Cancel takes them back. A step to another
 * nucleus also changes the fixture's selected nucleus and sends a refresh command to the main
 * window. Page requests are caught by a replaced opener, so no browser starts.
 */
#include "tools/dialogs/decay_analysis_dialog.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <vector>

#include "editors/fission/tests/press.h"
#include "editors/nucleus_target/tests/choose_nucleus_fixture.h"
#include "foundation/tests/mass_model_fixture.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/shell_open.h"
#include "settings/internet_options.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "views/outside_pages.h"

namespace zefa::ui {
namespace {

using testing::ChooseNucleusTest;
using testing::Press;
using testing_support::TypeInto;

class DecayAnalysisDialog : public ChooseNucleusTest {
 protected:
  // Resets to defaults instead of a saved copy; the threshold test compares with a fresh
  // ProgramOptions for the same reason.
  void TearDown() override { *gOptions = ProgramOptions(); }

  testing::FormulaMasses masses_;
  Celement carbon_{6, 6};  // Stable in the fixture's chart; 13C is not in it
};

TEST_F(DecayAnalysisDialog, ShowsTheAnalysisAndStepsToTheNextConflict) {
  TIsotopExDlg dialog(nullptr, carbon_);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Dialog \"Isotopes\" extended version : Decay analysis");
  EXPECT_EQ(dialog.Text(kAnalysisMassesGroup), "from ZEFA++ masses  [in MeV]");
  EXPECT_FALSE(dialog.Analysis().conflict);
  EXPECT_EQ(dialog.Text(kAnalysisPredictedState), "Stable");
  EXPECT_FALSE(dialog.Control<QWidget>(kConflictPicture)->isVisible());
  EXPECT_FALSE(dialog.Control<QWidget>(kColourStateCombo)->isVisible());

  // Commands sent while the window opened are dropped, so the last one checked below comes from
  // the button.
  mainWindow_.commands.clear();
  Press(dialog, kNextConflictButton);
  // The step from N = 6 lands on 13C, which the fixture's chart lacks, and that is what makes the
  // analysis report a conflict and show its picture.
  EXPECT_EQ(dialog.EditedNucleus().GetN(), 7);
  EXPECT_TRUE(dialog.Analysis().conflict);
  EXPECT_TRUE(dialog.Control<QWidget>(kConflictPicture)->isVisible());
  EXPECT_EQ(selected_.GetN(), 7);
  EXPECT_EQ(mainWindow_.commands.back(), kCmRefreshIsoTable);
}

TEST_F(DecayAnalysisDialog, NextAtTheEndOfTheChartDoesNothing) {
  // Z = 200 and N = 500 lie beyond the nuclides of the chart, so the search has nothing further to
  // find; the nucleus stays and no refresh is sent.
  Celement last(200, 500);
  TIsotopExDlg dialog(nullptr, last);
  dialog.show();
  mainWindow_.commands.clear();
  Press(dialog, kNextConflictButton);
  EXPECT_EQ(dialog.EditedNucleus().GetZ(), 200);
  EXPECT_EQ(dialog.EditedNucleus().GetN(), 500);
  EXPECT_TRUE(mainWindow_.commands.empty());
}

TEST_F(DecayAnalysisDialog, ThresholdsAreClampedAndQuitRestoresThem) {
  TIsotopExDlg dialog(nullptr, carbon_);
  dialog.show();
  EXPECT_EQ(dialog.Text(kStableThresholdEdit), "1e+14");
  // The rows run in order on one window, and a refused row expects the value stored by the row
  // before it: -1e9 leaves 3e8, and -5 leaves 50. Numbers that are accepted but too small or too
  // large move to the nearest limit: 5 becomes 1e6, 80 becomes 50 and 0 becomes 1e-5.
  const struct { int edit; const char* typed; double ProgramOptions::*option; double stored; } cases[] = {
      {kStableThresholdEdit, "5", &ProgramOptions::HalflifeThresholdStable, 1e6},
      {kStableThresholdEdit, "1e20", &ProgramOptions::HalflifeThresholdStable, 1e20},
      {kStableThresholdEdit, "3e8", &ProgramOptions::HalflifeThresholdStable, 3e8},
      {kStableThresholdEdit, "-1e9", &ProgramOptions::HalflifeThresholdStable, 3e8},  // refused, kept
      {kBranchRatioEdit, "80", &ProgramOptions::DecayBranchRatio, 50},
      {kBranchRatioEdit, "-5", &ProgramOptions::DecayBranchRatio, 50},  // refused, kept
      {kBranchRatioEdit, "0", &ProgramOptions::DecayBranchRatio, 1e-5},
  };
  for (const auto& c : cases) {
    TypeInto(dialog, c.edit, c.typed);
    EXPECT_EQ(*gOptions.*c.option, c.stored) << c.typed;
  }
  // Cancel goes back to the values from before the window opened, which are the defaults here, and
  // not just to those before the last edit.
  Press(dialog, kIdCancel);
  EXPECT_EQ(gOptions->HalflifeThresholdStable, ProgramOptions().HalflifeThresholdStable);
  EXPECT_EQ(gOptions->DecayBranchRatio, ProgramOptions().DecayBranchRatio);
}

TEST_F(DecayAnalysisDialog, LookUpButtonsOpenTheirPageForTheShownNucleus) {
  // All bases get the same address, so the opened pages differ only by what OutsidePageAddress
  // gives for each command.
  for (std::string* base : {&gNuclideChartBase, &gElementCardBase, &gNuclideDataBase, &gIsotopeTableBase})
    *base = "https://data.example.org/";
  std::vector<QUrl> opened;
  // Records the address and returns true, as an opener that succeeded would.
  UrlOpener previous = InstallUrlOpener([&opened](const QUrl& url) {
    opened.push_back(url);
    return true;
  });
  TIsotopExDlg dialog(nullptr, carbon_);
  dialog.show();
  const struct { int button, page; } cases[] = {
      {9123, kCmNuclideChartPage}, {9124, kCmElementCardPage}, {9122, kCmNuclideDataPage}, {9125, kCmIsotopeTablePage}};
  for (const auto& c : cases) {
    Press(dialog, c.button);
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), WebAddress("https://data.example.org/", OutsidePageAddress(c.page, carbon_))) << c.button;
  }
  // One page for each of the four presses; a button that opened its page twice would pass the
  // checks in the loop but fail here.
  EXPECT_EQ(opened.size(), 4u);
  InstallUrlOpener(std::move(previous));
  for (std::string* base : {&gNuclideChartBase, &gElementCardBase, &gNuclideDataBase, &gIsotopeTableBase}) base->clear();
}

TEST_F(DecayAnalysisDialog, RendersTidily) {
  TIsotopExDlg dialog(nullptr, carbon_);
  dialog.show();
  testing_support::SaveRenderings(dialog, "decay_analysis");
}

}  // namespace
}  // namespace zefa::ui
