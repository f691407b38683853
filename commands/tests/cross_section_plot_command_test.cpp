// "Cross Section distributions" on the started program with a 124Sn beam on
// its beryllium target: the command enabled in the main window, the plot-type
// dialog, the fragmentation curves and chart in their window, Escape and the
// mechanisms without a plot.

#include "commands/cross_section_plot_command.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QSet>
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/frame.h"
#include "commands/fission_plot_request.h"
#include "commands/fusion_excitation_command.h"
#include "deexcitation/fission_fragment_yields.h"
#include "app/tests/program_fixture.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "foundation/escape_poll.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "plot/chart_axes.h"
#include "plot/my_plot.h"
#include "plot/plot_content.h"
#include "plot/plot_type_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "plot/fission_plot_choice.h"
#include "plot/window/fission_plot_dialogs.h"
#include "plot/window/fusion_fission_plot_dialogs.h"
#include "plot/window/graph_window.h"
#include "reactions/fission_model_cache.h"
#include "platform/system/file_text.h"
#include "settings/program_options.h"
#include "settings/program_paths.h"
#include "settings/tool_settings.h"
#include "testing/gui_harness.h"
#include "tools/dialogs/fusion_information_dialog.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// Drives the plot command through real dialogs and checks the graph window, the messages and the
// files it leaves. A test first queues an answer with WhenModalShows, then runs the command,
// because the dialog is modal and the call returns only once it is closed. The graph comes back
// either as the return value, which the test then owns, or as a top-level window that ShownGraph
// finds by excluding the windows in earlier_. TearDown deletes the windows still left and puts
// back the dialog choices that were copied when the fixture was constructed. Other changed globals
// are restored by ScopedValue in the tests.
class CrossSectionPlotCommandTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    ASSERT_EQ(Start(), 0);
    gProjectile->Set(50, 74, 50);
    gProjectile->SetEnergy(140);
    const QWidgetList shown = QApplication::topLevelWidgets();
    // Taken after Start, so the program's own windows count as earlier ones. The pointers are only
    // compared, never followed, so it does not matter if one of these windows is deleted later.
    earlier_ = QSet<QWidget*>(shown.begin(), shown.end());
  }
  void TearDown() override {
    // topLevelWidgets returns a list of its own, so deleting a window does not disturb the loop.
    // Graphs held by a unique_ptr in a test are already gone here and are not deleted twice.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(w) && !earlier_.contains(w)) delete w;
    // A test that stops early may leave the flag set, and the next calculation would then take it
    // for an Escape.
    gAbortCalculation = 0;
    // The dialog's remembered choice, for the other plots of this executable.
    gLocalLineKind = kind_, gLocalLineAxis = axis_, gLocalLineValue = lower_, gLocalLineValue2 = upper_;
    gLocalLineMethod = method_, gLocalLineParity = parity_, gTwoDimensionalPlot = chart_;
    ProgramTest::TearDown();
  }
  // Answers the plot-type dialog with isotopes Z = first..last against N.
  static void ChooseTin(const char* first, const char* last, bool chart) {
    // Captured by value because ChooseTin has returned by the time the dialog opens. Only the
    // pointers first and last are copied, so the texts must outlive the call, as string literals
    // do.
    WhenModalShows<ui::TPlotCSnewDlg>([=](ui::TPlotCSnewDlg& dialog) {
      ClickControl(dialog, ui::kPlotTypeRadio + kPlotIsotopes);
      ClickControl(dialog, chart ? ui::kTwoDimensionalRadio : ui::kOneDimensionalRadio);
      TypeInto(dialog, ui::kUpperLimitEdit, last);
      TypeInto(dialog, ui::kLowerLimitEdit, first);
      ClickControl(dialog, ui::kAxisRadio + kAxisN);
      ClickControl(dialog, kIdOk);
    });
  }
  // The plot window opened by the test.
  TGraph* ShownGraph() const {
    // Gives the first graph window that was not there at SetUp, or null. The window is not handed
    // over: a caller that wants it gone before TearDown must take ownership itself.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TGraph*>(w); shown && !earlier_.contains(w)) return shown;
    return nullptr;
  }

 private:
  QSet<QWidget*> earlier_;
  int kind_ = gLocalLineKind, axis_ = gLocalLineAxis, lower_ = gLocalLineValue, upper_ = gLocalLineValue2;
  int method_ = gLocalLineMethod, parity_ = gLocalLineParity, chart_ = gTwoDimensionalPlot;
};

// One line: every method but the abrasion-ablation one (off in the options).
TEST_F(CrossSectionPlotCommandTest, MethodsComparedAlongTinFromTheMainWindow) {
  ASSERT_TRUE(App().Frame()->IsCommandEnabled(kCmCrossSectionDistributions));
  // Equal limits give the single line Z = 50, so the curves of the plot are the methods and not
  // several elements.
  ChooseTin("50", "50", false);
  ASSERT_TRUE(Window().Command(kCmCrossSectionDistributions));
  TGraph* graph = ShownGraph();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), " Cross sections (Projectile Fragmentation)");
  ASSERT_EQ(graph->PlotCount(), 1);
  const TMyPlot& plot = graph->Plot(0);
  ASSERT_EQ(plot.Curves().size(), 5u);
  // Method numbers start at 0 with abrasion-ablation. With that one left out five of the six
  // remain, and the curve at index 1 keeps its own number 2 in the name.
  EXPECT_EQ(plot.Curves()[1].name, "2 - EPAX 2.15");
  // 124Sn has N = 124 - 50 = 74.
  EXPECT_DOUBLE_EQ(plot.XMarker().high, 74);  // N of the beam
  EXPECT_NE(std::string(graph->GetNote(0)).find(" -> Z=50"), std::string::npos) << graph->GetNote(0);
  graph->resize(1200, 850);
  testing_support::SaveRenderings(*graph, "cross_section_curves");
}

// The fusion information window's Plot button asks the main window for the same plot.
TEST_F(CrossSectionPlotCommandTest, FusionInformationPlotButtonOpensThePlotTypeDialog) {
  ui::TFusionInfDlg information(nullptr);
  information.show();
  ASSERT_TRUE(testing_support::FindById(information, ui::kFusionInfoPlotButton)->isEnabled());
  // Needed because a button that does nothing would also leave no graph; the flag proves that the
  // dialog was opened before it was cancelled.
  bool asked = false;
  WhenModalShows<ui::TPlotCSnewDlg>([&asked](ui::TPlotCSnewDlg& dialog) {
    asked = true;
    ClickControl(dialog, kIdCancel);
  });
  ClickControl(information, ui::kFusionInfoPlotButton);
  EXPECT_TRUE(asked);
  EXPECT_EQ(ShownGraph(), nullptr);
  information.reject();
}

TEST_F(CrossSectionPlotCommandTest, ChartOfTheFragmentsWithTheBeamMarked) {
  ChooseTin("30", "50", true);
  // Called directly, the command returns its window and the caller owns it; through the main
  // window, as in the first test, it has to be looked up with ShownGraph.
  std::unique_ptr<TGraph> graph(PlotCrossSections(nullptr));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Mode(), kPlotChart);
  const TMyPlot& plot = graph->Plot(0);
  // Z = 30 to 50 are 21 elements, so more than 300 cells means over 14 isotopes per element on
  // average.
  EXPECT_GT(plot.Cells().size(), 300u);
  // Nuclei without a cross section must have no cell at all, rather than a cell with the value
  // zero.
  for (const PlotCell& cell : plot.Cells()) EXPECT_GT(cell.value, 0);
  EXPECT_NE(std::string(graph->GetNote(0)).find(" -> Z=30-50"), std::string::npos) << graph->GetNote(0);
  graph->resize(1200, 850);
  testing_support::SaveRenderings(*graph, "cross_section_chart");
}

TEST_F(CrossSectionPlotCommandTest, NoPlotOnCancelEscapeTheTwoBodyReactionAndTheMechanismsWithoutPlots) {
  WhenModalShows<ui::TPlotCSnewDlg>([](ui::TPlotCSnewDlg& dialog) { ClickControl(dialog, kIdCancel); });
  EXPECT_EQ(PlotCrossSections(nullptr), nullptr);

  // Escape during the computation closes the window.
  Channel().QueueEscapes(1);
  ChooseTin("50", "50", false);
  EXPECT_EQ(PlotCrossSections(nullptr), nullptr);
  EXPECT_EQ(ShownGraph(), nullptr);
  // The command has to clear the flag itself after closing its window, otherwise the next plot
  // would stop at once.
  EXPECT_EQ(gAbortCalculation, 0);

  const struct {
    int mechanism;
    const char* message;  // null for none
  } cases[] = {{kTwoBodyReaction, nullptr},
               {kIsolMethod, "The cross-section plots are not drawn for ISOL method."},
               {kSecondaryTarget2, "The cross-section plots are not drawn for Secondary Target ~2."}};
  for (const auto& c : cases) {
    // Clearing in each round makes the count below that of this mechanism alone: one message, or
    // none for the two-body reaction.
    Channel().Clear();
    const ScopedValue<int> mechanism(gOptions->MainMechanism, c.mechanism);
    EXPECT_EQ(PlotCrossSections(nullptr), nullptr) << c.mechanism;
    ASSERT_EQ(Channel().Messages().size(), c.message ? 1u : 0u) << c.mechanism;
    if (c.message) {
      EXPECT_EQ(Channel().Messages()[0].text, c.message);
    }
  }
  EXPECT_EQ(ShownGraph(), nullptr);
}

// 18901 under a fission mechanism asks the mechanism's request dialog, which
// keeps the choice of the initial cross sections, and then plots tin against N
// for a 238U beam; Cancel plots nothing and tells nothing.
TEST_F(CrossSectionPlotCommandTest, FissionMechanismsAskTheirRequestThenPlot) {
  gProjectile->Set(92, 146, 92);
  gProjectile->SetEnergy(1000);
  const ScopedValue<int> initial(gFissionPlotInitial, 0);
  const ScopedValue<int> manual(gCoulombFissionPlotManual, 0);
  const ScopedValue<int> postScission(gOptions->FisPostScissionEvaporation, 0);
  const ScopedValue<int> chart(gTwoDimensionalPlot, 0);
  // One answer serves three dialog types, so it works on the base class and looks controls up by
  // id. The manual excitation fields are filled in only where the dialog has them; FindById gives
  // null for the others.
  const auto answer = [](ui::Dialog& dialog, bool ok) {
    if (testing_support::FindById(dialog, ui::kExcitationManualRadio) != nullptr) {
      ClickControl(dialog, ui::kExcitationManualRadio);
      TypeInto(dialog, ui::kFissionExcitationEdit, "25");
      TypeInto(dialog, ui::kFissionDerivativeEdit, "300");
    }
    ClickControl(dialog, ui::kPlotTypeRadio + kPlotIsotopes);
    ClickControl(dialog, ui::kOneDimensionalRadio);
    TypeInto(dialog, ui::kUpperLimitEdit, "50");
    TypeInto(dialog, ui::kLowerLimitEdit, "50");
    ClickControl(dialog, ui::kAxisRadio + kAxisN);
    ClickControl(dialog, ui::kInitialCrossSectionsRadio);
    // Even the cancelled dialog is filled in completely first. That makes the check of
    // gFissionPlotInitial meaningful: the initial cross sections were selected, and Cancel must
    // still leave the value at 0.
    ClickControl(dialog, ok ? kIdOk : kIdCancel);
  };
  const struct {
    int mechanism;
    bool ok;
    const char* title;
  } cases[] = {{kFusionFission, false, ""},
               {kCoulombFission, true, "Diff.Cross sections (Coulomb fission)"},
               {kAbrasionFissionLow, true, " Cross sections (Abrasion-Fission"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mechanism);
    Channel().Clear();
    // An accepted dialog leaves 1 here, which would hide a later one that fails to store its
    // choice. The ScopedValue above restores the value only at the end of the test.
    gFissionPlotInitial = 0;
    const ScopedValue<int> mechanism(gOptions->MainMechanism, c.mechanism);
    bool asked = false;
    const auto ask = [&](ui::Dialog& dialog) {
      asked = true;
      answer(dialog, c.ok);
    };
    // The expected dialog is named by its concrete type, so each mechanism also has to open its
    // own kind of dialog.
    if (c.mechanism == kCoulombFission)
      WhenModalShows<ui::TFissionPlotDlg>(ask);
    else if (c.mechanism == kFusionFission)
      WhenModalShows<ui::TFusFissionPlotDlg>(ask);
    else
      WhenModalShows<ui::T_AF_PlotDlg>(ask);
    ASSERT_TRUE(Window().Command(kCmCrossSectionDistributions));
    EXPECT_TRUE(asked);
    EXPECT_EQ(gFissionPlotInitial, c.ok ? 1 : 0);
    // Other messages are tolerated; only one saying that the plot is not available fails the test.
    for (const auto& message : Channel().Messages()) EXPECT_EQ(message.text.find("not available"), std::string::npos);
    // Ownership is taken so that the window is deleted at the end of the round. If it stayed open,
    // ShownGraph could return it in the next round.
    std::unique_ptr<TGraph> graph(ShownGraph());
    ASSERT_EQ(graph != nullptr, c.ok);
    if (!c.ok) continue;
    EXPECT_EQ(graph->Title().rfind(c.title, 0), 0u) << graph->Title();
    EXPECT_EQ(std::string(graph->GetNote(0)).rfind("--- Initial before deexcitation ---", 0), 0u)
        << graph->GetNote(0);
    ASSERT_FALSE(graph->Plot(0).Curves().empty());
    if (c.mechanism == kCoulombFission) {
      graph->resize(1200, 850);
      testing_support::SaveRenderings(*graph, "coulomb_fission_cross_sections");
    }
  }
  // Emptied so that models made for this test's beam do not reach later tests.
  gCoulombFissionCS = FissionModelCache();
  for (FissionModelCache& region : gAbrasionFissionCS) region = FissionModelCache();
}

// The fusion curves over the energy range in their own window; no file without the residue.
TEST_F(CrossSectionPlotCommandTest, FusionExcitationFunctionInItsOwnWindow) {
  // 48Ca on the beryllium target at 5 MeV/u, with the residue switched off. That leaves four
  // curves, the last one being the Kox total; the next test adds the residue as a fifth.
  const ScopedValue<int> mechanism(gOptions->MainMechanism, static_cast<int>(kFusionResidue));
  const ScopedValue<int> dependence(gFusionPlotEnergyDependence, 1);
  const ScopedValue<int> residual(gFusionPlotResidual, 0);
  const ScopedValue<int> points(gFusionPlotPoints, 16);
  const ScopedValue<unsigned char> channels(gShowFirstChanceFission, 0);
  gProjectile->Set(20, 28, 20);
  gProjectile->SetEnergy(5);
  WhenModalShows<ui::TFusionPlotDlg>([](ui::TFusionPlotDlg& dialog) { ClickControl(dialog, kIdOk); });
  // Null does not mean failure here: an excitation function opens in a window of its own, which
  // ShownGraph finds and TearDown deletes.
  EXPECT_EQ(PlotCrossSections(nullptr), nullptr);
  TGraph* graph = ShownGraph();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Cross sections (Fusion)");
  const TMyPlot& plot = graph->Plot(0);
  ASSERT_EQ(plot.Curves().size(), 4u);
  EXPECT_EQ(plot.Curves()[3].name, "Total - Kox");
  EXPECT_NE(std::string(graph->GetNote(0)).find("*   (Q = "), std::string::npos) << graph->GetNote(0);
  EXPECT_TRUE(Channel().Messages().empty());
  EXPECT_FALSE(std::filesystem::exists(gPaths[kCrossSectionFolderPath] + "/" + gExcitationFunctionFile));
  graph->resize(1200, 850);
  testing_support::SaveRenderings(*graph, "fusion_excitation_function");
}

// 9488 presets the residue's excitation function; its file has the header and one row per energy.
TEST_F(CrossSectionPlotCommandTest, ResidueExcitationFunctionAndItsFile) {
  const ScopedValue<int> mechanism(gOptions->MainMechanism, static_cast<int>(kFusionResidue));
  const ScopedValue<int> points(gFusionPlotPoints, 16);
  const ScopedValue<unsigned char> channels(gShowFirstChanceFission, 0);
  gProjectile->Set(20, 28, 20);
  gProjectile->SetEnergy(5);
  // The compound 57Cr itself as the residue: one de-excitation step per energy.
  gSettingNucleus->Set(24, 33, 24);
  // The folder must exist before the command writes into it.
  std::filesystem::create_directories(gPaths[kCrossSectionFolderPath]);
  // Only the file box is ticked. The energy dependence and the residue are not touched, since the
  // second argument of PlotCrossSections presets them.
  WhenModalShows<ui::TFusionPlotDlg>([](ui::TFusionPlotDlg& dialog) {
    ClickControl(dialog, ui::kExcitationFileCheck);
    ClickControl(dialog, kIdOk);
  });
  EXPECT_EQ(PlotCrossSections(nullptr, true), nullptr);
  TGraph* graph = ShownGraph();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Cross sections (Fusion-Residual)");
  ASSERT_EQ(graph->Plot(0).Curves().size(), 5u);
  // The compound nucleus of 48Ca + 9Be has Z = 20 + 4 = 24 and A = 48 + 9 = 57, so the residue
  // curve bears its name.
  EXPECT_EQ(graph->Plot(0).Curves()[4].name, "57Cr");
  const std::string path = gPaths[kCrossSectionFolderPath] + "/" + gExcitationFunctionFile;
  const std::string text = ReadFileText(path, 1 << 20).value_or("");
  EXPECT_EQ(text.rfind("! beam: 48Ca\n! target: 9Be\n! reaction: FusionResidual\n! fragment: 57Cr\n", 0), 0u)
      << text;
  EXPECT_NE(text.find("\n! N=17\n! Low="), std::string::npos) << text;
  // 16 intervals have 17 end points, hence 17 energy rows after the seven header lines, and each
  // line ends with a newline.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7 + 17);

  // Without the residue no file is written; a file that cannot be written is
  // told with its path, and the plot stays.
  ExcitationFunctionRequest request;
  request.file = true;
  request.lower = 20, request.upper = 40;
  // The path leads below the excitation file written above. As that is a regular file and not a
  // folder, opening anything inside it fails. The name is used as it stands, without the
  // cross-section folder in front, which the caption checked below confirms.
  const ScopedValue<std::string> unwritable(gExcitationFunctionFile, path + "/inside-a-file.zexf");
  std::unique_ptr<TGraph> withoutResidue(PlotFusionExcitationFunction(nullptr, request, *gSettingNucleus));
  ASSERT_NE(withoutResidue, nullptr);
  // The request asks for a file, but without the residue no writing is tried, so even the
  // impossible path gives no message.
  EXPECT_TRUE(Channel().Messages().empty());
  request.residual = true;
  std::unique_ptr<TGraph> second(PlotFusionExcitationFunction(nullptr, request, *gSettingNucleus));
  ASSERT_NE(second, nullptr);
  ASSERT_EQ(Channel().Messages().size(), 1u);
  EXPECT_EQ(Channel().Messages()[0].text, "Can't open file!");
  EXPECT_EQ(Channel().Messages()[0].caption, path + "/inside-a-file.zexf");
}

TEST_F(CrossSectionPlotCommandTest, FusionResiduesAtTheReactionsEnergy) {
  const ScopedValue<int> mechanism(gOptions->MainMechanism, static_cast<int>(kFusionResidue));
  gProjectile->Set(20, 28, 20);
  gProjectile->SetEnergy(5);
  // With a fixed energy the request is for lines on the chart instead of a curve over energy. Both
  // limits are 20, which gives a single curve, and the window is returned to the caller.
  WhenModalShows<ui::TFusionPlotDlg>([](ui::TFusionPlotDlg& dialog) {
    testing_support::FindControl<QAbstractButton>(dialog, ui::kFixedEnergyRadio)->click();
    TypeInto(dialog, ui::kLowerLimitEdit, "20");
    TypeInto(dialog, ui::kUpperLimitEdit, "20");
    ClickControl(dialog, kIdOk);
  });
  std::unique_ptr<TGraph> graph(PlotCrossSections(nullptr));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), " Cross sections (Fusion -> Residual)");
  EXPECT_EQ(graph->Plot(0).Curves().size(), 1u);
}

// Coulomb fission of 238U by hand (differential cross sections) from a model
// made for the plot; Escape closes the window. Either way the cached model and
// "DeexcitFunctionPoints" are as before.
TEST_F(CrossSectionPlotCommandTest, CoulombFissionFromAModelOfItsOwn) {
  gProjectile->Set(92, 146, 92);
  gProjectile->SetEnergy(1000);
  const ScopedValue<int> mechanism(gOptions->MainMechanism, static_cast<int>(kCoulombFission));
  const ScopedValue<int> postScission(gOptions->FisPostScissionEvaporation, 0);
  const ScopedValue<int> points(gOptions->FisDeexcitFunctionPoints, 1);
  const ScopedValue<int> chart(gTwoDimensionalPlot, 0);
  // The cached model is deliberately for another nucleus, Z = 90 and N = 140, while the beam is
  // 238U. Comparing the raw pointer afterwards shows that the very same object is back in the
  // cache, not an equal copy.
  gCoulombFissionCS.model = std::make_unique<FissionCS>(Celement(90, 140), kCoulombFission);
  const FissionCS* cached = gCoulombFissionCS.model.get();
  // The registered function takes the place of the dialog: it fills in the request and returns the
  // button pressed. It stays registered for both plots of this test and is removed at the end, as
  // later tests would otherwise get its answers.
  RegisterFissionPlotDialog(kCoulombFissionCrossSectionRequest, [](QWidget*, FissionPlotRequest& request) {
    request.type = {kPlotIsotopes, kAxisN, 0, 0};
    request.range.lower = request.range.upper = 50;
    request.mode = 1;
    request.values.lower = 20;    // MeV
    request.values.upper = 1000;  // mb/MeV
    return static_cast<int>(kIdOk);
  });
  std::unique_ptr<TGraph> graph(PlotCrossSections(nullptr));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Diff.Cross sections (Coulomb fission)");
  const TMyPlot& plot = graph->Plot(0);
  EXPECT_EQ(plot.Unit(), "mb/E");
  ASSERT_EQ(plot.Curves().size(), 1u);
  EXPECT_EQ(plot.Curves()[0].name, "Z=50");
  EXPECT_EQ(std::string(graph->GetNote(0)).rfind("--- Final CS ---   238U", 0), 0u) << graph->GetNote(0);
  // The hand-entered 1000 and 20 from the request must appear in the note, which shows that they
  // reached the model.
  EXPECT_EQ(std::string(graph->GetNote(1)).rfind("Diff.fission CS: 1000.00mb;     Ex.Energy: 20.0MeV;", 0), 0u)
      << graph->GetNote(1);
  EXPECT_EQ(gCoulombFissionCS.model.get(), cached);
  EXPECT_EQ(gOptions->FisDeexcitFunctionPoints, 1);
  graph->resize(1200, 850);
  testing_support::SaveRenderings(*graph, "coulomb_fission_cross_sections");
  // The first window has to go before the Escape part, because ShownGraph would find it there and
  // the check for null would fail.
  graph.reset();

  Channel().QueueEscapes(1);
  EXPECT_EQ(PlotCrossSections(nullptr), nullptr);
  EXPECT_EQ(ShownGraph(), nullptr);
  EXPECT_EQ(gAbortCalculation, 0);
  EXPECT_EQ(gCoulombFissionCS.model.get(), cached);
  EXPECT_EQ(gOptions->FisDeexcitFunctionPoints, 1);
  RegisterFissionPlotDialog(kCoulombFissionCrossSectionRequest, nullptr);
  gCoulombFissionCS = FissionModelCache();
}

// Fusion-fission hands an excitation function over to its own window; 9488
// presets it in the request.
TEST_F(CrossSectionPlotCommandTest, FusionFissionExcitationFunctionFromTheRequest) {
  const ScopedValue<int> mechanism(gOptions->MainMechanism, static_cast<int>(kFusionFission));
  const ScopedValue<int> points(gFusionPlotPoints, 16);
  const ScopedValue<unsigned char> channels(gShowFirstChanceFission, 0);
  gProjectile->Set(20, 28, 20);
  gProjectile->SetEnergy(5);
  bool preset = false;
  // The lambda refers to the local variable preset, so it must be unregistered before the test
  // returns; this is done right after the plot.
  RegisterFissionPlotDialog(kFusionFissionCrossSectionRequest, [&preset](QWidget*, FissionPlotRequest& request) {
    // Read before anything is changed, so it records what the command itself preset: energy
    // dependence on and a range that is not empty. Switching the residue off afterwards gives the
    // plain "Cross sections (Fusion)" title.
    preset = request.range.energyDependence == 1 && request.values.upper > request.values.lower;
    request.range.residualFunction = 0;
    return static_cast<int>(kIdOk);
  });
  EXPECT_EQ(PlotCrossSections(nullptr, true), nullptr);
  RegisterFissionPlotDialog(kFusionFissionCrossSectionRequest, nullptr);
  EXPECT_TRUE(preset);
  TGraph* graph = ShownGraph();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Cross sections (Fusion)");
}

// "Residual" of the fusion (18824) and fusion-fission (18830) plot dialogs
// runs the choose-nucleus dialog on the residue, which the button then names.
TEST_F(CrossSectionPlotCommandTest, ResidualChoosesTheResidue) {
  gProjectile->Set(20, 28, 20);
  gProjectile->SetEnergy(5);
  // Set once, before the loop. The second round again expects 57Cr on the button, so the 55Cr
  // chosen in the first round must have been dropped when the plot dialog was cancelled.
  gSettingNucleus->Set(24, 33, 24);
  for (const int mechanism : {kFusionResidue, kFusionFission}) {
    const ScopedValue<int> main(gOptions->MainMechanism, mechanism);
    std::string caption, before, after;
    WhenModalShows<ui::TFusionPlotDlg>([&](ui::TFusionPlotDlg& dialog) {
      before = dialog.Text(ui::kResidueButton);
      // Queued inside the outer handler and before the click on Residual, since that click runs
      // the chooser and returns only after it closes. The button text read next is therefore
      // already the new one. Only the mass is typed; Z stays 24, which turns 57Cr into 55Cr.
      WhenModalShows<ui::TCNSDlg>([&](ui::TCNSDlg& chooser) {
        caption = chooser.windowTitle().toStdString();
        TypeInto(chooser, ui::kMassEdit, "55");
        if (mechanism == kFusionResidue) testing_support::SaveRenderings(chooser, "residue");
        chooser.Command(kIdOk);
      });
      ClickControl(dialog, ui::kResidueButton);
      after = dialog.Text(ui::kResidueButton);
      dialog.Command(kIdCancel);
    });
    EXPECT_EQ(PlotCrossSections(nullptr, true), nullptr);
    EXPECT_EQ(caption, "Residue") << mechanism;
    EXPECT_EQ(before, "57Cr") << mechanism;
    EXPECT_EQ(after, "55Cr") << mechanism;
    EXPECT_TRUE(Channel().Messages().empty()) << mechanism;
  }
}

}  // namespace
}  // namespace zefa
