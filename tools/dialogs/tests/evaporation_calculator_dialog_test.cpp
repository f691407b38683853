// The evaporation calculator, its plots and the decay-channel analysis on the
// offscreen platform: 80Zr from 40Ca + 40Ca, the final nucleus 79Y.

#include "tools/dialogs/evaporation_calculator_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRadioButton>
#include <filesystem>
#include <fstream>

#include "deexcitation/tests/evaporation_fixture.h"
#include "editors/fission/csev_file_dialog.h"
#include "foundation/text_format.h"
#include "plot/window/graph_window.h"
#include "reactions/fusion_compound.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "tools/dialogs/decay_channel_analysis_dialog.h"
#include "views/dialog_registry.h"
#include "views/list_win.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::FindControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// The dialog reads its reaction from process globals, and this fixture points several of them at
// its own members. The compound comes from the beam and target set up here, so a test that needs
// other settings must change them before it builds its dialog.
class EvaporationCalculatorDialogTest : public testing::EvaporationTest {
 protected:
  // The base SetUp and UseBeam must run first: the compound is built from *gProjectile and the
  // target block's material, and both are dereferenced without a check.
  void SetUp() override {
    EvaporationTest::SetUp();
    UseBeam(20, 20, 3.5, 20, 1.0);
    compound_ = std::make_unique<C_fusion_compound>(*gProjectile, gTargetBlock->Material());
    gFusionCompound = compound_.get();
    gSettingNucleus = &setting_;
    gSelectedNucleus = &selected_;
    // With mechanism 1 the dialog opens in the excited-nucleus mode on the compound. The second
    // test sets 0 instead and gets the beam-fragment mode.
    gOptions->MainMechanism = 1;
    gEvaporationSettings.NPevaporation = 16;
    // The file-mode test overwrites this path, so the old value is kept for TearDown.
    savedCsev_ = gPaths[kCsevFilePath];
    gCsevAutoRename = false;
    // Cleared so that a channel picked in one test cannot change the mode text with which the
    // analysis dialog opens in another.
    gDecayChannelSelection = {};
  }
  void TearDown() override {
    // Plot windows are top-level and can outlive the dialog that opened them. They are closed, and
    // the resulting events handled, while the globals still point at live objects.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(widget) != nullptr) widget->close();
    QApplication::processEvents();
    gPaths[kCsevFilePath] = savedCsev_;
    gCsevAutoRename = false;
    // These three point at members that die with the fixture right after TearDown, so they are
    // nulled here to leave no dangling pointer for the next test.
    gFusionCompound = nullptr;
    gSettingNucleus = nullptr;
    gSelectedNucleus = nullptr;
    EvaporationTest::TearDown();
  }
  // Reads the Qt "text" property, so it works on labels and buttons alike. The lookup result is
  // not checked: the id must exist in the dialog.
  static std::string Label(QWidget& dialog, int id) {
    return FindById(dialog, id)->property("text").toString().toStdString();
  }
  static bool Enabled(QWidget& dialog, int id) { return FindById(dialog, id)->isEnabled(); }
  // isVisibleTo asks whether the control would show with the dialog, so it tells a control hidden
  // on purpose from one whose dialog is not on screen.
  static bool Shown(QWidget& dialog, int id) { return FindById(dialog, id)->isVisibleTo(&dialog); }
  // A closed window may still exist for a while, hence the visibility test. Tests close one plot
  // before opening the next, which keeps Graphs()[0] unambiguous.
  static std::vector<TGraph*> Graphs() {
    std::vector<TGraph*> graphs;
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* graph = qobject_cast<TGraph*>(widget); graph && graph->isVisible()) graphs.push_back(graph);
    return graphs;
  }
  // A quick run: the cascade down to Z 37.
  static void Calculate(TEvaporationDlg& dialog) {
    // 37 is one below the 38 the dialog proposes for 80Zr, and it keeps the final nucleus at Z 39
    // inside the computed range.
    TypeInto(dialog, kEvapLastZEdit, "37");
    ClickControl(dialog, kEvapCalculate);
  }

  // Z 39 and N 40, that is 79Y, one proton less than the compound 80Zr.
  Creglage setting_{39, 40};
  Creglage selected_{39, 40};
  std::unique_ptr<C_fusion_compound> compound_;
  std::string savedCsev_;
};

TEST_F(EvaporationCalculatorDialogTest, OpensOnTheFusionCompoundAndShowsItsRun) {
  TEvaporationDlg dialog(nullptr, setting_);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Evaporation calculator");
  EXPECT_EQ(dialog.InitialMode(), kEvaporateExcitedNucleus);
  EXPECT_TRUE(dialog.IsChecked(kEvapModeRadio));
  EXPECT_EQ(Label(dialog, kEvapInitialName), "80Zr");
  EXPECT_EQ(dialog.Text(kEvapLastZEdit), "38");
  // The expected limit is worked out again from the fusion table instead of being typed in, so the
  // check is that dialog and table agree, whatever the numbers are.
  const ExcitationWindow window = ExcitationWindowFromFusionTable(gFusionTargetTable);
  EXPECT_EQ(dialog.Text(kEvapUpperEdit), Format("%.1f", window.upper));
  EXPECT_EQ(Label(dialog, kEvapFileRows[0].name), "f80Zr.zcs");
  EXPECT_FALSE(Shown(dialog, kEvapEpax));
  EXPECT_FALSE(Enabled(dialog, kEvapResiduePlot));
  EXPECT_FALSE(FindById(dialog, kIdOk)->isVisible());
  // Without a run the cell holds one space, not an empty text. After the run the same cell carries
  // the total that is compared with totalRest.
  EXPECT_EQ(Label(dialog, kEvapSumRow + 11), " ");

  Calculate(dialog);
  ASSERT_TRUE(dialog.Calculated());
  // With unchanged inputs there is nothing new to compute, so the button stays off after a run in
  // this mode.
  EXPECT_FALSE(Enabled(dialog, kEvapCalculate));
  EXPECT_TRUE(Enabled(dialog, kEvapResiduePlot));
  EXPECT_TRUE(Enabled(dialog, kEvapDecayChannels));
  // The reference is into the dialog's current run, which the edit at the end of the test drops.
  // Do not use it after that edit.
  ManagementAbrationAblation& run = *dialog.Run();
  EXPECT_EQ(Label(dialog, kEvapSumRow + 11), Format("%.2e", run.totalRest));
  EXPECT_EQ(Label(dialog, kEvapNucleiCount), Format("%d", run.GetCount()));
  // Find also puts the run's cursor on 79Y, and the Cursor() reads below depend on it. That is why
  // a miss must stop the test here.
  ASSERT_TRUE(run.Find(39, 40, false));
  EXPECT_EQ(Label(dialog, kEvapParentRow + kChannel1p), Format("%.2e", run.Cursor()->fromParent[kChannel1p]));
  EXPECT_EQ(Label(dialog, kEvapResidueCS), Format("%.2e", run.Cursor()->csRest));
  // Compared as two booleans, so the test holds for either sign of the threshold: the warning
  // shows exactly when the lowest one is negative.
  EXPECT_EQ(Shown(dialog, kEvapThresholdWarning), run.Cursor()->LowestThreshold(true) < 0);
  testing_support::SaveRenderings(dialog, "evaporation_calculator");

  // A changed input makes the results outdated and drops the run.
  TypeInto(dialog, kEvapCrossSectionEdit, "5");
  EXPECT_FALSE(dialog.Calculated());
  EXPECT_EQ(dialog.Run(), nullptr);
  EXPECT_EQ(Label(dialog, kEvapSumRow + 11), " ");
}

TEST_F(EvaporationCalculatorDialogTest, LastZFissionSwitchAndOtherMechanisms) {
  testing_support::ScriptedUser user;
  // Both globals are set before the dialog is built, because its opening state is what the checks
  // below read: the mode, the columns and the file rows.
  gEvaporationChannels[kChannelFission] = 0;
  gOptions->MainMechanism = 0;
  TEvaporationDlg dialog(nullptr, setting_);
  dialog.show();
  EXPECT_EQ(dialog.InitialMode(), kEvaporateBeamFragments);
  EXPECT_EQ(Label(dialog, kEvapInitialName), "40Ca");
  EXPECT_TRUE(Shown(dialog, kEvapEpax));
  EXPECT_FALSE(Enabled(dialog, kEvapInitialButton));
  EXPECT_EQ(dialog.Text(kEvapUpperEdit), " ");
  // Row 2 is the one named a.fcs in the file-mode test. With the fission channel off it is both
  // unticked and disabled, so it cannot be asked for.
  EXPECT_FALSE(dialog.IsChecked(kEvapFileRows[2].box));
  EXPECT_FALSE(Enabled(dialog, kEvapFileRows[2].box));
  EXPECT_FALSE(Shown(dialog, kEvapFissionExcitation));
  EXPECT_FALSE(Enabled(dialog, kEvapFissionPlot));
  EXPECT_FALSE(Shown(dialog, kEvapChannelHead + kChannelFission));  // the column of a switched-off channel
  EXPECT_FALSE(Shown(dialog, kEvapSumRow + kChannelFission));
  // The counterpart of the two checks above: a channel that is still on keeps its column, so
  // hiding does not hit the whole table.
  EXPECT_TRUE(Shown(dialog, kEvapSumRow + kChannel1n));

  // Zero lies just under the lower bound of 1. The upper bound in the message is 20, the Z of the
  // 40Ca beam from which this mode starts.
  TypeInto(dialog, kEvapLastZEdit, "0");
  ClickControl(dialog, kEvapCalculate);
  ASSERT_EQ(user.Channel().Messages().size(), 1u);
  EXPECT_EQ(user.Channel().Messages()[0].text, "Last Z must be >= 1 and  =< 20 !");
  EXPECT_EQ(user.Channel().Messages()[0].caption, "\"ZEFA++\" -  Attention!");
  EXPECT_FALSE(dialog.Calculated());
}

TEST_F(EvaporationCalculatorDialogTest, FileModeRenamesAndAsksBeforeReplacing) {
  testing_support::ScriptedUser user;
  const std::string folder = gCrossSectionFolder;
  // One comment line and one nucleus, Z 39 and N 40. The file statistics must later count 1, not
  // 2.
  std::ofstream(folder + "/a.csev") << "! test\n39\t40\t2\t0\tR0\t20\t30\n";
  // Stands for a file that is already there under the name the renaming will produce. Its first
  // letter, 't', later tells whether it was overwritten.
  std::ofstream(folder + "/a.cs") << "the user's own\n";
  gPaths[kCsevFilePath] = "a.csev";
  TEvaporationDlg dialog(nullptr, setting_);
  dialog.show();
  dialog.SetChecked(kEvapFileRows[0].box);
  // The mode radios have consecutive ids, so adding the mode's value to the first id picks the
  // button.
  ClickControl(dialog, kEvapModeRadio + kEvaporateInitialFile);
  EXPECT_FALSE(Shown(dialog, kEvapInitialName));
  EXPECT_TRUE(Label(dialog, kEvapFileRows[0].name).starts_with("file_"));
  const auto acceptRenaming = [](TEvapCalcFileDlg& file) {
    file.SetChecked(kCsevAutoRename);
    ClickControl(file, kIdOk);
  };
  // The answer and the modal handler are both set before the click, since the click does not
  // return until the file dialog and the question are done. "No" must end the attempt without a
  // run and leave a.cs as it was, though the new names are already shown.
  user.Channel().QueueAnswer(kIdNo);
  WhenModalShows<TEvapCalcFileDlg>(acceptRenaming);
  ClickControl(dialog, kEvapCalculate);
  EXPECT_EQ(Label(dialog, kEvapFileRows[0].name), "a.cs");
  EXPECT_EQ(Label(dialog, kEvapFileRows[1].name), "a.pd");
  EXPECT_EQ(Label(dialog, kEvapFileRows[2].name), "a.fcs");
  ASSERT_EQ(user.Channel().Messages().size(), 1u);
  EXPECT_NE(user.Channel().Messages()[0].text.find("a.cs"), std::string::npos);
  EXPECT_FALSE(dialog.Calculated());
  EXPECT_EQ(std::ifstream(folder + "/a.cs").get(), 't');

  // The same click again with the other answer. The handler and the reply are given anew for this
  // second round.
  user.Channel().QueueAnswer(kIdYes);
  WhenModalShows<TEvapCalcFileDlg>(acceptRenaming);
  ClickControl(dialog, kEvapCalculate);
  ASSERT_TRUE(dialog.Calculated());
  EXPECT_EQ(dialog.FileStatistics().count, 1);
  EXPECT_TRUE(Enabled(dialog, kEvapCalculate));  // mode 2 may run again
  ASSERT_TRUE(dialog.Run()->Find(39, 40, false));
  EXPECT_EQ(Label(dialog, kEvapInitialCS), Format("%.2e", dialog.Run()->Cursor()->csInit));
  EXPECT_EQ(dialog.SummaryNotes()[0], "File with initial set of excited nuclei   -   a.csev");
}

TEST_F(EvaporationCalculatorDialogTest, ChartsDecayChannelsAndExcitationPlots) {
  testing_support::ScriptedUser user;
  TEvaporationDlg dialog(nullptr, setting_);
  dialog.show();
  Calculate(dialog);
  ClickControl(dialog, kEvapResiduePlot);
  // The assertion on the count protects the Graphs()[0] reads that follow from indexing an empty
  // vector.
  ASSERT_EQ(Graphs().size(), 1u);
  EXPECT_EQ(Graphs()[0]->Title(), "Final Evaporation Residue cross-sections");
  EXPECT_EQ(std::string(Graphs()[0]->GetNote(0)), "EVAPORATION   -   Compound nucleus  80Zr");
  testing_support::SaveRenderings(*Graphs()[0], "evaporation_residue_chart");
  Graphs()[0]->close();

  // Must be in place before the button is clicked, because the analysis dialog is modal and is
  // driven from inside that click.
  WhenModalShows<TDecayChannelAnalysisDlg>([](TDecayChannelAnalysisDlg& analysis) {
    EXPECT_EQ(analysis.Text(kDecayModeText), "Current mode:  1n  ->    [ S residue ]");
    FindControl<QRadioButton>(analysis, kDecayModeRadio + kRatioValue)->click();
    FindControl<QRadioButton>(analysis, kDecayChannelRadio + kChannelFission)->click();
    // After the two clicks the value has moved off S residue, with which the dialog opened, and S
    // parent cannot be chosen for the fission ratio.
    EXPECT_FALSE(analysis.IsChecked(kDecayValueRadio + kSResidue));
    EXPECT_FALSE(FindById(analysis, kDecayValueRadio + kSParent)->isEnabled());
    EXPECT_EQ(analysis.Text(kDecayModeText), "Current mode:  Fis  ->    [ (So total) evap ] / [ So total ]");
    testing_support::SaveRenderings(analysis, "decay_channel_analysis");
    ClickControl(analysis, kIdOk);
  });
  ClickControl(dialog, kEvapDecayChannels);
  ASSERT_EQ(Graphs().size(), 1u);
  // The chart title repeats the mode text read inside the dialog, which shows that the choice made
  // there reached the plot.
  EXPECT_EQ(Graphs()[0]->Title(), "Current mode:  Fis  ->    [ (So total) evap ] / [ So total ]");
  Graphs()[0]->close();

  ClickControl(dialog, kEvapExcitationPlot);
  ASSERT_EQ(Graphs().size(), 1u);
  EXPECT_EQ(Graphs()[0]->PlotCount(), 4);
  EXPECT_EQ(Graphs()[0]->Title(), "79Y excitation distributions");
  testing_support::SaveRenderings(*Graphs()[0], "evaporation_excitation_plot");
  Graphs()[0]->close();

  // A final nucleus the run did not record runs the calculation again; one it never reaches is told.
  TypeInto(dialog, kMassEdit, "95");
  ClickControl(dialog, kEvapExcitationPlot);
  EXPECT_TRUE(dialog.Calculated());
  EXPECT_TRUE(dialog.Run()->Watched()->nucleus.Is(95, 39));
  EXPECT_TRUE(Graphs().empty());
  ASSERT_FALSE(user.Channel().Messages().empty());
  EXPECT_EQ(user.Channel().Messages().back().text, "Cross sections for this isotop have not been calculated!");
}

TEST_F(EvaporationCalculatorDialogTest, PrefragmentPlotAndItsLog) {
  TEvaporationDlg dialog(nullptr, setting_);
  dialog.show();
  ClickControl(dialog, kEvapPrefragmentPlot);  // 79Y is beyond the 40Ca beam
  EXPECT_TRUE(Graphs().empty());
  Calculate(dialog);
  // Between the two edits the cells read mass 38 with Z 39, which is no nucleus. Only after Z 18
  // do they give 38Ar with N 20, code 18 * 1000 + 20 = 18020, which lies within the 40Ca beam.
  TypeInto(dialog, kMassEdit, "38");
  TypeInto(dialog, kProtonEdit, "18");
  ASSERT_EQ(dialog.FinalNucleus().GetZNCode(), 18020);
  ClickControl(dialog, kEvapPrefragmentPlot);
  // The run made by Calculate above is gone by now, after the nucleus edits and the plot.
  EXPECT_FALSE(dialog.Calculated());
  ASSERT_EQ(Graphs().size(), 1u);
  EXPECT_TRUE(Graphs()[0]->Title().starts_with("Initial Prefragments Plot for 38Ar ("));
  EXPECT_NE(std::string(Graphs()[0]->GetNote(0)).find(": more probable "), std::string::npos);
  testing_support::SaveRenderings(*Graphs()[0], "evaporation_prefragment_plot");
  TListWin* log = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* list = qobject_cast<TListWin*>(widget); list && list->isVisible()) log = list;
  ASSERT_NE(log, nullptr);
  EXPECT_EQ(log->windowTitle().toStdString(), "Initial prefragments plots log");
  // TearDown closes only TGraph windows, so this list window has to be closed by the test itself.
  log->close();
}

TEST_F(EvaporationCalculatorDialogTest, TheRegistryOpensTheCalculatorModeless) {
  RegisterEvaporationCalculator();
  // The call returns at once with the calculator still on screen, so no modal handler is needed
  // and the window is then looked up among the top-level widgets.
  EXPECT_EQ(RunRegisteredDialog(kEvaporationCalculatorDialog, nullptr, selected_), kIdOk);
  TEvaporationDlg* opened = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<TEvaporationDlg*>(widget); dialog && dialog->isVisible()) opened = dialog;
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->FinalNucleus().GetZNCode(), 39040);
  opened->close();
  QApplication::processEvents();
  // Replaces the registration with an empty one, so that later tests in the same process do not
  // find the calculator registered.
  RegisterDialog(kEvaporationCalculatorDialog, {});
}

}  // namespace
}  // namespace zefa::ui
