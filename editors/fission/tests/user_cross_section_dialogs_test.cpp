/*
 * Exercises the dialogs and the chart for user-supplied cross sections: the single value dialog,
 * the file dialog, the plot of a file or of the memory, and the differential table dialog. The
 * fixture points the program's globals at its own store, beam, selected nucleus and recording main
 * window, so a test acts on controls and then reads the store, the messages and the commands.
 * Files are written to a temporary folder that also serves as the cross-section folder. File names
 * and answers for nested dialogs must be queued before the click that asks for them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/command_ids.h"
#include "platform/ui/cell_numbers.h"
#include "beamline/tests/line_fixture.h"
#include "editors/fission/cross_section_file_dialog.h"
#include "editors/fission/cross_section_file_plot.h"
#include "editors/fission/cross_section_value_dialog.h"
#include "editors/fission/differential_cross_section_dialog.h"
#include "editors/fission/tests/press.h"
#include "foundation/charge_state_setting.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/user_cross_sections.h"
#include "platform/ui/command_target.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "platform/ui/chart_commands.h"
#include "platform/system/file_text.h"
#include "views/comments_dialog.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing::Press;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

class UserCrossSectionTest : public LineTest {
 protected:
  // The base fixture comes up first and goes down last, so the line it provides exists for as long
  // as these globals are in use.
  void SetUp() override {
    LineTest::SetUp();
    saved_ = *gOptions;
    savedFolder_ = gCrossSectionFolder;
    gCrossSectionFolder = folder_.Path();
    gOptions->MainMechanism = kProjectileFragmentation;
    gProjectile = &beam_;
    gSelectedNucleus = &selected_;
    gUserCrossSections = &store_;
    gMainWindowTarget = &mainWindow_;
  }
  void TearDown() override {
    QApplication::processEvents();
    // The globals point at members of this fixture, so they are cleared before those members are
    // destroyed.
    gMainWindowTarget = nullptr;
    gUserCrossSections = nullptr;
    gSelectedNucleus = nullptr;
    gProjectile = nullptr;
    gCrossSectionFolder = savedFolder_;
    *gOptions = saved_;
    LineTest::TearDown();
  }
  static std::string LabelText(QWidget& dialog, int id) { return FindControl<QLabel>(dialog, id)->text().toStdString(); }
  static bool Enabled(QWidget& dialog, int id) { return FindControl<QWidget>(dialog, id)->isEnabled(); }
  // isVisibleTo tells whether the control would show together with the dialog, so the answer does
  // not depend on the dialog itself being on screen.
  static bool Shown(QWidget& dialog, int id) { return FindControl<QWidget>(dialog, id)->isVisibleTo(&dialog); }
  static void Choose(QWidget& dialog, int id, int index) {
    auto* list = FindControl<QComboBox>(dialog, id);
    list->setCurrentIndex(index);
    // Selecting an index in code does not emit activated; without this line the dialog would not
    // learn of the choice.
    emit list->activated(index);
  }
  // dCS/dOmega of 1 mb/sr between 10 and 170 degrees.
  DifCcross FlatDifferential() {
    folder_.Write("flat.txt", "! flat\n10 1\n90 1\n170 1\n");
    DifCcross differential;
    differential.ReadFile(folder_ / "flat.txt");
    // The table is read through the full path but named by the bare file name, which is the text
    // the dialogs' labels are compared with.
    differential.SetFileName("flat.txt");
    return differential;
  }

  zefa::testing::TempFolder folder_;
  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  CSfile store_;
  Cproj beam_{6, 6, 6, 10, 1, 0};
  // Z 6 and N 6, the same nuclide as the beam; the value dialog test relies on this when it
  // expects the word "beam" on the model lines.
  Creglage selected_{6, 6};

 private:
  ProgramOptions saved_;
  std::string savedFolder_;
};

// --- Cross-section value dialog ---------------------------------------------------

TEST_F(UserCrossSectionTest, ValueDialogShowsTheMainMechanismsModelLines) {
  struct Case {
    int main;
    int lines;
    int mode;
    const char* caption;
  };
  // The mechanism sets both the number of model lines and the abrasion-ablation mode held while
  // the dialog is open: 6 lines and mode 2 for fragmentation, 1 line and mode 0 for ISOL.
  for (const Case& c : {Case{kProjectileFragmentation, 6, 2, "Cross sections: Projectile Fragmentation"},
                        Case{kIsolMethod, 1, 0, "Coefficients: ISOL method"}}) {
    SCOPED_TRACE(c.main);
    gOptions->MainMechanism = c.main;
    {
      TCSDlg dialog(nullptr, selected_);
      dialog.Create();
      EXPECT_EQ(dialog.windowTitle().toStdString(), c.caption);
      EXPECT_EQ(dialog.ModelLineCount(), c.lines);
      EXPECT_EQ(gCrossSectionDialogOpen, 1);
      EXPECT_EQ(gAbrasionAblationCrossSectionMode, c.mode);
      // The projectile itself reads "beam" on every line.
      for (int i = 0; i < kCsValueLineCount; ++i) {
        EXPECT_EQ(Shown(dialog, kCsValueLineValueFirst + i), i < c.lines);
        if (i < c.lines) {
          EXPECT_EQ(LabelText(dialog, kCsValueLineValueFirst + i), "beam");
        }
      }
      EXPECT_EQ(Shown(dialog, kCsValueUnit), c.main != kIsolMethod);
      EXPECT_EQ(dialog.Text(kCsValueCell), "absent");
      if (c.main == kProjectileFragmentation) testing_support::SaveRenderings(dialog, "cross_section_value");
      // The flags are read while the dialog object still exists, so closing it, not destroying it,
      // must reset them. The mode returns to 1 in both cases.
      ClickControl(dialog, kIdCancel);
      EXPECT_EQ(gCrossSectionDialogOpen, 0);
      EXPECT_EQ(gAbrasionAblationCrossSectionMode, 1);
    }
  }
}

TEST_F(UserCrossSectionTest, ValueDialogStoresNumbersOnlyAndTellsTheMainWindow) {
  TCSDlg dialog(nullptr, selected_);
  dialog.Create();
  // The two-body reaction has no model lines, and with nothing stored it accepts either a number
  // or a differential table.
  Choose(dialog, kCsValueMechanismList, kTwoBodyReaction);
  EXPECT_EQ(dialog.ModelLineCount(), 0);
  EXPECT_TRUE(Enabled(dialog, kCsValueDifferential));
  // "absent" is not a number: nothing is stored.
  ClickControl(dialog, kCsValueInput);
  EXPECT_EQ(store_.Count(), 0);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_TRUE(mainWindow_.commands.empty());
  TypeInto(dialog, kCsValueCell, "12.5");
  ClickControl(dialog, kCsValueInput);
  ASSERT_EQ(store_.Count(kTwoBodyReaction), 1);
  EXPECT_DOUBLE_EQ(store_.FindCrossSection(selected_, kTwoBodyReaction), 12.5);
  // The whole list is compared, so the refused "absent" must have sent nothing, and the table
  // refresh has to come before the clearing of the calculations.
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmRefreshIsoTable, kCmClearCalculations}));
  EXPECT_EQ(LabelText(dialog, kCsValueCountThisIntegral), "1");
  TypeInto(dialog, kCsValueCell, "-5");  // refused, not dropped as before
  ClickControl(dialog, kCsValueInput);
  EXPECT_EQ(user_.Channel().Messages().back().text, "Cross section must be a number from 0 to 1e+20 mb; \"-5\" was typed.");
  // The refused -5 must leave the earlier 12.5 in place.
  EXPECT_DOUBLE_EQ(store_.FindCrossSection(selected_, kTwoBodyReaction), 12.5);
  // Exponent notation is accepted, and the second input replaces the stored value: 1.5e3 turns
  // 12.5 into 1500.
  TypeInto(dialog, kCsValueCell, "1.5e3");
  ClickControl(dialog, kCsValueInput);
  EXPECT_DOUBLE_EQ(store_.FindCrossSection(selected_, kTwoBodyReaction), 1500);
  // An integral-only entry of the two-body reaction takes no differential until it is deleted.
  EXPECT_FALSE(Enabled(dialog, kCsValueDifferential));
  EXPECT_TRUE(Enabled(dialog, kCsValueDelete));
  ClickControl(dialog, kCsValueDelete);
  EXPECT_EQ(store_.Count(), 0);
  EXPECT_TRUE(Enabled(dialog, kCsValueDifferential));
  EXPECT_FALSE(Enabled(dialog, kCsValueDelete));
  dialog.close();
}

TEST_F(UserCrossSectionTest, AcceptingAnEmptyDifferentialRemovesTheEntry) {
  gTargetBlock->Material() = Compound(6);
  DifCcross flat = FlatDifferential();
  // The entry must exist before the dialog opens, as the test starts from a stored differential.
  ASSERT_GT(store_.SetDifferential(selected_, kTwoBodyReaction, &flat), 0);
  TCSDlg dialog(nullptr, selected_);
  dialog.Create();
  Choose(dialog, kCsValueMechanismList, kTwoBodyReaction);
  EXPECT_EQ(LabelText(dialog, kCsValueDifferentialFile), "flat.txt");
  // An entry that comes from a differential table locks the number input, the mirror of an
  // integral-only entry, which locks the differential button.
  EXPECT_FALSE(Enabled(dialog, kCsValueInput));
  EXPECT_TRUE(Enabled(dialog, kCsValueDifferential));
  // The handler is set up before the click because the click runs a modal dialog and returns only
  // after that dialog has closed.
  WhenModalShows<T_DifCSFileDlg>([](T_DifCSFileDlg& differential) {
    EXPECT_GT(differential.Differential().GetTotal(), 0);
    ClickControl(differential, kDifClear);
    ClickControl(differential, kIdOk);
  });
  ClickControl(dialog, kCsValueDifferential);
  // OK on a cleared table deletes the entry instead of storing one with a zero total.
  EXPECT_EQ(store_.Count(), 0);
  EXPECT_EQ(LabelText(dialog, kCsValueDifferentialFile), " -- ");
  dialog.close();
}

// --- Cross-section file dialog ------------------------------------------------------

TEST_F(UserCrossSectionTest, FileDialogWithAnEmptyStore) {
  TCSfileDlg dialog(nullptr);
  dialog.Create();
  // Saving, removing and plotting have nothing to work on, and loading and viewing have no chosen
  // file, so all of these start disabled.
  for (int id : {kCsFileSaveAs, kCsFileRemoveAll, kCsFilePlot, kCsFileLoad, kCsFileView, kCsFileCopyModel})
    EXPECT_FALSE(Enabled(dialog, id)) << id;
  EXPECT_EQ(LabelText(dialog, kCsFileMainCount), "0");
  EXPECT_EQ(LabelText(dialog, kCsFileTotalCount), "0");
  EXPECT_EQ(LabelText(dialog, kCsFileName), "--no file --");
  testing_support::SaveRenderings(dialog, "cross_section_file");
  ClickControl(dialog, kIdOk);
  // OK without any change must not make the main window drop its results.
  EXPECT_TRUE(mainWindow_.commands.empty());
}

TEST_F(UserCrossSectionTest, FileDialogChiSquareToggledTwiceStillClearsTheCalculations) {
  TCSfileDlg dialog(nullptr);
  dialog.Create();
  Press(dialog, kCsFileChi2);
  Press(dialog, kCsFileChi2);
  ClickControl(dialog, kIdOk);
  // Two presses bring the option back to its first value, yet both clear commands are expected:
  // touching it counts, not the final state.
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmClearCalculations, kCmClearModelCaches}));
}

TEST_F(UserCrossSectionTest, FileDialogCancelPutsBackTheOptionsButKeepsTheMemory) {
  store_.replaceExisting = 1;
  store_.storeInExperiment = 1;
  store_.showInPlots = 0;
  TCSfileDlg dialog(nullptr);
  dialog.Create();
  Press(dialog, kCsFileAppend);
  Press(dialog, kCsFileAttached);
  Press(dialog, kCsFileShowInPlots);
  // The check boxes act on the store at once, before OK, so Cancel has to put the old values back
  // actively.
  EXPECT_EQ(store_.replaceExisting, 0);
  EXPECT_EQ(store_.storeInExperiment, 0);
  EXPECT_EQ(store_.showInPlots, 1);
  // Each line gives Z, N, the value, and optionally an error and a mechanism after R. The R0 line
  // and the one without R count for the main mechanism, the R3 line only in the total, hence 2 of
  // 3.
  folder_.Write("run.cs", "!measured\n50 70 12.5 0.5 R0\n50 71 3.5\n50 72 1.5 R3\n");
  user_.Dialogs().QueueFileName(folder_ / "run.cs");
  ClickControl(dialog, kCsFileBrowse);
  EXPECT_EQ(LabelText(dialog, kCsFileName), "run.cs");
  EXPECT_EQ(store_.Count(), 0);  // chosen, not loaded
  ClickControl(dialog, kCsFileLoad);
  ClickControl(dialog, kCsFileLoad);  // each entry once
  EXPECT_EQ(LabelText(dialog, kCsFileMainCount), "2");
  EXPECT_EQ(LabelText(dialog, kCsFileTotalCount), "3");
  EXPECT_TRUE(Enabled(dialog, kCsFilePlot));
  // Save As asks for the header comment; its Quit saves nothing.
  for (const int answer : {kIdCancel, kIdOk}) {
    user_.Dialogs().QueueFileName(folder_ / "saved.cs");
    // Save As opens the comment dialog modally, so its handler is registered anew in each pass,
    // ahead of the click.
    testing_support::WhenModalShows<TCommentsDlg>([answer](TCommentsDlg& comments) {
      comments.SetText(581, "re-measured");
      comments.Command(answer);
    });
    ClickControl(dialog, kCsFileSaveAs);
    const std::optional<std::string> saved = ReadFileText(folder_ / "saved.cs", 1 << 16);
    EXPECT_EQ(saved.has_value(), answer == kIdOk);
    if (saved) {
      EXPECT_NE(saved->find("re-measured"), std::string::npos) << *saved;
    }
  }
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(store_.replaceExisting, 1);
  EXPECT_EQ(store_.storeInExperiment, 1);
  EXPECT_EQ(store_.showInPlots, 0);
  // Cancel covers the options only. The three loaded entries stay in memory, which is why the
  // clear commands are still expected below.
  EXPECT_EQ(store_.Count(), 3);
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmClearCalculations, kCmClearModelCaches}));
}

// --- Chart plot of a cross-section file ---------------------------------------------

TEST_F(UserCrossSectionTest, EvaporationCodeFilesNameTheCompoundNucleus) {
  struct Case {
    const char* mode;
    const char* energyNote;
  };
  // The mode decides whether the spin is shown: mode 2 adds the 40.5 hbar to the energy note, mode
  // 1 leaves it out although the header has the same number.
  for (const Case& c : {Case{"2", "Excitation energy 80.0 MeV;   Max.compound nucleus spin 40.5 hbar"},
                        Case{"1", "Excitation energy 80.0 MeV"}}) {
    SCOPED_TRACE(c.mode);
    // The header gives Z 50 and N 70, so A is 120 and the notes name 120Sn, followed by the
    // excitation energy 80.0, the formation cross section 123.0, the mode and the spin 40.5.
    const std::string path = folder_.Write(
        "pace.cs4", std::string("!PACE4 50 70 80.0 123.0 ") + c.mode + " 40.5\n48 66 10.5 R0\n47 66 2.5 R0\n");
    std::unique_ptr<TGraph> graph(PlotCrossSectionFile(nullptr, path, kPlotCrossSections, false));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->Title(), "Cross-sections (PACE4)");
    EXPECT_EQ(graph->Plot(0).Count(), 2);
    // The x axis is N and the y axis Z, so the markers stand at the compound nucleus, 70 and 50.
    EXPECT_EQ(graph->Plot(0).XMarker().high, 70);
    EXPECT_EQ(graph->Plot(0).YMarker().high, 50);
    EXPECT_EQ(std::string(graph->GetNote(0)), "EVAPORATION  -  Compound nucleus $120$Sn;   Mode " + std::string(c.mode));
    EXPECT_EQ(std::string(graph->GetNote(1)), c.energyNote);
    EXPECT_EQ(std::string(graph->GetNote(2)), "Compound nucleus formation cross section: 1.23e+02 mb");
    if (std::string(c.mode) == "2") {
      graph->resize(800, 600);
      testing_support::SaveRenderings(*graph, "cross_section_chart");
    }
  }
}

TEST_F(UserCrossSectionTest, PlotOfAFileWithoutEntriesOfTheMainMechanismOrWithoutFile) {
  const std::string path = folder_.Write("other.cs", "!other\n48 66 10.5 R3\n");
  // A readable file whose entries all belong to another mechanism gives no graph and no message;
  // only the missing file below is reported to the user.
  EXPECT_EQ(PlotCrossSectionFile(nullptr, path, kPlotCrossSections, false), nullptr);
  EXPECT_TRUE(user_.Channel().Messages().empty());
  EXPECT_EQ(PlotCrossSectionFile(nullptr, folder_ / "missing.cs", kPlotCrossSections, false), nullptr);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "\"ZEFA++\" -  Attention!");
  // The memory, with the projectile marked and its comment as notes.
  store_.SetFileName("mem.cs", "!first line\n!second line");
  store_.SetCrossSection(Celement(5, 6, 5, true), 2.5, 0, kProjectileFragmentation);
  // An empty path plots the store in memory instead of a file. The comment lines given with its
  // file name become notes 1 and 2, without their exclamation marks.
  std::unique_ptr<TGraph> graph(PlotCrossSectionFile(nullptr, {}, kPlotCrossSections, true));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Cross-sections");
  EXPECT_EQ(graph->Plot(0).XMarker().high, 6);
  EXPECT_EQ(std::string(graph->GetNote(1)), "first line");
  EXPECT_EQ(std::string(graph->GetNote(2)), "second line");
  EXPECT_TRUE(graph->Plot(0).BackgroundCells().empty());
}

// --- Differential cross-section dialog ----------------------------------------------

class DifferentialDialogTest : public UserCrossSectionTest {
 protected:
  // 12C + 12C elastic at 10 MeV/u.
  ReactionCinematiqueDistribution kinematics_{10, Celement(6, 6), 0, Celement(6, 6), 0, Celement(6, 6), 0,
                                              Celement(6, 6), 0, false};
};

TEST_F(DifferentialDialogTest, LoadsATableAndPlotsItInBothSystems) {
  // The caller's table starts empty, so the total checked at the end can only come from the file
  // loaded in the dialog.
  DifCcross caller;
  T_DifCSFileDlg dialog(nullptr, &caller, kinematics_, kDifferentialInReaction);
  dialog.Create();
  EXPECT_EQ(LabelText(dialog, kDifFileName), "--- absent ---");
  EXPECT_FALSE(Enabled(dialog, kDifPlots));
  // The kinematics plots need only the reaction, so they are available before a table is loaded.
  EXPECT_TRUE(Enabled(dialog, kDifKinematicsPlots));
  folder_.Write("part.txt", "; between 10 and 170 degrees\n10 2\n90 1 ; middle\n170 2\n-5 3\n");
  user_.Dialogs().QueueFileName(folder_ / "part.txt");
  ClickControl(dialog, kDifLoad);
  EXPECT_EQ(LabelText(dialog, kDifFileName), "part.txt");
  // The row with the negative angle -5 is left out, so 3 of the 4 numeric rows count. The comment
  // behind the 90 degree row does not add to the comment rows, which stay at 1.
  EXPECT_EQ(LabelText(dialog, kDifDataRows), "3");
  EXPECT_EQ(LabelText(dialog, kDifCommentRows), "1");
  EXPECT_GT(dialog.Differential().GetTotal(), 0);
  // The label must match the total in the same four-digit format, not the full number.
  EXPECT_EQ(LabelText(dialog, kDifIntegral), TidyNumber("%.4g", dialog.Differential().GetTotal()));
  testing_support::SaveRenderings(dialog, "differential_cross_section");
  std::unique_ptr<TGraph> graph(dialog.PlotDifferential());
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->PlotCount(), 4);
  EXPECT_EQ(graph->Plot(0).Count(), 2);
  EXPECT_EQ(graph->Plot(2).Count(), 4);  // a cone below 179.8 degrees: both branches
  EXPECT_EQ(graph->Title(), "Differential Cross Section :  12C");
  graph->showNormal();
  graph->resize(900, 700);
  testing_support::SaveRenderings(*graph, "differential_plots");
  // An edited excitation goes into the returned table on OK.
  TypeInto(dialog, kDifFragmentExcitation, "4.44");
  ClickControl(dialog, kIdOk);
  EXPECT_DOUBLE_EQ(caller.GetExLow(), 4.44);
  EXPECT_GT(caller.GetTotal(), 0);
}

TEST_F(DifferentialDialogTest, UtilityModeIsAViewerAndCancelTouchesNothing) {
  DifCcross caller = FlatDifferential();
  const double total = caller.GetTotal();
  T_DifCSFileDlg dialog(nullptr, &caller, kinematics_, kDifferentialUtility);
  dialog.Create();
  EXPECT_FALSE(Shown(dialog, kIdOk));
  EXPECT_EQ(dialog.Text(kIdCancel), "Quit");
  EXPECT_EQ(LabelText(dialog, kDifFileName), "flat.txt");
  // Clear empties the table the dialog works on, not the caller's; the unchanged total after Quit
  // proves that.
  ClickControl(dialog, kDifClear);
  EXPECT_EQ(LabelText(dialog, kDifFileName), "--- absent ---");
  // Without a table there is nothing to draw, and the result is null rather than an empty graph.
  EXPECT_EQ(dialog.PlotDifferential(), nullptr);
  ClickControl(dialog, kIdCancel);
  EXPECT_DOUBLE_EQ(caller.GetTotal(), total);
}

}  // namespace
}  // namespace zefa::ui
