/*
 * Exercises the curved-profile, wedge-angle and custom-shape dialogs, both directly and as opened
 * from the wedge dialog. Most tests set up the block, wrap it in a BLOCK_Wedge_Dlg record and hand
 * that to the dialog, so the record is declared first and outlives it. Plane, angle and block
 * reference change in the block at once and are undone by Cancel, while a calculated curved
 * profile stays in the dialog until OK. A queued file name travels through a main-window command
 * to RunChooseProfileFile, which stores it in a global for the dialog to use.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <cmath>
#include <fstream>

#include "platform/ui/cell_numbers.h"
#include "editors/nucleus_target/curved_profile_dialog.h"
#include "editors/nucleus_target/curved_wedge_dialog.h"
#include "editors/nucleus_target/custom_shape_dialog.h"
#include "editors/nucleus_target/tests/wedge_line_fixture.h"
#include "editors/nucleus_target/wedge_dialog.h"
#include "plot/window/graph_window.h"
#include "settings/point_count.h"
#include "settings/program_paths.h"
#include "views/comments_dialog.h"
#include "views/dialog_registry.h"
#include "testing/warning_log.h"

namespace zefa::ui {
namespace {

using testing::WedgeProfileDialogTest;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;

// A count beyond the list selects the last entry for display without writing it back, so merely
// opening the dialog leaves 2048 in force. An actual choice does write: index 1 sets 32 and
// rebuilds the curves with that many points.
TEST_F(WedgeProfileDialogTest, PointCountAboveTheListShowsSixtyFourAndKeepsTheGlobal) {
  gWedgePointCount = 2048;
  BLOCK_Wedge_Dlg record(wedge_);
  TCurvedDlg dialog(nullptr, record);
  dialog.show();
  EXPECT_EQ(dialog.SelectedIndex(kPointCountCombo), 2);
  EXPECT_EQ(gWedgePointCount, 2048);
  // Choose emits activated itself, because Qt does not send that signal when code changes the
  // index.
  Choose(dialog, kPointCountCombo, 1);
  EXPECT_EQ(gWedgePointCount, 32);
  EXPECT_EQ(dialog.Curves().x.GetN(), 32);
  // No slit around the wedge.
  EXPECT_EQ(dialog.Text(kSlitLowerText), "infinity");
  EXPECT_EQ(dialog.Text(kSlitUpperText), "infinity");
  // A lower limit of -1000 stands for no slit, while -999.5 is still printed as a number.
  EXPECT_EQ(SlitLimitText(-1000), "infinity");
  EXPECT_EQ(SlitLimitText(-999.5), "-999.5");
}

// State 1 means no scan is under way. Changing the plane in that state blanks the formula text to
// a single space but starts nothing, so the scan text keeps its initial empty string until Run is
// clicked.
TEST_F(WedgeProfileDialogTest, IdleScanStateOnlyClearsTheAnglesUntilRun) {
  BLOCK_Wedge_Dlg record(wedge_);
  TCurvedDlg dialog(nullptr, record);
  dialog.show();
  EXPECT_EQ(dialog.ScanState(), 1);
  ClickControl(dialog, kPlaneYRadio);
  EXPECT_EQ(dialog.ScanState(), 1);
  EXPECT_EQ(dialog.Text(kFormulaAchromaticText), " ");
  EXPECT_EQ(dialog.Text(kScanAchromaticText), "");  // never scanned
  EXPECT_TRUE(FindControl<QWidget>(dialog, kRunScanButton)->isVisibleTo(&dialog));
  ClickControl(dialog, kRunScanButton);
  EXPECT_NE(dialog.ScanState(), 1);
  EXPECT_NE(dialog.Text(kScanAchromaticText), "");
}

TEST_F(WedgeProfileDialogTest, CancelPutsBackPlaneAngleModeAndBlockReference) {
  // Starts in mode 1 so that the change to 2 made by typing an angle, and its undoing by Cancel,
  // can both be seen.
  wedge_->wantedProfile = 1;
  BLOCK_Wedge_Dlg record(wedge_);
  TCurvedWedgeDlg dialog(nullptr, record);
  dialog.show();
  ClickControl(dialog, kPlaneYRadio);
  Choose(dialog, kCalcBlockCombo, 0);  // the wedge itself
  TypeInto(dialog, kProfileAngleEdit, "12.5");
  EXPECT_EQ(wedge_->plane, 1);
  EXPECT_TRUE(wedge_->Refers(wedge_));
  EXPECT_EQ(wedge_->wantedProfile, 2);
  EXPECT_DOUBLE_EQ(wedge_->GetWedgeAngle(), 12.5);
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(wedge_->plane, 0);
  // The fixture had pointed the wedge at last_, so Cancel must restore the reference and not just
  // the numbers.
  EXPECT_TRUE(wedge_->Refers(last_));
  EXPECT_EQ(wedge_->wantedProfile, 1);
  EXPECT_DOUBLE_EQ(wedge_->GetWedgeAngle(), 0);
}

// The four Fix buttons have consecutive ids: scan achromatic, scan monochromatic, formula
// achromatic, formula monochromatic. Each copies its angle to the block and sets mode 0 for
// achromatic or 1 for monochromatic.
TEST_F(WedgeProfileDialogTest, FixTakesTheAngleAndAnAbsentFormulaAngleGivesZero) {
  BLOCK_Wedge_Dlg record(wedge_);
  TCurvedWedgeDlg dialog(nullptr, record);
  dialog.show();
  struct Case {
    int button;
    double scanA, scanM, formulaA, formulaM;
    int mode;
    double slope;
  };
  // The four angles in a row differ, so a button reading the wrong source is caught. In the last
  // row -777 marks an absent formula angle, which must arrive as 0 and not as a slope of -777.
  const Case cases[] = {
      {kFixScanAchromatic, 3.5, 4.5, 5.5, 6.5, 0, 3.5},
      {kFixScanAchromatic + 1, 3.5, 4.5, 5.5, 6.5, 1, 4.5},
      {kFixScanAchromatic + 2, 3.5, 4.5, 5.5, 6.5, 0, 5.5},
      {kFixScanAchromatic + 3, 3.5, 4.5, 5.5, -777, 1, 0},
  };
  // One dialog serves all the cases, so each click also has to replace the mode and angle left by
  // the one before.
  for (const Case& c : cases) {
    record.scanAchromatic = c.scanA;
    record.scanMonochromatic = c.scanM;
    record.formulaAchromatic = c.formulaA;
    record.formulaMonochromatic = c.formulaM;
    ClickControl(dialog, c.button);
    EXPECT_EQ(wedge_->wantedProfile, c.mode) << c.button;
    EXPECT_DOUBLE_EQ(wedge_->GetWedgeAngle(), c.slope) << c.button;
    EXPECT_TRUE(dialog.IsChecked(kFirstAngleModeRadio + c.mode)) << c.button;
    EXPECT_EQ(dialog.Text(kProfileAngleEdit), TidyNumber("%.4f", c.slope)) << c.button;
  }
  // Showing the slope changes the edit's text from code; if that counted as typing, the mode would
  // become 2.
  EXPECT_EQ(wedge_->wantedProfile, 1);  // not turned into user-defined by the shown slope
}

TEST_F(WedgeProfileDialogTest, AZeroAngleGivesAFlatPlateThatBecomesTheBlocksProfile) {
  // Set before the dialog is made, which is why it opens in kUserMode.
  wedge_->wantedProfile = 2;
  BLOCK_Wedge_Dlg record(wedge_);
  TCurvedDlg dialog(nullptr, record);
  dialog.show();
  ASSERT_EQ(dialog.Mode(), kUserMode);
  TypeInto(dialog, kProfileAngleEdit, "0");
  ClickControl(dialog, kCalculateProfileButton);
  EXPECT_EQ(dialog.Height(), 0);
  // With no slope the plate has the wedge's own 1000 microns and a height of 0.
  EXPECT_NEAR(dialog.E0(), 1000, 1e-6);
  const distribution& tangents = *dialog.Calculated().Tangents();
  // The last index is GetN() itself, so the loop includes it.
  for (int i = 0; i <= tangents.GetN(); ++i) EXPECT_EQ(tangents.GetValue(i), 0) << i;
  EXPECT_TRUE(FindControl<QWidget>(dialog, kMakeCurrentButton)->isEnabled());
  ClickControl(dialog, kPlotProfileButton);
  int plots = 0;
  // The plot is a top-level window of its own, so it is looked for by title among the
  // application's windows and closed here to leave none behind for later tests.
  for (QWidget* window : QApplication::topLevelWidgets())
    if (auto* graph = qobject_cast<TGraph*>(window); graph && graph->Title() == "Curved Profile Degrader") {
      ++plots;
      EXPECT_EQ(graph->PlotCount(), 2);
      graph->close();
    }
  EXPECT_EQ(plots, 1);
  ClickControl(dialog, kMakeCurrentButton);
  EXPECT_EQ(dialog.Mode(), kCurrentMode);
  ASSERT_TRUE(dialog.Current().HasTables());
  ASSERT_NE(dialog.Current().HeaderLine(4), nullptr);
  EXPECT_EQ(*dialog.Current().HeaderLine(4), "NP      X0      L       h       E0 (as it was created)");
  EXPECT_NE(dialog.Current().HeaderLine(0)->find("Version "), std::string::npos);
  EXPECT_EQ(dialog.Text(kStorageText), "= internal profile =");
  // Make Current fills the dialog's own profile; the block has none until OK.
  EXPECT_FALSE(wedge_->HasCurvedProfile());  // only OK writes the block
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(wedge_->HasCurvedProfile());
  EXPECT_TRUE(wedge_->IsProfileInternal());
  // The dialog itself has moved on to kCurrentMode, yet the block keeps the user mode it had.
  EXPECT_EQ(wedge_->wantedProfile, kUserMode);
}

// With nothing to shape, Calculate leaves the E0 text blank and Make Current disabled, so an empty
// profile cannot be made current.
TEST_F(WedgeProfileDialogTest, ZeroThicknessCalculatesNothing) {
  wedge_->wantedProfile = 2;
  wedge_->SetThickness(0, kMicron);
  BLOCK_Wedge_Dlg record(wedge_);
  TCurvedDlg dialog(nullptr, record);
  dialog.show();
  EXPECT_EQ(dialog.Text(kWedgeMaterialText), "0");
  ClickControl(dialog, kCalculateProfileButton);
  EXPECT_FALSE(FindControl<QWidget>(dialog, kMakeCurrentButton)->isEnabled());
  EXPECT_EQ(dialog.Text(kProfileE0Text), " ");
}

TEST_F(WedgeProfileDialogTest, AFileWithTooFewPointsIsRefusedAndClearsTheCurrentProfile) {
  // The data line under the column titles gives 8 for NP, which is the reason for the refusal.
  const std::string path = WriteFile("few.degra", {"; Curved profile*  Version 11.2.122", "; 1", "; 2", "; 3",
                                                   "; NP      X0      L       h       E0", "; 8 10 20 0 100",
                                                   "; comments here: "});
  BLOCK_Wedge_Dlg record(wedge_);
  TCurvedDlg dialog(nullptr, record);
  dialog.show();
  user_.Dialogs().QueueFileName(path);
  ClickControl(dialog, kLoadProfileButton);
  ASSERT_FALSE(Messages().empty());
  // rfind from position 0 is a prefix test: the caption has to begin with a negative error number.
  EXPECT_EQ(Messages().back().caption.rfind("Error = -", 0), 0u);
  EXPECT_FALSE(dialog.Current().HasTables());
  EXPECT_NE(dialog.Mode(), kCurrentMode);
}

TEST_F(WedgeProfileDialogTest, ASavedProfileLoadsBackAsTheCurrentOne) {
  wedge_->wantedProfile = 2;
  BLOCK_Wedge_Dlg record(wedge_);
  TCurvedDlg dialog(nullptr, record);
  dialog.show();
  TypeInto(dialog, kProfileAngleEdit, "5");
  ClickControl(dialog, kCalculateProfileButton);
  ClickControl(dialog, kMakeCurrentButton);
  // Read before the profile is erased, since erasing drops the tables.
  const double thickness = dialog.Current().Thicknesses()->GetValue(5);
  const std::string path = ScratchPath("kept.degra");
  user_.Dialogs().QueueFileName(path);
  ClickControl(dialog, kSaveProfileButton);
  ClickControl(dialog, kEraseProfileButton);
  EXPECT_FALSE(dialog.Current().HasTables());
  // Saving and loading each ask for a file, so the name is queued once for either.
  user_.Dialogs().QueueFileName(path);
  ClickControl(dialog, kLoadProfileButton);
  ASSERT_TRUE(dialog.Current().HasTables());
  EXPECT_EQ(dialog.Mode(), kCurrentMode);
  EXPECT_EQ(dialog.Current().Thicknesses()->GetN(), gWedgePointCount);
  // The tolerance allows for digits lost when the thickness is written to the file and read back.
  EXPECT_NEAR(dialog.Current().Thicknesses()->GetValue(5), thickness, 1e-3);
  // The files were chosen through the main window's choose commands.
  EXPECT_EQ(mainWindow_.commands,
            (std::vector<int>{kCmChooseProfileFileForSave, kCmChooseProfileFileForOpen}));
}

// "Comments" waits for a current profile, edits its comment line and writes
// the attached file again; Quit changes nothing.
TEST_F(WedgeProfileDialogTest, CommentsEditTheCurrentProfilesLineAndRewriteItsFile) {
  wedge_->wantedProfile = 2;
  BLOCK_Wedge_Dlg record(wedge_);
  TCurvedDlg dialog(nullptr, record);
  dialog.show();
  // No file name is queued, so the choice counts as cancelled, but the profile's storage remains
  // an attached file. That is why Make Current asks for a name further down.
  ClickControl(dialog, kAttachedFileRadio);  // its file choice cancelled
  EXPECT_FALSE(FindControl<QWidget>(dialog, kCommentsButton)->isEnabled());
  TypeInto(dialog, kProfileAngleEdit, "5");
  ClickControl(dialog, kCalculateProfileButton);
  const std::string path = ScratchPath("commented.degra");
  user_.Dialogs().QueueFileName(path);
  ClickControl(dialog, kMakeCurrentButton);
  ASSERT_TRUE(dialog.Current().HasTables());
  ASSERT_TRUE(FindControl<QWidget>(dialog, kCommentsButton)->isEnabled());
  // Cancel goes first, so that the file can be seen unchanged before OK writes the new line into
  // it.
  for (const int answer : {kIdCancel, kIdOk}) {
    // Has to be arranged before the click, which does not return until the modal comments dialog
    // is closed.
    testing_support::WhenModalShows<TCommentsDlg>([answer](TCommentsDlg& comments) {
      TypeInto(comments, 581, "thinner at the left");
      if (answer == kIdOk) testing_support::SaveRenderings(comments, "profile_comments");
      comments.Command(answer);
    });
    ClickControl(dialog, kCommentsButton);
    std::ifstream file(path);
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // In the file the comment line carries a leading "; ", while HeaderLine returns it without
    // that.
    const bool written = text.find("; thinner at the left\n") != std::string::npos;
    EXPECT_EQ(written, answer == kIdOk) << text;
    EXPECT_EQ(*dialog.Current().HeaderLine(6), answer == kIdOk ? "thinner at the left" : "comments here: ");
  }
  testing_support::SaveRenderings(dialog, "curved_profile_current");
}

TEST_F(WedgeProfileDialogTest, ChooseCommandsStoreTheChosenNameAndFlagOnlyOnOk) {
  // The members are references, so the loop sets and reads the globals themselves.
  struct Case {
    int id;
    std::string& name;
    bool& chosen;
  };
  for (const Case& c : {Case{kCmChooseProfileFileForSave, gWedgeProfileFile, gProfileFileChosen},
                        Case{kCmChooseShapeFileForSave, gCustomShapeFile, gShapeFileChosen}}) {
    c.name = "before";
    // Starts as true, so a cancelled choice is seen to clear the flag and not just leave it alone.
    c.chosen = true;
    // The result says that the id was a choose command, not that a file was chosen: it is true
    // after a cancel as well, and false for the unknown id at the end.
    EXPECT_TRUE(RunChooseProfileFile(c.id));  // cancelled
    EXPECT_FALSE(c.chosen);
    EXPECT_EQ(c.name, "before");
    const std::string path = ScratchPath("chosen");
    user_.Dialogs().QueueFileName(path);
    EXPECT_TRUE(RunChooseProfileFile(c.id));
    EXPECT_TRUE(c.chosen);
    // Compares the beginning alone, which leaves room for an extension added to the name.
    EXPECT_EQ(c.name.substr(0, path.size()), path);
  }
  EXPECT_FALSE(RunChooseProfileFile(19027));
}

TEST_F(WedgeProfileDialogTest, TheWedgeDialogOpensTheRegisteredProfileDialogsOnItsRecord) {
  // The wedge dialog finds its profile dialogs through the registry, so they are registered before
  // a button asks for one.
  RegisterWedgeDialog();
  EXPECT_TRUE(IsBlockDialogRegistered(kWedgeAngleDialogId));
  EXPECT_TRUE(IsBlockDialogRegistered(kCurvedProfileDialogId));
  TWedgeDlg wedgeDialog(nullptr, *wedge_);
  wedgeDialog.show();
  ClickControl(wedgeDialog, kFirstProfileKindRadio);  // a plain wedge
  testing_support::WhenModalShows<TCurvedWedgeDlg>([](TCurvedWedgeDlg& dialog) {
    TypeInto(dialog, kProfileAngleEdit, "7");
    ClickControl(dialog, kIdOk);
  });
  ClickControl(wedgeDialog, kWedgeAngleButton);
  EXPECT_DOUBLE_EQ(wedge_->GetWedgeAngle(), 7);
  // The angle was entered in the inner dialog, so the outer one must refresh its own edit after
  // that closes.
  EXPECT_EQ(wedgeDialog.Text(kWedgeAngleEdit), "7");
}

// The controls a dialog's code asked for in the wrong kind or not at all.
QStringList ControlReports(const testing_support::WarningLog& log) {
  QStringList reports;
  // Keeps the two wordings that concern controls; other logged warnings do not fail the test.
  for (const QString& message : log.Messages())
    if (message.contains(" is not a ") || message.contains(" has no control ")) reports.append(message);
  return reports;
}

TEST_F(WedgeProfileDialogTest, WithoutALastBlockTheProfileDialogsOpenQuietlyAndRunNamesTheField) {
  // Removes the reference set by the fixture before the record is built from the wedge.
  wedge_->SetFrom(nullptr);
  BLOCK_Wedge_Dlg record(wedge_);
  // Opening must raise no message and leave the block choice empty; clicking the button given by
  // run must then produce exactly one message, naming the missing choice.
  const auto check = [this](Dialog& dialog, const testing_support::WarningLog& log, int run) {
    dialog.show();
    EXPECT_TRUE(Messages().empty()) << Messages().front().text;
    EXPECT_TRUE(ControlReports(log).isEmpty()) << ControlReports(log).join("; ").toStdString();
    EXPECT_EQ(dialog.Text(kCalcBlockCombo), "");
    ClickControl(dialog, run);
    // A failed ASSERT leaves just this lambda; the test goes on with the next dialog.
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_EQ(Messages()[0].text, "Choose the Last block for calculation!");
    // The next dialog is also expected to open without messages, so this one is removed.
    user_.Channel().Clear();
  };
  {
    SCOPED_TRACE("curved profile");
    // Created ahead of the dialog so that warnings from its construction are caught too.
    const testing_support::WarningLog log;
    TCurvedDlg dialog(nullptr, record);
    check(dialog, log, kRunScanButton);
    testing_support::SaveRenderings(dialog, "curved_profile_without_last_block");
  }
  {
    SCOPED_TRACE("custom shape");
    const testing_support::WarningLog log;
    TCustomShapeDlg dialog(nullptr, record);
    check(dialog, log, kCalculateProfileButton);
  }
  {
    SCOPED_TRACE("wedge angle");
    TCurvedWedgeDlg dialog(nullptr, record);
    dialog.show();
    EXPECT_TRUE(Messages().empty());
  }
}

TEST_F(WedgeProfileDialogTest, TheMissingProfileWarningNamesTheChosenKind) {
  TWedgeDlg dialog(nullptr, *wedge_);
  dialog.show();
  // The radio ids follow the shape values, so adding a shape to the first id gives its button.
  ClickControl(dialog, kFirstProfileKindRadio + kCurvedShape);
  EXPECT_EQ(dialog.Text(kProfileMissingText).rfind("The current curved profile is not defined!", 0), 0u);
  ClickControl(dialog, kFirstProfileKindRadio + kCustomShape);
  EXPECT_EQ(dialog.Text(kProfileMissingText).rfind("The current custom shape is not defined!", 0), 0u);
  EXPECT_TRUE(FindControl<QWidget>(dialog, kProfileMissingText)->isVisibleTo(&dialog));
  testing_support::SaveRenderings(dialog, "wedge_custom_shape_missing");
}

// Checks no values; it saves pictures of both dialogs as they open. The inner block closes the
// first dialog before the second uses the same record.
TEST_F(WedgeProfileDialogTest, Renderings) {
  BLOCK_Wedge_Dlg record(wedge_);
  {
    TCurvedWedgeDlg dialog(nullptr, record);
    dialog.show();
    testing_support::SaveRenderings(dialog, "wedge_angle");
  }
  TCurvedDlg dialog(nullptr, record);
  dialog.show();
  testing_support::SaveRenderings(dialog, "curved_profile");
}

}  // namespace
}  // namespace zefa::ui
