// The initial-fissile-nuclei analyser and its Z-N list dialog on the offscreen
// platform: coefficients and their check, Cancel and Make default, the stage
// buttons and results, the plots, and the opening through the registry.

#include "tools/dialogs/initial_fissile_nuclei_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <string>
#include <utility>

#include "editors/fission/abrasion_fission_dialog.h"
#include "plot/window/graph_window.h"
#include "settings/option_groups.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "tools/reactioncalc/tests/initial_fissile_fixture.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

// Adds to the shared analyser fixture the clean-up of windows and globals, plus short helpers for
// reading labels and finding plots. Graphs and the modeless analyser are independent top-level
// windows, so they have to be searched for through QApplication.
class InitialFissileNucleiDialogTest : public testing::InitialFissileNucleiFixture {
 protected:
  void TearDown() override {
    // A test may leave plots or the analyser open, above all when an assertion ends it early, and
    // a window left visible would be found by the next test's lookup.
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(widget) != nullptr || qobject_cast<T_InitFN_AF_Dlg*>(widget) != nullptr)
        widget->close();
    QApplication::processEvents();
    gIfnListFile.clear();
    gChangedOptionGroups = 0;
    InitialFissileNucleiFixture::TearDown();
  }
  // Reading the text through the Qt property serves labels and buttons alike, without a cast to
  // either class.
  static std::string Label(QWidget& dialog, int id) { return FindById(dialog, id)->property("text").toString().toStdString(); }
  static bool Enabled(QWidget& dialog, int id) { return FindById(dialog, id)->isEnabled(); }
  // Closes the plot windows, rendered first under the name when one is given.
  static void CloseGraphs(const QString& renderName) {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* graph = qobject_cast<TGraph*>(widget)) {
        if (!renderName.isEmpty()) testing_support::SaveRenderings(*graph, renderName);
        graph->close();
      }
    QApplication::processEvents();
  }
  // Returns the first visible graph, or an empty string if there is none. The answer is
  // unambiguous only while a single plot is open, hence the CloseGraphs calls between plots.
  static std::string OpenedGraphTitle() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* graph = qobject_cast<TGraph*>(widget); graph && graph->isVisible())
        return graph->windowTitle().toStdString();
    return "";
  }

  testing_support::ScriptedUser user_;
};

TEST_F(InitialFissileNucleiDialogTest, CoefficientsTheirCheckAndCancel) {
  T_InitFN_AF_Dlg dialog(nullptr, Celement(50, 82));
  dialog.show();
  // The stop values are coefficient times nucleon number, rounded: 92 x 0.75 = 69 for protons and
  // 146 x 0.8 = 116.8, shown as 117, for neutrons.
  EXPECT_EQ(Label(dialog, kIfnZstopText), "Z_stop =  69");
  EXPECT_EQ(Label(dialog, kIfnNstopText), "N_stop = 117");
  EXPECT_EQ(dialog.Text(kIfnZbCoefCell), "0.75");
  EXPECT_EQ(dialog.Text(kIfnThresholdCell), "1.0e-08");
  EXPECT_EQ(Label(dialog, kIfnFragmentButton), "132Sn");
  EXPECT_EQ(Label(dialog, kIfnDetailedName), "23892_00904_13250_p1m");
  EXPECT_EQ(Label(dialog, kIfnLogName), "IFN");
  EXPECT_EQ(Label(dialog, kIfnListButton), "no file   or   bad file");
  // With no list file the batch is unavailable, and the second stage and the region plot wait for
  // results of the first.
  EXPECT_FALSE(Enabled(dialog, kIfnBatchButton));
  EXPECT_FALSE(Enabled(dialog, kIfnCalculateTwo));
  EXPECT_FALSE(Enabled(dialog, kIfnRegionPlot));
  testing_support::SaveRenderings(dialog, "initial_fissile_nuclei");

  // A coefficient this small is refused at OK, with a message and the dialog left open. The next
  // test shows 0.1 being accepted for the neutron coefficient.
  TypeInto(dialog, kIfnZbCoefCell, "0.09");
  TypeInto(dialog, kIfnThresholdCell, "2e-3");
  // Typing writes to the global options at once, before OK, which is why Cancel has to put the old
  // values back.
  EXPECT_EQ(gOptions->AbrasionFissionCSthreshold, 2e-3);
  ClickControl(dialog, kIdOk);
  EXPECT_TRUE(dialog.isVisible());
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "check coefficients to get Zstop and Nstop!");
  EXPECT_EQ(user_.Channel().Messages()[0].caption, "Error!");
  TypeInto(dialog, kIfnZbCoefCell, "1");
  // A coefficient of 1 gives the full charge: 92 x 1 = 92.
  EXPECT_EQ(Label(dialog, kIfnZstopText), "Z_stop =  92");
  ClickControl(dialog, kIdCancel);
  EXPECT_FALSE(dialog.isVisible());
  // All three options return to their opening values, although the threshold and the proton
  // coefficient were both edited.
  EXPECT_EQ(gOptions->AbrasionFissionZbCoef, 0.75);
  EXPECT_EQ(gOptions->AbrasionFissionNbCoef, 0.8);
  EXPECT_EQ(gOptions->AbrasionFissionCSthreshold, 1e-8);
}

TEST_F(InitialFissileNucleiDialogTest, OkWithMakeDefaultMarksTheOptionGroup) {
  T_InitFN_AF_Dlg dialog(nullptr, Celement(50, 82));
  dialog.show();
  TypeInto(dialog, kIfnNbCoefCell, "0.1");
  // With this box checked, OK also marks the options as changed, so the edit reaches beyond the
  // dialog.
  dialog.SetChecked(kIfnMakeDefault);
  ClickControl(dialog, kIdOk);
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(gOptions->AbrasionFissionNbCoef, 0.1);
  // Only bit 17 of the mask is tested, so other groups may be marked without failing the test.
  EXPECT_NE(gChangedOptionGroups & (1u << 17), 0u);
}

TEST_F(InitialFissileNucleiDialogTest, StagesResultsPlotsAndTheRecount) {
  // Set before the dialog is built, so that it opens with them; three points correspond to the
  // three regions counted below.
  gIfnSettings.threePoints = true;
  gIfnSettings.statistics = kIfnMean;
  T_InitFN_AF_Dlg dialog(nullptr, Celement(50, 82));
  dialog.show();
  // Installs a prepared run in place of the first-stage calculation. ShowResults then has to be
  // called, as it brings the labels and buttons up to date.
  dialog.Search().UseRun(SmallRun());
  dialog.ShowResults();
  EXPECT_EQ(Label(dialog, kIfnRegionCount), "3");
  EXPECT_TRUE(Enabled(dialog, kIfnCalculateTwo));
  // With the first stage done only the second remains to be started, and its results still read as
  // dashes.
  EXPECT_FALSE(Enabled(dialog, kIfnCalculateOne));
  EXPECT_EQ(Label(dialog, kIfnGatedCSText), "---");
  ClickControl(dialog, kIfnCalculateTwo);
  ASSERT_EQ(dialog.Search().State(), 2);
  EXPECT_NE(Label(dialog, kIfnGatedCSText), "---");
  EXPECT_EQ(Label(dialog, kIfnFissileZText), "92.00    (0.00)");
  for (int id : {kIfnGatedPlot, kIfnExcitationPlot, kIfnVelocityPlot, kIfnNucleonsPlot}) EXPECT_TRUE(Enabled(dialog, id));
  // After the second stage nothing is left to calculate, so the combined button is disabled as
  // well.
  EXPECT_FALSE(Enabled(dialog, kIfnCalculateAll));
  testing_support::SaveRenderings(dialog, "initial_fissile_nuclei_results");

  ClickControl(dialog, kIfnGatedPlot);
  EXPECT_EQ(OpenedGraphTitle().find("Initial Fissile Nuclei for"), 0u) << OpenedGraphTitle();
  // Closed before the next button is pressed, so that the title lookup can only find the new plot.
  CloseGraphs("initial_fissile_nuclei_gated");
  // The deduced pairs hold the titles as plain character pointers, so titles of different lengths
  // fit in one braced list.
  for (const auto& [button, title] : {std::pair{kIfnExcitationPlot, "Excitation energy of initial fission fragments"},
                                      std::pair{kIfnVelocityPlot, "final fragment velocity in CMS"},
                                      std::pair{kIfnNucleonsPlot, "Emitted nucleons from initial fission fragment"}}) {
    ClickControl(dialog, button);
    EXPECT_NE(OpenedGraphTitle().find(title), std::string::npos) << OpenedGraphTitle();
    // An empty name closes the plot without saving a rendering, so only the excitation plot is
    // rendered here.
    CloseGraphs(button == kIfnExcitationPlot ? "initial_fissile_nuclei_excitation" : "");
  }

  // A new threshold makes the gated results out of date: the state falls from 2 to 1, the four
  // result plots are disabled and the cross-section returns to dashes.
  TypeInto(dialog, kIfnThresholdCell, "1e-6");  // the recount
  EXPECT_EQ(dialog.Search().State(), 1);
  for (int id : {kIfnGatedPlot, kIfnExcitationPlot, kIfnVelocityPlot, kIfnNucleonsPlot})
    EXPECT_FALSE(Enabled(dialog, id));
  EXPECT_EQ(Label(dialog, kIfnGatedCSText), "---");
  // The region plot needs only the first stage, which survives the recount, so it still opens.
  ClickControl(dialog, kIfnRegionPlot);
  EXPECT_EQ(OpenedGraphTitle(), "Fission channel cross-sections");
}

TEST_F(InitialFissileNucleiDialogTest, AFragmentNoFissileNucleusFeedsHasNoStatistics) {
  T_InitFN_AF_Dlg dialog(nullptr, Celement(2, 2));  // 4He: no fission gives it
  dialog.show();
  dialog.Search().UseRun(SmallRun());
  dialog.ShowResults();
  ClickControl(dialog, kIfnCalculateTwo);
  ASSERT_EQ(dialog.Search().State(), 2);
  // The stage did run, so the cross-section is a true zero and not dashes. The averages have no
  // contributions to be taken over and stay as dashes.
  EXPECT_EQ(Label(dialog, kIfnGatedCSText), "0.00e+00");
  for (int id : {kIfnFragmentExcitationText, kIfnVelocityText, kIfnNucleonsText, kIfnFissileExcitationText,
                 kIfnFissileZText, kIfnFissileNText})
    EXPECT_EQ(Label(dialog, id), "---") << id;
  testing_support::SaveRenderings(dialog, "initial_fissile_nuclei_unfed_fragment");
}

TEST_F(InitialFissileNucleiDialogTest, TheListDialogCountsRowsAndClearKeepsThePath) {
  const std::string list = folder_.Write("fragments.ZN", "50 82\n40 60\n");
  // Passed by reference; the -1 is a value no list could give, so the 2 after OK comes from the
  // dialog.
  int rows = -1;
  TIFNlistDlg chooser(nullptr, rows);
  chooser.show();
  EXPECT_EQ(Label(chooser, 17483), "--- absent ---");
  EXPECT_FALSE(Enabled(chooser, 17482));
  // The name is queued first because the open button asks for a file during the click.
  user_.Dialogs().QueueFileName(list);
  ClickControl(chooser, 17481);
  EXPECT_EQ(Label(chooser, 17483), "fragments.ZN");
  EXPECT_EQ(Label(chooser, 17486), "2");
  EXPECT_TRUE(Enabled(chooser, 17495));
  testing_support::SaveRenderings(chooser, "zn_list_file");
  ClickControl(chooser, kIdOk);
  EXPECT_EQ(rows, 2);
  // OK stores the chosen path in the global as well as the row count, and the second chooser
  // starts from that path.
  EXPECT_EQ(gIfnListFile, list);

  TIFNlistDlg again(nullptr, rows);
  again.show();
  EXPECT_EQ(Label(again, 17486), "2");
  // Clearing followed by OK reports zero rows but leaves the stored path alone, so callers have to
  // judge by the row count and not by the path.
  ClickControl(again, 17495);
  ClickControl(again, kIdOk);
  EXPECT_EQ(rows, 0);
  EXPECT_EQ(gIfnListFile, list);
}

TEST_F(InitialFissileNucleiDialogTest, TheRegistryOpensTheAnalyserModeless) {
  RegisterInitialFissileNucleiDialog();
  Creglage fragment(50, 82);
  // The call returns at once with the OK code while the analyser stays open, so the window has to
  // be found among the top-level widgets.
  EXPECT_EQ(RunRegisteredDialog(kInitialFissileNucleiDialog, nullptr, fragment), kIdOk);
  T_InitFN_AF_Dlg* opened = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<T_InitFN_AF_Dlg*>(widget); dialog && dialog->isVisible()) opened = dialog;
  ASSERT_NE(opened, nullptr);
  // The fragment handed to the registry arrives in the search: 50 x 1000 + 82 = 50082.
  EXPECT_EQ(opened->Search().FinalFragment().GetZNCode(), 50082);
  // An empty entry replaces the registration, so later tests do not find the analyser in the
  // registry.
  RegisterDialog(kInitialFissileNucleiDialog, {});
}

}  // namespace
}  // namespace zefa::ui
