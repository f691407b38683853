/*
 * Drives the Monte Carlo fragment plot dialog, the plot windows it leads to and the fragment batch
 * dialog through real Qt widgets, with scripted clicks and typing. The dialogs exchange data with
 * the calculation through globals: OK writes gFissionKinematicsMCSettings and gFragmentPlotFinal,
 * which a plot window is then set up from, so the fixtures reset them around each test. Tests that
 * meet a modal dialog queue a handler before the click that opens it, because that click returns
 * only after the modal dialog has closed. Plot windows are painted once and then advanced slice by
 * slice by hand before their counters are read.
 */
#include "tools/dialogs/fragment_plot_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <string>

#include "deexcitation/tests/evaporation_fixture.h"
#include "editors/fission/differential_cross_section_dialog.h"
#include "foundation/escape_poll.h"
#include "plot/mc_counting_run.h"
#include "plot/window/monte_carlo_window.h"
#include "reactions/two_body_tables.h"
#include "testing/gui_harness.h"
#include "testing/scripted_user.h"
#include "testing/temp_folder.h"
#include "tools/calculators/fragment_batch.h"
#include "tools/calculators/kinematics_settings.h"
#include "tools/dialogs/fragment_batch_dialog.h"
#include "tools/dialogs/fragment_plot_windows.h"
#include "tools/dialogs/tests/kinematics_dialog_fixture.h"

namespace zefa::ui {
namespace {

using testing::ClickRadio;
using testing_support::ClickControl;
using testing_support::FindById;
using testing_support::TypeInto;

// Fixture that brings the dialog's global state to its defaults before and after each test, and
// supplies two sample reactions, an angular distribution and a lookup for the plot window. Any new
// global written by these dialogs has to be reset here too, or its value leaks into the next test.
class FragmentPlotDialogTest : public testing::EvaporationTest {
 protected:
  void SetUp() override {
    EvaporationTest::SetUp();
    // The reset follows the base SetUp and precedes any dialog, since dialogs take their first
    // edit values from these globals.
    gFissionKinematicsMCSettings = {};
    gFragmentPlotFinal = 1;
  }
  void TearDown() override {
    // Events still pending for closed windows are delivered first, while the globals and the base
    // fixture they may touch are still in place.
    QApplication::processEvents();
    gFissionKinematicsMCSettings = {};
    gFragmentPlotFinal = 1;
    // Showing a plot sets this to 1, as the plot window test checks, so it has to be put back for
    // the next test.
    gFissionRunState = 0;
    EvaporationTest::TearDown();
  }
  // 236U* at 20 MeV breaking up in flight at 1 MeV/u into 132Sn and 104Mo.
  static ReactionCinematiqueDistribution BreakUp() {
    // Charge and neutrons balance: 92 = 50 + 42 and 144 = 82 + 62. The final argument is true for
    // a break-up in flight and false for the two-body reactions below.
    return ReactionCinematiqueDistribution(1.0, Celement(92, 144, 92), 20, Celement(6, 6, 6), 0, Celement(50, 82, 50),
                                           0, Celement(42, 62, 42), 0, true);
  }

  // d(5 MeV/u) + 12C -> p + 13C, and a user's centre-of-mass angular distribution.
  static ReactionCinematiqueDistribution DeuteronOnCarbon() {
    // Both sides hold seven protons and seven neutrons: 1 + 6 on the left and, on the right, 1 + 6
    // protons and 0 + 7 neutrons.
    return ReactionCinematiqueDistribution(5, Celement(1, 1, 1), 0, Celement(6, 6, 6), 0, Celement(1, 0, 1), 0,
                                           Celement(6, 7, 6), 0, false);
  }
  static DifCcross UserAngles() {
    DifCcross user;
    // Pairs of angle in degrees and value, covering the full range from 0 to 180 and falling from
    // 10 to 1.
    user.SetAngularTable({{0, 10}, {60, 5}, {120, 2}, {180, 1}});
    return user;
  }
  // The last shown Monte Carlo plot window; null when none is shown.
  static TMcGraph* ShownPlot() {
    TMcGraph* window = nullptr;
    // Hidden windows are skipped because a closed plot can still be listed as a top-level widget.
    // With several visible plots the later one in Qt's list wins, which need not be the newest, so
    // a test should keep only one open.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* graph = qobject_cast<TMcGraph*>(w); graph && graph->isVisible()) window = graph;
    return window;
  }

  testing_support::ScriptedUser user_;
};

TEST_F(FragmentPlotDialogTest, OpensOnTheDefaultsAndCancelStoresNothing) {
  ReactionCinematiqueDistribution r = BreakUp();
  // The last argument selects the mode: 0 is the interactive dialog, while 1 and 2 are the batch
  // modes exercised further down.
  TFisDlgPlotDlg dialog(nullptr, gFissionKinematicsMCSettings, r, "BREAKUP (FISSION)", kBreakUpKinematics, nullptr, 0);
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "2D fragment plot (Monte Carlo)");
  // The plot kinds are radio buttons with consecutive ids, so the default kind 5 is the button at
  // kFpKindFirst + 5.
  EXPECT_TRUE(dialog.IsChecked(kFpKindFirst + 5));
  const char* edits[] = {"3000", "3000", "0.5", "0.5", "0", "0.1", "0", "0", "0", "1000"};
  // The ten edits also have consecutive ids starting at the horizontal acceptance. Inserting an id
  // among them would shift these expectations and the ones in the OK test.
  for (int k = 0; k < 10; ++k) EXPECT_EQ(dialog.Text(kFpHorizontalAcceptance + k), edits[k]) << k;
  for (int id : {kFpRectangle, kFpTargetNo, kFpSystematics, kFpFinalFragment})
    EXPECT_TRUE(dialog.IsChecked(id)) << id;
  EXPECT_FALSE(FindById(dialog, kFpBeamSpreadX)->isEnabled());
  EXPECT_FALSE(FindById(dialog, kFpBothMustPass)->isVisible());
  EXPECT_TRUE(FindById(dialog, kFpTkePlot)->isEnabled());
  EXPECT_EQ(dialog.Text(kFpNameC), Celement(50, 82).GetText(0));
  EXPECT_EQ(dialog.Text(kFpFinalC), dialog.Report().finalTextC);
  // The code is 1000 Z + N, so 132Sn gives 50 x 1000 + 82 = 50082. Opening the dialog already
  // fills this global, before any button is pressed.
  EXPECT_EQ(gFragmentPlotResults.codeC, 50082);
  EXPECT_EQ(gFragmentPlotResults.codeD, 42062);
  EXPECT_NE(dialog.Text(kFpTkeSystematics), " ");
  EXPECT_GT(dialog.Report().excitationC, 0);
  testing_support::SaveRenderings(dialog, "fragment_plot_dialog");

  // An edit is changed first so that Cancel has something to discard; the stored value must still
  // be the default 3000.
  TypeInto(dialog, kFpHorizontalAcceptance, "12");
  ClickControl(dialog, kIdCancel);
  EXPECT_EQ(dialog.result(), kIdCancel);
  EXPECT_EQ(gFissionKinematicsMCSettings.horizontalAcceptance, 3000);
  // In interactive mode Cancel only closes the dialog. The same button in batch mode raises this
  // flag.
  EXPECT_FALSE(gAbortCalculation);
}

// The beam's energy spread is per nucleon for an ion beam, in MeV for a
// neutron beam, as the first participant's energy above it.
TEST_F(FragmentPlotDialogTest, BeamEnergySpreadUnitFollowsTheBeam) {
  ReactionCinematiqueDistribution ion = BreakUp();
  // n + 12C -> p + 12B at 50 MeV. A neutron is a single nucleon, so the dialog gives its energy in
  // MeV and not per nucleon.
  ReactionCinematiqueDistribution neutron(50, Celement(0, 1, 0), 0, Celement(6, 6, 6), 0, Celement(1, 0, 1), 0,
                                          Celement(5, 7, 5), 0, false);
  const struct {
    ReactionCinematiqueDistribution* reaction;
    int type;
    const char* unit;
  } cases[] = {{&ion, kBreakUpKinematics, "MeV/u"}, {&neutron, kTwoBodyKinematics, "MeV"}};
  for (const auto& c : cases) {
    TFisDlgPlotDlg dialog(nullptr, gFissionKinematicsMCSettings, *c.reaction, "mode", c.type, nullptr, 0);
    dialog.show();
    EXPECT_EQ(dialog.Text(kFpBeamEnergySpreadUnit), c.unit);
    // The participant text ends its bracket differently by reaction type: "MeV/u)" for the
    // break-up but "MeV )" with a space for the two-body case, so the search string is assembled
    // to match.
    EXPECT_NE(dialog.Text(kFpFirstParticipant).find(std::string(c.unit) + (c.type == kTwoBodyKinematics ? " )" : ")")),
              std::string::npos)
        << dialog.Text(kFpFirstParticipant);
    if (c.type == kTwoBodyKinematics) testing_support::SaveRenderings(dialog, "fragment_plot_neutron");
  }
}

TEST_F(FragmentPlotDialogTest, OkStoresTheTenEditsInTheirOrderAndTheChoices) {
  ReactionCinematiqueDistribution r = BreakUp();
  TFisDlgPlotDlg dialog(nullptr, gFissionKinematicsMCSettings, r, "BREAKUP (FISSION)", kBreakUpKinematics, nullptr, 0);
  dialog.show();
  // The edits receive 11, 12, up to 20. Distinct values make a swapped pair of fields show up in
  // the comparison below.
  for (int k = 0; k < 10; ++k) dialog.SetText(kFpHorizontalAcceptance + k, std::to_string(11 + k));
  dialog.SetChecked(kFpKindFirst + 11);
  dialog.SetChecked(kFpEllipse);
  ClickRadio(dialog, kFpAddPartner);
  // The choice of whether both fragments must pass appears only once the partner is sampled; the
  // first test checks that it starts hidden.
  EXPECT_TRUE(FindById(dialog, kFpBothMustPass)->isVisible());
  ClickRadio(dialog, kFpExcitedFragment);
  // Plotting the excited fragment greys the acceptance edits out, yet their typed values are still
  // expected to be stored.
  EXPECT_FALSE(FindById(dialog, kFpHorizontalAcceptance)->isEnabled());
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(dialog.result(), kIdOk);
  const FissionKinematicsMCSettings& s = gFissionKinematicsMCSettings;
  // Listed in the order of the edit ids, so stored[k] belongs to kFpHorizontalAcceptance + k; the
  // struct's own field order plays no part.
  const double stored[] = {s.horizontalAcceptance, s.verticalAcceptance, s.horizontalJitter, s.verticalJitter,
                           s.beamEnergySpread,     s.targetResolution,   s.beamSpreadX,      s.beamSpreadY,
                           s.rigidityCentre,       s.rigidityWindow};
  for (int k = 0; k < 10; ++k) EXPECT_EQ(stored[k], 11 + k) << k;
  EXPECT_EQ(s.plotKind, 11);
  EXPECT_EQ(s.rectangularAcceptance, 0);
  EXPECT_EQ(s.samplePartner, 1);
  EXPECT_EQ(s.applyAcceptances, 1);  // the fragment choice is kept apart
  EXPECT_EQ(gFragmentPlotFinal, 0);
}

TEST_F(FragmentPlotDialogTest, BatchModeConfirmsItselfAndCancelAsksTheBatchToStop) {
  ReactionCinematiqueDistribution r = BreakUp();
  // Starts from the other choice, so that the 1 found after Execute can only have been written by
  // the batch dialog.
  gFragmentPlotFinal = 0;
  TFisDlgPlotDlg further(nullptr, gFissionKinematicsMCSettings, r, "BREAKUP (FISSION)", kBreakUpKinematics, nullptr,
                         2);
  // Mode 2 returns from Execute without a click. No handler is queued, so a dialog that waited for
  // the user would block the test here.
  EXPECT_EQ(further.Execute(), kIdOk);
  EXPECT_EQ(gFragmentPlotFinal, 1);  // a batch always plots C_final
  EXPECT_EQ(gFissionKinematicsMCSettings.furtherSwitch, 0);

  ReactionCinematiqueDistribution first = BreakUp();
  TFisDlgPlotDlg dialog(nullptr, gFissionKinematicsMCSettings, first, "BREAKUP (FISSION)", kBreakUpKinematics,
                        nullptr, 1);
  // Mode 1 is shown and operated by hand, with the excited fragment choice locked.
  dialog.show();
  EXPECT_FALSE(FindById(dialog, kFpExcitedFragment)->isEnabled());
  ClickControl(dialog, kIdCancel);
  // Cancel still ends with the OK result in this mode; the request to stop travels only through
  // gAbortCalculation.
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_TRUE(gAbortCalculation);
  // The fixture does not reset this flag, so a value left at 1 would reach the tests that follow.
  gAbortCalculation = 0;
}

TEST_F(FragmentPlotDialogTest, NegativeQSwitchesToTheCalculatorsExcitations) {
  // 12C splitting into two 6Li costs energy, so Q is negative. The unequal excitations 0.5 and
  // 0.25 show which fragment each displayed number came from.
  ReactionCinematiqueDistribution carbon(1.0, Celement(6, 6, 6), 0, Celement(6, 6, 6), 0, Celement(3, 3, 3), 0.5,
                                         Celement(3, 3, 3), 0.25, true);
  TFisDlgPlotDlg dialog(nullptr, gFissionKinematicsMCSettings, carbon, "BREAKUP (FISSION)", kBreakUpKinematics,
                        nullptr, 0);
  dialog.show();
  EXPECT_TRUE(dialog.Report().switchedToCalculator);
  EXPECT_FALSE(dialog.IsChecked(kFpSystematics));
  EXPECT_TRUE(dialog.IsChecked(kFpCalculatorExcitations));
  // The systematics choice is disabled as well as cleared, so the user cannot return to it for
  // this reaction.
  EXPECT_FALSE(FindById(dialog, kFpSystematics)->isEnabled());
  EXPECT_EQ(dialog.Text(kFpExcitationC), "0.5");
  EXPECT_EQ(dialog.Text(kFpExcitationD), "0.25");
  ClickControl(dialog, kIdOk);
  // The switch to the calculator's excitations is stored as 1; with the systematics in use the
  // batch test finds 0.
  EXPECT_EQ(gFissionKinematicsMCSettings.furtherSwitch, 1);
}

TEST_F(FragmentPlotDialogTest, PlotWindowOfTheFinalFragmentsWithAngleMarkers) {
  ReactionCinematiqueDistribution r = BreakUp();
  {
    TFisDlgPlotDlg dialog(nullptr, gFissionKinematicsMCSettings, r, "BREAKUP (FISSION)", kBreakUpKinematics, nullptr,
                          0);
    dialog.show();
    ClickRadio(dialog, kFpAddPartner);
    ClickControl(dialog, kIdOk);
  }
  FragmentPlotSetup setup;
  setup.settings = gFissionKinematicsMCSettings;
  setup.reactionType = kBreakUpKinematics;
  setup.beamEnergy = 1;
  // The guarded pointer turns null if the window is destroyed, so the assertion below also covers
  // a window that vanished at once.
  QPointer<TMcGraph> window = ShowFragmentPlot(nullptr, r, setup);
  ASSERT_TRUE(window);
  const std::string title = window->Title();
  // Position 0 means the title starts with the final ejectile; the residue follows after an
  // ampersand because the partner is sampled too.
  EXPECT_EQ(title.find(r.ejectileFinal->GetText(10)), 0u) << title;
  EXPECT_NE(title.find(" & " + r.residueFinal->GetText(10)), std::string::npos) << title;
  // The expected ending is exactly 27 characters long, so the substring and this literal have to
  // change together.
  EXPECT_EQ(title.substr(title.size() - 27), "fragment kinematics (final)");
  TMyPlot& plot = window->Plot(0);
  EXPECT_EQ(plot.XTitle(), "E [Lab-MeV/u]");
  EXPECT_EQ(plot.YTitle(), "Ax [Lab-mrad]");
  // The low marker is 1000 x pi/2, a right angle on an axis in mrad. It is larger than the high
  // marker, so code using the pair cannot assume low <= high.
  EXPECT_EQ(plot.YMarker().low, 1570.796326794895);
  EXPECT_EQ(plot.YMarker().high, 0.0);
  // Each acceptance is followed by its jitter in brackets: the default edits 3000 and 0.5, for
  // both directions.
  EXPECT_EQ(std::string(window->GetNote(2)), "Rectangle Ang.Acc.(mrad): H = +-3000.0(0.5); V = +-3000.0(0.5)");
  EXPECT_EQ(gFissionRunState, 1);  // the click started the run
  window->resize(900, 650);
  testing_support::Render(*window);  // a paint lays the cells
  window->SetSliceEvents(8000);
  // Slices are run directly, so the counts do not depend on how the event loop happens to schedule
  // them.
  for (int i = 0; i < 3; ++i) window->RunSlice();
  EXPECT_GT(window->Counters().PassedTotal(), 0);
  testing_support::SaveRenderings(*window, "fragment_plot_window");
  window->close();
}

TEST_F(FragmentPlotDialogTest, DifferentialCrossSectionDialogOpensItForATwoBodyReaction) {
  // The cross-section dialog reaches the fragment plot through this function pointer, which is
  // cleared at the end so that later tests start without the hook.
  gTwoBodyFragmentPlot = RunTwoBodyFragmentPlot;
  const ReactionCinematiqueDistribution dp = DeuteronOnCarbon();
  DifCcross user = UserAngles();
  T_DifCSFileDlg files(nullptr, &user, dp, kDifferentialUtility);
  files.show();
  // Queued before the click on the Monte Carlo button, since the plot dialog runs modally inside
  // that click.
  testing_support::WhenModalShows<TFisDlgPlotDlg>([](TFisDlgPlotDlg& plot) {
    EXPECT_EQ(plot.Text(kFpModeText), "TWO BODY reaction");
    EXPECT_FALSE(FindById(plot, kFpTkePlot)->isEnabled());  // no systematics for a two-body reaction
    EXPECT_TRUE(FindById(plot, kFpUserPicture)->isVisible());
    ClickControl(plot, kIdOk);
  });
  ClickControl(files, kDifMonteCarlo);
  TMcGraph* window = ShownPlot();
  ASSERT_NE(window, nullptr);
  EXPECT_NE(std::string(window->GetNote(1)).find("Ang.Distr.(CM): User"), std::string::npos);
  // The field's default is 0, as the first test shows, so a positive value was supplied on the way
  // from the reaction to the stored settings.
  EXPECT_GT(gFissionKinematicsMCSettings.rigidityCentre, 0);
  window->close();
  gTwoBodyFragmentPlot = nullptr;
}

// The differential cross-section dialog run modally, as the cross-section
// value dialog runs it: its "2D Kinematics (MC)" plot counts while the dialog
// is open, and stays open, counting, under the dialog's owner once it closed.
TEST_F(FragmentPlotDialogTest, TheTwoBodyPlotOfAModalDialogCountsAndOutlivesIt) {
  gTwoBodyFragmentPlot = RunTwoBodyFragmentPlot;
  const ReactionCinematiqueDistribution dp = DeuteronOnCarbon();
  DifCcross user = UserAngles();
  QWidget owner;
  QPointer<TMcGraph> window;
  double countedInTheDialog = 0;
  // Returns the running total of tried events. It accumulates over the life of the window, so a
  // later larger total proves that counting went on.
  const auto countSlices = [&window] {
    window->SetSliceEvents(8000);
    for (int i = 0; i < 3; ++i) window->RunSlice();
    return window->Counters().TriedTotal();
  };
  // Two handlers are nested: the outer one runs once the cross-section dialog is modal, and queues
  // the inner one for the plot dialog that its own click opens.
  testing_support::WhenModalShows<T_DifCSFileDlg>([&](T_DifCSFileDlg& files) {
    testing_support::WhenModalShows<TFisDlgPlotDlg>([](TFisDlgPlotDlg& plot) { ClickControl(plot, kIdOk); });
    ClickControl(files, kDifMonteCarlo);
    window = ShownPlot();
    ASSERT_TRUE(window);
    window->resize(900, 650);
    testing_support::Render(*window);  // a paint lays the cells
    countedInTheDialog = countSlices();
    // Closes the modal dialog, which lets Execute below return.
    ClickControl(files, kIdCancel);
  });
  {
    T_DifCSFileDlg files(&owner, &user, dp, kDifferentialInReaction);
    files.Execute();
  }
  EXPECT_GT(countedInTheDialog, 0);
  ASSERT_TRUE(window) << "the plot closed with its dialog";
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->parentWidget(), &owner);
  EXPECT_GT(countSlices(), countedInTheDialog);
  // Deleted by hand while its parent still exists; left alone, it would be destroyed together with
  // owner at the end of the test.
  delete window.data();
  gTwoBodyFragmentPlot = nullptr;
}

TEST_F(FragmentPlotDialogTest, TkePlotAndBatchChartsRender) {
  // 40Ca at 60 MeV: 17 splits with the barrier formula's excitation.
  const ReactionCinematique calcium(1, Celement(20, 20, 20), 60, Celement(6, 6), 0, Celement(12, 12, 12), 0,
                                    Celement(8, 8, 8), 0, true);
  QPointer<TGraph> tke = ShowTkeSplitPlot(nullptr, calcium);
  ASSERT_TRUE(tke);
  ASSERT_EQ(tke->PlotCount(), 2);
  // The midpoint (12 + 8) / 2 = 10 is also half the charge of calcium, the symmetric split.
  EXPECT_EQ(tke->Plot(0).XMarker().high, 10.0);  // between the charges 12 and 8
  EXPECT_NEAR(tke->Plot(0).XMarker().low, 2.00001, 1e-9);
  EXPECT_EQ(tke->Plot(1).YTitle(), "Average number of evaporated nucleons");
  // Every split from Z1 = 2 to 18 is drawn: no point on the frame, where the painter leaves it out.
  for (int p = 0; p < 2; ++p) {
    const ValueRange x = tke->Plot(p).HomeX(), y = tke->Plot(p).HomeY();
    for (const auto& c : tke->Plot(p).Curves()) {
      EXPECT_EQ(c.curve->GetXAt(0), 2);
      // GetN() is the index of the last point and not the number of points, hence the inclusive
      // loop bound below.
      EXPECT_EQ(c.curve->GetXAt(c.curve->GetN()), 18);
      for (int k = 0; k <= c.curve->GetN(); ++k) {
        // Strict comparisons on both axes, because a point equal to a range limit would sit on the
        // frame.
        EXPECT_TRUE(c.curve->GetXAt(k) > x.low && c.curve->GetXAt(k) < x.high) << c.name << " " << k;
        EXPECT_TRUE(c.curve->GetValue(k) > y.low && c.curve->GetValue(k) < y.high) << c.name << " " << k;
      }
    }
  }
  tke->resize(1000, 650);
  testing_support::SaveRenderings(*tke, "tke_split_plot");
  tke->close();

  // Four nuclides coded as 1000 Z + N. The zeros in the second and third entries check that the
  // charts are still built when a value is zero.
  FragmentBatch batch{{50082, 50080, 48080, 49081}, {1e3, 0, 5e2, 2e3}, {10, 20, 0, 50}, 3};
  const std::array<TGraph*, 2> charts = ShowFragmentBatchCharts(nullptr, batch, {"note 0", "note 1", " "});
  ASSERT_TRUE(charts[0] && charts[1]);
  EXPECT_EQ(charts[0]->Title(), "Fission fragment registration efficiency");
  EXPECT_EQ(charts[1]->Title(), "Final Fission Fragment Yields");
  for (int i = 0; i < 2; ++i) {
    charts[i]->resize(900, 650);
    testing_support::SaveRenderings(*charts[i], i == 0 ? "batch_efficiency" : "batch_yields");
    charts[i]->close();
  }
}

// Adds the batch dialog's remembered file names and event number to the reset state. They are
// restored on both sides, since the dialog writes them as soon as a list is read or OK is
// accepted.
class FragmentBatchDialogTest : public FragmentPlotDialogTest {
 protected:
  void SetUp() override {
    FragmentPlotDialogTest::SetUp();
    gFragmentBatchListFile.clear();
    gFragmentBatchOutputFile.clear();
    gFragmentBatchEvents = 1e5;
  }
  void TearDown() override {
    gFragmentBatchListFile.clear();
    gFragmentBatchOutputFile.clear();
    gFragmentBatchEvents = 1e5;
    FragmentPlotDialogTest::TearDown();
  }
};

TEST_F(FragmentBatchDialogTest, WithoutAListNothingCanStart) {
  // Starts at -1, so the 0 expected below must have been written by the dialog through the
  // pointer.
  int count = -1;
  TES_BatchDlg dialog(nullptr, &count);
  dialog.show();
  EXPECT_EQ(count, 0);
  // The casts give the braced list a single element type, as the ids come from different
  // enumerations.
  for (int id : {static_cast<int>(kIdOk), static_cast<int>(kFbView), static_cast<int>(kFbOutputBrowse)})
    EXPECT_FALSE(FindById(dialog, id)->isEnabled()) << id;
  EXPECT_EQ(dialog.Text(kFbEvents), "1.00e+05");
  EXPECT_EQ(dialog.Text(kFbInputName), " ");
}

TEST_F(FragmentBatchDialogTest, ListInTheCrossSectionFolderGivesItsOutputAndTheEventsAreChecked) {
  // The second row leaves out its third value and is still counted, giving three rows.
  folder_.Write("list.zn", "50 82 1e3\n50 80\n48 80 5e2\n");
  // A bare name is looked up in the cross-section folder. The output name is derived from it by
  // adding _out before the extension, and is stored with its full path.
  gFragmentBatchListFile = "list.zn";
  int count = 0;
  TES_BatchDlg dialog(nullptr, &count);
  dialog.show();
  EXPECT_EQ(count, 3);
  EXPECT_EQ(dialog.Text(kFbCount), "3");
  EXPECT_EQ(dialog.Text(kFbInputName), "list.zn");
  EXPECT_EQ(dialog.Text(kFbOutputName), "list_out.zn");
  EXPECT_EQ(gFragmentBatchOutputFile, folder_.Path() + "/list_out.zn");
  EXPECT_TRUE(FindById(dialog, kIdOk)->isEnabled());
  testing_support::SaveRenderings(dialog, "fragment_batch_dialog");
  // One value too small and one too large; each keeps the dialog open with a message, while 2.5e4
  // below is accepted.
  for (const char* refused : {"5", "2e8"}) {
    TypeInto(dialog, kFbEvents, refused);
    ClickControl(dialog, kIdOk);
    EXPECT_TRUE(dialog.isVisible()) << refused;
    ASSERT_FALSE(Recorder().Messages().empty());
    // Messages accumulate over the loop, so the newest one is read.
    EXPECT_EQ(Recorder().Messages().back().text, "Check \"Number of event to play\" value");
    EXPECT_EQ(Recorder().Messages().back().caption, "Non-acceptable value!");
  }
  TypeInto(dialog, kFbEvents, "2.5e4");
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(dialog.result(), kIdOk);
  EXPECT_EQ(gFragmentBatchEvents, 2.5e4);
}

}  // namespace
}  // namespace zefa::ui
