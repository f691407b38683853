/*
 * Drives the two-solenoid dialog as a user would, by typing, clicking and choosing from lists, and
 * checks the shown texts, the enabled controls and the model behind them. The fixture points the
 * program-wide folders and file name at a temporary folder, and a scripted user collects messages
 * and answers file choosers. A test usually sets a coarse grid, makes its changes, calculates and
 * then looks at the results or at the plot windows opened as children of the dialog. Answers to
 * choosers and handlers for modal windows have to be prepared before the click or call that needs
 * them.
 */
#include "tools/dialogs/twinsol_dialog.h"

#include <gtest/gtest.h>

#include <tuple>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <filesystem>

#include "beamline/solenoid_block.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "settings/program_paths.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "tools/dialogs/twinsol_plots.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing_support::FindById;
using testing_support::TypeInto;

// Check boxes and radio buttons stretched by a layout take clicks on the indicator only.
void ClickTwinsolControl(QWidget& root, int id) {
  QWidget* widget = FindById(root, id);
  ASSERT_NE(widget, nullptr) << id;
  // The point lies 6 pixels from the left edge at half height, where the indicator is drawn; the
  // centre of a stretched control would miss it.
  QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, QPoint(6, widget->height() / 2));
}

// The lookup is used without a check, so the id must exist in the dialog.
bool Enabled(QWidget& root, int id) { return FindById(root, id)->isEnabled(); }

// Setting the index from code does not send activated, which Qt keeps for a user's choice, so it
// is emitted by hand to let the dialog react.
void Choose(QWidget& root, int id, int index) {
  auto* list = testing_support::FindControl<QComboBox>(root, id);
  list->setCurrentIndex(index);
  emit list->activated(index);
}

// The plot windows opened on the dialog, last first.
std::vector<TGraph*> Graphs(QWidget& dialog) {
  std::vector<TGraph*> graphs;
  // Inserting at the front reverses the order in which the children were added: after a plot and
  // then a scan, the scan is element 0.
  for (TGraph* graph : dialog.findChildren<TGraph*>()) graphs.insert(graphs.begin(), graph);
  return graphs;
}

// The three globals are copied in the initialiser list, before the constructor body overwrites
// them, and the destructor writes them back, so a test may change them freely.
class TwinsolDialogTest : public ::testing::Test {
 protected:
  TwinsolDialogTest() : saved_{gWorkDir, gFilesFolder, gTwinsolFile} {
    gWorkDir = folder_.Path();
    gFilesFolder = folder_.Path();
    // No such file exists in the fresh folder, so the dialog falls back to the default model.
    gTwinsolFile = "missing.twnsl";
  }
  ~TwinsolDialogTest() override {
    gWorkDir = saved_[0];
    gFilesFolder = saved_[1];
    gTwinsolFile = saved_[2];
  }
  // A quick grid: 2 m in steps of 2 cm.
  void UseCoarseGrid(TTwinsolDlg& dialog) {
    // The run has 2 / (20 * 0.02) = 5 intervals, far below the bound of 100000.
    TypeInto(dialog, kTwStepEdit, "0.02");
    TypeInto(dialog, kTwDistanceEdit, "2");
  }

  testing::TempFolder folder_;
  std::array<std::string, 3> saved_;
  testing_support::ScriptedUser user_;
};

// The registered command returns kIdOk without waiting for the window to close. The dialog has no
// parent here, so it is looked for among the top-level windows.
TEST_F(TwinsolDialogTest, TheCommandOpensItModeless) {
  RegisterTwinsolDialog();
  Creglage nucleus{18, 22};
  EXPECT_EQ(RunRegisteredDialog(kTwinsolDialog, nullptr, nucleus), kIdOk);
  TTwinsolDlg* opened = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* utility = qobject_cast<TTwinsolDlg*>(widget); utility && utility->isVisible()) opened = utility;
  ASSERT_NE(opened, nullptr);
  EXPECT_FALSE(opened->isModal());
  EXPECT_EQ(opened->windowTitle(), "Two-solenoid separator");
  opened->close();
  // A null registration replaces the test's one, so that it does not outlast the test in the
  // shared registry.
  RegisterDialog(kTwinsolDialog, nullptr);
}

// Goes round the cycle of results: not calculated, calculated by Enter, then made stale by one
// change after another, with the Calculate and Plot buttons swapping their state at each turn.
TEST_F(TwinsolDialogTest, ChangesMakeTheResultsStaleAndEnterComputes) {
  TTwinsolDlg dialog(nullptr);
  dialog.show();
  UseCoarseGrid(dialog);
  EXPECT_EQ(dialog.Text(kTwProjectileText), "40Ar18+   (10.00 MeV/u)");
  // Offset 4 is the combined size hypot(X, Y); two sigmas of 1 give 1.41.
  EXPECT_EQ(dialog.Text(kTwFirstSigmaText + 4), "1.41");
  EXPECT_EQ(dialog.Text(kTwMomentumText), "0.3041");
  EXPECT_EQ(dialog.Text(kTwTrackPlaceText), "2 m");  // the stored place 100 is the distance to plot rays
  EXPECT_TRUE(Enabled(dialog, kTwCalculateButton));
  EXPECT_FALSE(Enabled(dialog, kTwPlotButton));
  // A single space is the dialog's blank for a result that is not available.
  EXPECT_EQ(dialog.Text(kTwFirstTrackedSigma), " ");

  // Return must start the calculation and leave the dialog open, not act as a closing default
  // button.
  QTest::keyClick(&dialog, Qt::Key_Return);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_TRUE(dialog.Calculated());
  EXPECT_FALSE(Enabled(dialog, kTwCalculateButton));
  EXPECT_TRUE(Enabled(dialog, kTwPlotButton));
  EXPECT_TRUE(Enabled(dialog, kTwMatrixAtPlaceButton));
  // Result ids are 10 * family + coordinate, so offset 20 is the first coordinate of family 2.
  EXPECT_NE(dialog.Text(kTwFirstTrackedSigma + 20), " ");
  EXPECT_NE(dialog.Text(kTwTrackEnergyText), " ");

  struct Change {
    const char* what;
    std::function<void()> act;
  };
  // The order matters. The polarity buttons are enabled by the second coil, and the absorber
  // distance by the absorber check box. The refused step comes last, because its text stays in the
  // field and would stop the next calculation.
  const std::vector<Change> changes = {
      {"ray", [&] { TypeInto(dialog, kTwFirstRayEdit, "3"); }},
      {"second coil", [&] { ClickTwinsolControl(dialog, kTwSecondSolenoidCheck); }},
      {"polarity", [&] { ClickTwinsolControl(dialog, kTwAntiparallelRadio); }},
      {"soft edges", [&] { ClickTwinsolControl(dialog, kTwSoftEdgeCheck); }},
      {"absorber", [&] { ClickTwinsolControl(dialog, kTwAbsorberCheck); }},
      {"absorber distance", [&] { TypeInto(dialog, kTwAbsorberDistanceEdit, "1.5"); }},
      {"step", [&] { TypeInto(dialog, kTwStepEdit, "0"); }},
  };
  for (const Change& change : changes) {
    // The first change finds the results of the Enter key; the later ones find them stale and need
    // a new run.
    if (!dialog.Calculated()) ClickTwinsolControl(dialog, kTwCalculateButton);
    ASSERT_TRUE(dialog.Calculated()) << change.what;
    change.act();
    EXPECT_FALSE(dialog.Calculated()) << change.what;
    EXPECT_FALSE(Enabled(dialog, kTwPlotButton)) << change.what;
    EXPECT_TRUE(Enabled(dialog, kTwCalculateButton)) << change.what;
  }
  // The results still became stale, although the model did not change.
  EXPECT_DOUBLE_EQ(dialog.Model().step, 0.02);  // 0 is below the step's range: refused, the step kept
  EXPECT_DOUBLE_EQ(dialog.Model().rayStart[kX], 3);
  EXPECT_EQ(dialog.Model().coils[1].polarity, -1);
  EXPECT_TRUE(dialog.Model().absorberOn);
  EXPECT_DOUBLE_EQ(dialog.Model().absorberPosition, 1.5);
}

// Steps and distances outside their ranges are refused with the field named; a
// run of more intervals than the bound is refused, with the bound, before it starts.
TEST_F(TwinsolDialogTest, StepDistanceAndRunSizeAreBounded) {
  TTwinsolDlg dialog(nullptr);
  dialog.show();
  UseCoarseGrid(dialog);
  for (const auto& [id, typed, name] : {std::tuple{kTwStepEdit, "0.000001", "Step"}, {kTwDistanceEdit, "-3", "Distance"},
                                        {kTwDistanceEdit, "1e9", "Distance"}}) {
    TypeInto(dialog, id, typed);
    testing_support::ClickControl(dialog, kTwCalculateButton);
    EXPECT_FALSE(dialog.Calculated()) << typed;
    // The message starts with the name the field was registered under, which is how a user knows
    // what to correct.
    const std::string told = user_.Channel().Messages().back().text;
    EXPECT_EQ(told.rfind(name, 0), 0u) << told;
    // A valid text is put back, since a leftover bad step would be reported in place of the
    // distance tried next.
    TypeInto(dialog, id, id == kTwStepEdit ? "0.02" : "2");
  }
  EXPECT_DOUBLE_EQ(dialog.Model().step, 0.02);
  EXPECT_DOUBLE_EQ(dialog.Model().maxDistance, 2);
  // Both values are within their own ranges, but together they make 100 / (20 * 0.00001) = 500000
  // intervals, so it is the check of the whole run that refuses them.
  TypeInto(dialog, kTwStepEdit, "0.00001");
  TypeInto(dialog, kTwDistanceEdit, "100");
  testing_support::ClickControl(dialog, kTwCalculateButton);
  EXPECT_FALSE(dialog.Calculated());
  const std::string told = user_.Channel().Messages().back().text;
  EXPECT_NE(told.find("intervals (distance / (20 step))"), std::string::npos) << told;
  EXPECT_NE(told.find("at most 100000"), std::string::npos) << told;
}

// The place lists grow with the coils in use, and a chosen place can lie beyond the calculated
// distance.
TEST_F(TwinsolDialogTest, PlacesFollowTheUsedCoilsAndTheDistance) {
  TTwinsolDlg dialog(nullptr);
  dialog.show();
  UseCoarseGrid(dialog);
  ClickTwinsolControl(dialog, kTwDefocusingCheck);
  auto* places = testing_support::FindControl<QComboBox>(dialog, kTwTrackPlaceList);
  // Two coils in use give 7 places each, and the distance to plot rays is added at the end: 2 * 7
  // + 1 = 15. With one coil the list had 8 entries, so the stored selection had been cut to index
  // 7.
  ASSERT_EQ(places->count(), 15);
  EXPECT_EQ(places->itemText(7).toStdString(), "3-nd solenoid: x0 ");
  EXPECT_EQ(places->itemText(14).toStdString(), "Distance to plot rays");
  EXPECT_EQ(places->currentIndex(), 7);  // the stored selection was cut to the list of one coil
  EXPECT_EQ(testing_support::FindControl<QComboBox>(dialog, kTwParameterList)->count(), 13);
  Choose(dialog, kTwTrackPlaceList, 13);  // 3-nd solenoid: xF
  // This agrees with two default blocks of 0.5944 m end to end, 1.1888 m.
  EXPECT_EQ(dialog.Text(kTwTrackPlaceText), "1.189 m");
  ClickTwinsolControl(dialog, kTwCalculateButton);
  EXPECT_TRUE(Enabled(dialog, kTwMatrixAtPlaceButton));
  // Beyond the distance to plot rays: blanks and no matrix.
  TypeInto(dialog, kTwDistanceEdit, "1");
  ClickTwinsolControl(dialog, kTwCalculateButton);
  EXPECT_TRUE(dialog.Calculated());
  // The chosen place at 1.189 m is now past the end at 1 m, so its fields are blank although the
  // calculation itself succeeded.
  EXPECT_EQ(dialog.Text(kTwFirstTrackedSigma + 25), " ");
  EXPECT_EQ(dialog.Text(kTwTrackTimeText), " ");
  EXPECT_FALSE(Enabled(dialog, kTwMatrixAtPlaceButton));
}

TEST_F(TwinsolDialogTest, LoadShowsTheLoadedModelAndAFailedLoadKeepsTheName) {
  // The values differ from the defaults, so that a control left unrefreshed by Load would show up
  // in the checks below.
  G_twinsol model = NewTwinsolModel();
  model.coils[1].enabled = true;
  model.coils[1].polarity = -1;
  model.absorberOn = true;
  model.absorberPosition = 0.75;
  model.chargeDifference = 3;
  model.maxDistance = 3;
  TwinsolPlotOptions options;
  options.beamSigma = true;
  options.coordinate = 4;
  ASSERT_EQ(WriteTwinsolFile(model, folder_ / "pair.twnsl", options), 1);

  TTwinsolDlg dialog(nullptr);
  dialog.show();
  // The queued name is the answer the file chooser will give, so it has to be there before the
  // click.
  user_.Dialogs().QueueFileName(folder_ / "pair.twnsl");
  ClickTwinsolControl(dialog, kTwLoadButton);
  // The full path was chosen, but the name is kept relative to the files folder.
  EXPECT_EQ(gTwinsolFile, "pair.twnsl");
  EXPECT_EQ(dialog.Text(kTwFileNameText), "pair");
  EXPECT_TRUE(dialog.IsChecked(kTwSecondSolenoidCheck));
  EXPECT_TRUE(dialog.IsChecked(kTwAntiparallelRadio));
  EXPECT_TRUE(dialog.IsChecked(kTwAbsorberCheck));
  EXPECT_TRUE(dialog.IsChecked(kTwFirstShowCheck));
  EXPECT_TRUE(Enabled(dialog, kTwAbsorberDistanceEdit));
  EXPECT_EQ(dialog.Text(kTwAbsorberDistanceEdit), "0.750");
  EXPECT_EQ(dialog.Text(kTwChargeChangeEdit), "3");
  EXPECT_EQ(dialog.Text(kTwDistanceEdit), "3.000");
  EXPECT_EQ(dialog.SelectedIndex(kTwCoordinateList), 4);
  EXPECT_EQ(testing_support::FindControl<QComboBox>(dialog, kTwTrackPlaceList)->count(), 15);
  EXPECT_TRUE(Enabled(dialog, kTwFirstSettingsButton + 1));
  EXPECT_DOUBLE_EQ(dialog.Model().absorberPosition, 0.75);

  const std::string broken = folder_.Write("broken.twnsl", "");  // too large to be read
  // 65 << 20 is 65 MiB, reached by resizing the empty file rather than by writing the bytes.
  std::filesystem::resize_file(broken, std::size_t{65} << 20);
  user_.Dialogs().QueueFileName(broken);
  ClickTwinsolControl(dialog, kTwLoadButton);
  ASSERT_FALSE(user_.Channel().Messages().empty());
  EXPECT_EQ(user_.Channel().Messages().back().text, "error: open file");
  EXPECT_EQ(gTwinsolFile, "pair.twnsl");
  // The dialog passes its own model to the reader, so this also checks that a refused file leaves
  // that model as it was.
  EXPECT_TRUE(dialog.Model().absorberOn);
}

// Offset 3 is the fourth ray edit. Saving uses the current file name, which did not exist before,
// and reading the file back proves that the typed value got there without a calculation.
TEST_F(TwinsolDialogTest, SaveAndExitWritesTheProgramWideFile) {
  TTwinsolDlg dialog(nullptr);
  dialog.show();
  TypeInto(dialog, kTwFirstRayEdit + 3, "-12");
  ClickTwinsolControl(dialog, kTwSaveAndExitButton);
  EXPECT_FALSE(dialog.isVisible());
  G_twinsol read;
  TwinsolPlotOptions options;
  ASSERT_TRUE(ReadTwinsolFile(read, folder_ / "missing.twnsl", options));
  EXPECT_DOUBLE_EQ(read.rayStart[kB], -12);
}

TEST_F(TwinsolDialogTest, SixPlotsOfTheShownFamilies) {
  TTwinsolDlg dialog(nullptr);
  dialog.show();
  UseCoarseGrid(dialog);
  // All four families are switched off, which leaves Plot nothing to draw and makes it turn on the
  // ray trace by itself.
  for (int i = 0; i < 4; ++i)
    if (dialog.IsChecked(kTwFirstShowCheck + i)) ClickTwinsolControl(dialog, kTwFirstShowCheck + i);
  // Index 5 is the combined angle, hence the title and the axis in mrad below.
  Choose(dialog, kTwCoordinateList, 5);
  ClickTwinsolControl(dialog, kTwCalculateButton);
  ClickTwinsolControl(dialog, kTwPlotButton);
  EXPECT_TRUE(dialog.IsChecked(kTwFirstShowCheck + 2));  // nothing shown: the ray trace
  const std::vector<TGraph*> graphs = Graphs(dialog);
  // The six plots share one window.
  ASSERT_EQ(graphs.size(), 1u);
  TGraph& graph = *graphs[0];
  ASSERT_EQ(graph.PlotCount(), 6);
  EXPECT_EQ(graph.Plot(0).Title(), "select: a");
  EXPECT_EQ(graph.Plot(0).YTitle(), "angle (mrad)");
  EXPECT_EQ(graph.Plot(0).Count(), 1);
  EXPECT_EQ(graph.Plot(1).Count(), 4);
  EXPECT_EQ(graph.Plot(4).Title(), "XY-plane");
  const auto& markers = graph.Plot(2).BlockPositions();
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_EQ(markers[0].label, "SOL1");
  // The marker is drawn 1 mm inside both ends of the 0.5944 m block: from 0.001 to 0.5944 - 0.001
  // = 0.5934.
  EXPECT_NEAR(markers[0].x1, 0.001, 1e-12);
  EXPECT_NEAR(markers[0].x2, 0.5934, 1e-12);
  EXPECT_NEAR(markers[0].y2, 200, 1e-9);
  // The XY plane has no axis along the beam, so there is nowhere to mark a coil.
  EXPECT_TRUE(graph.Plot(4).BlockPositions().empty());
  EXPECT_EQ(std::string(graph.GetNote(1)), "1st SOL: L1=0.3m L2=0.3m Coil=0.6m B0=2.000T Efield=No");
  graph.close();
}

// A scan changes a model parameter and reuses the dialog's curves while it runs. The test checks
// that afterwards both the parameter and the shown results are those of the calculation made
// before.
TEST_F(TwinsolDialogTest, ScansRefuseAnEmptyRangeAndLeaveTheResultsOfACalculation) {
  TTwinsolDlg dialog(nullptr);
  dialog.show();
  UseCoarseGrid(dialog);
  Choose(dialog, kTwParameterList, 4);  // 1-st part of the default coil
  ClickTwinsolControl(dialog, kTwScanButton);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "1-st solenoid: 1-st part");
  EXPECT_TRUE(Graphs(dialog).empty());

  ClickTwinsolControl(dialog, kTwCalculateButton);
  Choose(dialog, kTwTrackPlaceList, 3);  // xC
  // The text is taken before the scan, to be compared with the same field after it.
  const std::string shown = dialog.Text(kTwFirstTrackedSigma + 20);
  Choose(dialog, kTwParameterList, 0);  // B(0)
  // List indices start at 0 and the labels at 1, so index 20 is entry 21.
  Choose(dialog, kTwQuantityList, 20);  // "21. matrix: X/Y"
  ClickTwinsolControl(dialog, kTwScanButton);
  const std::vector<TGraph*> graphs = Graphs(dialog);
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_EQ(graphs[0]->PlotCount(), 4);
  EXPECT_EQ(graphs[0]->Plot(1).Title(), "X/T [mm/mrad]");
  EXPECT_EQ(dialog.Text(kTwFirstTrackedSigma + 20), shown);
  // The scanned field is back at its starting value of 2.
  EXPECT_DOUBLE_EQ(dialog.Model().coils[0].peakField, 2);
  graphs[0]->close();
}

// A solenoid block of the beamline is turned into a model, written to a file and opened in the
// modal dialog. The second half repeats the call with a folder that does not exist.
TEST_F(TwinsolDialogTest, HandOverOfASolenoidBlock) {
  BLOCK_Sol block("SOL", nullptr);
  block.coilLength = 0.4;
  // The two halves add up to 0.25 + 0.35 = 0.6 m, which the dialog must show both as the block
  // length and as the distance to plot rays.
  block.firstHalf = 0.25;
  block.secondHalf = 0.35;
  block.UpdateGeometry();
  block.EntranceCentre() = BEAM({0.5, -1, 0.25, 2, 0, 0});
  const Celement fragment(50, 82, 50, true);
  // Without this flag the test would pass even if the dialog never opened and the checks inside
  // the handler never ran.
  bool shown = false;
  testing_support::WhenModalShows<TTwinsolDlg>([&](TTwinsolDlg& utility) {
    shown = true;
    EXPECT_EQ(utility.Text(kTwProjectileText), "132Sn50+   (120.50 MeV/u)");
    EXPECT_EQ(utility.Text(kTwFirstRayEdit + 1), "-1");
    EXPECT_EQ(utility.Text(kTwFirstBlockLengthText), "0.6");
    EXPECT_EQ(utility.Text(kTwDistanceEdit), "0.600");
    EXPECT_FALSE(utility.IsChecked(kTwSecondSolenoidCheck));
    // The call under test waits for the modal dialog, so the handler must close it.
    utility.close();
  });
  RunTwinsolForSolenoidBlock(nullptr, block, fragment, 120.5);
  EXPECT_TRUE(shown);
  EXPECT_EQ(gTwinsolFile.find(' '), std::string::npos);
  EXPECT_TRUE(gTwinsolFile.starts_with("SolBlock_"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / gTwinsolFile));

  // Writing fails here, so the call has to return before it opens a dialog or replaces the current
  // file name.
  gFilesFolder = folder_ / "no such folder";
  gTwinsolFile = "kept.twnsl";
  EXPECT_EQ(RunTwinsolForSolenoidBlock(nullptr, block, fragment, 120.5), kIdCancel);
  EXPECT_EQ(gTwinsolFile, "kept.twnsl");
  EXPECT_EQ(user_.Channel().Messages().back().text, "error: open file");
}

// Renderings for a look: build/test/renderings/twinsol_*.png.
TEST_F(TwinsolDialogTest, Renders) {
  TTwinsolDlg dialog(nullptr);
  dialog.show();
  UseCoarseGrid(dialog);
  ClickTwinsolControl(dialog, kTwSecondSolenoidCheck);
  ClickTwinsolControl(dialog, kTwAbsorberCheck);
  ClickTwinsolControl(dialog, kTwFirstShowCheck);
  ClickTwinsolControl(dialog, kTwCalculateButton);
  testing_support::SaveRenderings(dialog, "twinsol");
  ClickTwinsolControl(dialog, kTwPlotButton);
  Choose(dialog, kTwParameterList, 6);
  ClickTwinsolControl(dialog, kTwScanButton);
  const std::vector<TGraph*> graphs = Graphs(dialog);
  // The newest window comes first: the scan at 0, the plots at 1.
  ASSERT_EQ(graphs.size(), 2u);
  for (TGraph* graph : graphs) {
    graph->showNormal();
    graph->resize(960, 640);
  }
  testing_support::SaveRenderings(*graphs[0], "twinsol_scan");
  testing_support::SaveRenderings(*graphs[1], "twinsol_plots");
  o_solenoid coil;
  // The electrode is switched on so that the scheme has it to draw as well.
  coil.electrode.on = true;
  TGraph* scheme = PlotSolenoidScheme(nullptr, coil);
  scheme->resize(720, 480);
  testing_support::SaveRenderings(*scheme, "twinsol_solenoid_scheme");
  EXPECT_EQ(scheme->Plot(0).Count(), 3);
  scheme->close();
}

}  // namespace
}  // namespace zefa::ui
