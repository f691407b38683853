/*
 * Runs the radiation residue calculator on short decay chains entered into a test chart. The
 * fixture puts the nuclides, the irradiation settings and the selected nucleus in place; a test
 * then clicks Calculate and reads the fields, the result lines and the graph windows. Edits in the
 * dialog go to the global irradiation settings, so these are reset before and after each test.
 * Results count as valid only until an input changes or another window runs, and several tests
 * check which buttons follow from that.
 */
#include "tools/dialogs/radiation_calculator_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "numerics/numerical_error.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "tools/nucleardata/radiation_settings.h"
#include "tools/nucleardata/tests/radiation_chart_fixture.h"
#include "views/dialog_registry.h"

namespace zefa::ui {
namespace {

using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

class RadiationCalculatorTest : public testing_fixtures::RadiationChartTest {
 protected:
  RadiationCalculatorTest() {
    // Each member has one proton more and one neutron less than the one before, so the chain stays
    // at mass 50 and ends at 22, 28.
    AddNuclide(20, 30, 3, 10);   // 10 s -> 100 s -> stable
    AddNuclide(21, 29, 3, 100);
    AddNuclide(22, 28, 1);
    gRadiationIrradiation = RadiationIrradiation{};
    kept_ = gSelectedNucleus;
    // The global points at a member of this fixture, so the destructor has to put the old pointer
    // back before that member is gone.
    gSelectedNucleus = &selected_;
  }
  ~RadiationCalculatorTest() override {
    gSelectedNucleus = kept_;
    gRadiationIrradiation = RadiationIrradiation{};
    QApplication::processEvents();
  }

  // Returns the first visible graph window, or null if there is none. With two open it could
  // return either, so a test closes one graph before it opens the next.
  static TGraph* OpenedGraph() {
    for (QWidget* widget : QApplication::topLevelWidgets())
      if (auto* graph = qobject_cast<TGraph*>(widget); graph && graph->isVisible()) return graph;
    return nullptr;
  }
  static bool Enabled(QWidget& dialog, int id) { return FindById(dialog, id)->isEnabled(); }

  testing_support::ScriptedUser user_;
  Creglage selected_{20, 30};
  Creglage* kept_ = nullptr;
};

TEST_F(RadiationCalculatorTest, RunsOneNucleusAndShowsTheResultTable) {
  TRadiationCalculatorDlg dialog(nullptr, selected_);
  dialog.show();
  EXPECT_EQ(dialog.Text(kRadiationRateEdit), "1e+10");
  EXPECT_EQ(dialog.Text(kRadiationDecayEdit), "100");
  EXPECT_EQ(dialog.Text(kRadiationHalfLife), "1.00e+01");
  EXPECT_TRUE(Enabled(dialog, kRadiationCalculateButton));
  EXPECT_FALSE(Enabled(dialog, kRadiationTextButton));

  ClickControl(dialog, kRadiationCalculateButton);
  ASSERT_TRUE(dialog.Run().ResultsValid());
  // Initial nucleus, daughter and stable end: all three members of the chain are present.
  EXPECT_EQ(dialog.Text(kRadiationResiduesIT), "3");
  // This agrees with 1e10 atoms per second for one second at a half-life of 10 s: 1e10 * 10/ln 2 *
  // (1 - 2^(-0.1)) is about 9.66e9.
  EXPECT_EQ(dialog.Text(kRadiationYieldIT), "9.66e+09");
  EXPECT_FALSE(Enabled(dialog, kRadiationCalculateButton));
  EXPECT_TRUE(Enabled(dialog, kRadiationTextButton));
  const std::vector<std::string> lines = dialog.ResultLines();
  // Checked before the lines are indexed, so that a short result stops the test instead of reading
  // past the end.
  ASSERT_GE(lines.size(), 8u);
  EXPECT_EQ(lines[0], "Radiation residue calculator");
  // Finding the text at position 0 is a test for how the line begins; the isotope after it is left
  // open.
  EXPECT_EQ(lines[1].rfind("! Initial isotope:  ", 0), 0u);
  EXPECT_EQ(lines[4], "!");
  EXPECT_EQ(lines[5], "|-------|-------|-------|---------------|-------------|");
  EXPECT_EQ(lines[6], "|  A_El |   Z   |   N   | Residue Atoms |  T1/2, sec  |");
  testing_support::SaveRenderings(dialog, "radiation_calculator");
  for (const auto& [button, title, file] : {std::tuple{kRadiationResiduePlotButton, "Evolution of Radiation Residue Yield",
                                                        "radiation_residues"},
                                            std::tuple{kRadiationActivityPlotButton, "Activity", "radiation_activity"},
                                            std::tuple{kRadiationChartButton, "Radioactive decay residues",
                                                       "radiation_chart"}}) {
    ClickControl(dialog, button);
    TGraph* graph = OpenedGraph();
    ASSERT_NE(graph, nullptr) << title;
    EXPECT_EQ(graph->Title(), title);
    EXPECT_EQ(std::string(graph->GetNote(0)).rfind("Initial isotope:  ", 0), 0u);
    if (button == kRadiationChartButton) testing_support::SaveRenderings(*graph, file);
    // Without this, OpenedGraph could return the same window for the next button and its title
    // would not match.
    graph->close();
    QApplication::processEvents();
  }

  // A new time makes the results stale: the time is stored at once, Calculate comes back, the text
  // button goes off and the residue count is blanked to a space.
  TypeInto(dialog, kRadiationTimeEdit, "2");
  EXPECT_EQ(gRadiationIrradiation.time, 2);
  EXPECT_TRUE(Enabled(dialog, kRadiationCalculateButton));
  EXPECT_FALSE(Enabled(dialog, kRadiationTextButton));
  EXPECT_EQ(dialog.Text(kRadiationResiduesIT), " ");
}

TEST_F(RadiationCalculatorTest, AStiffChainHandsOverToTheStiffMethodAndSaysSo) {
  AddNuclide(20, 31, 3, 10);  // 10 s -> 0.1 ms -> stable
  // Half-lives of 10 s and 0.1 ms differ by a factor of 100000, which is what makes the chain
  // stiff.
  AddNuclide(21, 30, 3, 1e-4);
  AddNuclide(22, 29, 1);
  gOptions->RadiationModel = 0;
  // Holds for this test only; the scoped value puts the previous limit back on leaving.
  const ScopedValue<int32_t> limit(gIntegrationWorkLimit, 500);
  Creglage nucleus{20, 31};
  TRadiationCalculatorDlg dialog(nullptr, nucleus);
  dialog.show();
  ClickControl(dialog, kRadiationCalculateButton);
  ASSERT_TRUE(dialog.Run().ResultsValid());
  ASSERT_GT(dialog.Run().stiffFromPoint, 0);
  EXPECT_TRUE(FindById(dialog, kRadiationImplantStiffness)->isVisible());
  // The text shows stiffFromPoint less one, so a handover at point 1 reads as step 0. The
  // assertion above keeps the number from going negative.
  EXPECT_EQ(dialog.Text(kRadiationImplantStiffness),
            Format("Stiffness starts @ %d step: Rosenbrock (stiff) from there", dialog.Run().stiffFromPoint - 1));
  EXPECT_NE(dialog.ResultLines()[3].find("then Rosenbrock (stiff)"), std::string::npos);
  QApplication::processEvents();
  testing_support::SaveRenderings(dialog, "radiation_calculator_stiff");
}

TEST_F(RadiationCalculatorTest, DetectorModeWithoutMatterBlocksHasNothingToImplant) {
  TRadiationCalculatorDlg dialog(nullptr, selected_);
  dialog.show();
  // The mode buttons have consecutive ids, and the offset 2 is also the value stored as
  // implantMode.
  ClickControl(dialog, kRadiationModeFirst + 2);
  EXPECT_EQ(gRadiationIrradiation.implantMode, 2);
  EXPECT_FALSE(FindById(dialog, kRadiationNucleusGroup)->isVisible());
  // The detector list is filled from the matter blocks, and this line has none.
  EXPECT_EQ(dialog.Control<QComboBox>(kRadiationDetectorCombo)->count(), 0);
  ClickControl(dialog, kRadiationCalculateButton);
  ASSERT_FALSE(user_.Channel().Messages().empty());
  EXPECT_EQ(user_.Channel().Messages().back().text, "No implanted isotopes\n in this mode!");
  EXPECT_FALSE(dialog.Run().ResultsValid());
}

TEST_F(RadiationCalculatorTest, ARunInAnotherWindowMakesTheResultsStale) {
  TRadiationCalculatorDlg first(nullptr, selected_);
  TRadiationCalculatorDlg second(nullptr, selected_);
  first.show();
  second.show();
  ClickControl(first, kRadiationCalculateButton);
  // The second run takes over, so the first window's results stop being valid although nothing was
  // changed in it; its text shrinks to a single line.
  ClickControl(second, kRadiationCalculateButton);
  EXPECT_TRUE(second.Run().ResultsValid());
  EXPECT_FALSE(first.Run().ResultsValid());
  EXPECT_EQ(first.ResultLines().size(), 1u);
}

TEST_F(RadiationCalculatorTest, TheCommandOpensTheWindowModeless) {
  RegisterRadiationCalculatorDialog();
  ASSERT_TRUE(IsDialogRegistered(kRadiationCalculatorDialog));
  EXPECT_EQ(RunRegisteredDialog(kRadiationCalculatorDialog, nullptr, selected_), kIdOk);
  TRadiationCalculatorDlg* opened = nullptr;
  for (QWidget* widget : QApplication::topLevelWidgets())
    if (auto* calculator = qobject_cast<TRadiationCalculatorDlg*>(widget); calculator && calculator->isVisible())
      opened = calculator;
  ASSERT_NE(opened, nullptr);
  opened->close();
  // A null handler clears the entry, so later tests do not find the command registered.
  RegisterDialog(kRadiationCalculatorDialog, nullptr);
}

}  // namespace
}  // namespace zefa::ui
