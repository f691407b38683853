/*
 * Exercises the fusion mechanism dialog, its table of details and the graphs opened from its
 * buttons. The fixture supplies a light beam by default, and UseLeadTarget switches to a heavy
 * system before a dialog is built. The dialog computes the reaction and its limiting angular
 * momenta from the globals, writes accepted cells straight into gOptions, and restores the whole
 * fusion block on Cancel. The plot tests click a button, find the new graph among the dialog's
 * children, and compare its curves with the dialog's own Reaction() and Momenta(). They also check
 * that drawing leaves the reaction and the evaporation settings unchanged.
 */
#include "editors/fission/fusion_mechanism_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/command_ids.h"
#include "beamline/tests/line_fixture.h"
#include "editors/fission/fusion_details.h"
#include "foundation/charge_state_setting.h"
#include "foundation/projectile.h"
#include "platform/ui/command_target.h"
#include "plot/plot_content.h"
#include "plot/window/graph_window.h"
#include "deexcitation/reaction_new.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "editors/fission/tests/press.h"
#include "testing/gui_harness.h"
#include "testing/recording_main_window.h"
#include "testing/scripted_user.h"

namespace zefa::ui {
namespace {

using testing::LineTest;
using testing::Press;
using testing_support::ClickControl;
using testing_support::FindControl;
using testing_support::LeaveField;
using testing_support::TypeInto;

// Types the text into the cell and moves on, as a user does.
void EnterCell(QWidget& dialog, int cell, const QString& text) {
  TypeInto(dialog, cell, text);
  // Leaving the cell is the step that stores the number; TypeInto alone does not.
  LeaveField(dialog, cell);
}

class FusionDialogTest : public LineTest {
 protected:
  void SetUp() override {
    LineTest::SetUp();
    saved_ = *gOptions;
    gProjectile = &beam_;
    gSelectedNucleus = &selected_;
    gSettingNucleus = &selected_;
    gMainWindowTarget = &mainWindow_;
  }
  // The globals are cleared after the queued events have run and before the members they point at
  // are destroyed.
  void TearDown() override {
    QApplication::processEvents();
    gMainWindowTarget = nullptr;
    gSettingNucleus = nullptr;
    gSelectedNucleus = nullptr;
    gProjectile = nullptr;
    *gOptions = saved_;
    LineTest::TearDown();
  }
  void UseLeadTarget() {
    // Assigning to beam_ keeps its address, so gProjectile stays valid. The values are 48Ca at 5
    // MeV/u. Call this before creating the dialog, and before changing the energy, which it sets
    // back to 5.
    beam_ = Cproj(20, 28, 20, 5, 1, 0);
    gTargetBlock->Material().SetComponentZ(0, 82, true);
  }
  static bool Enabled(QWidget& dialog, int id) { return FindControl<QWidget>(dialog, id)->isEnabled(); }

  testing_support::ScriptedUser user_;
  testing_support::RecordingMainWindow mainWindow_;
  Cproj beam_{6, 6, 6, 10, 1, 0};
  Creglage selected_{10, 11};

 private:
  ProgramOptions saved_;
};

TEST_F(FusionDialogTest, LightCompoundHasNoBarfitMomentumSoFisRotIsForced) {
  gOptions->VanishMode = 0;
  // The second argument selects how the dialog is used: with 0 the fission-properties button is
  // hidden, and with 1, as in the next test, the title is "Fusion -> Fission".
  TMechanismFusionDlg dialog(nullptr, 0);
  dialog.Create();
  EXPECT_LT(dialog.Momenta().LvanishBarfit, 1);
  // Creating the dialog has already replaced mode 0, because the Barfit momentum is below 1 and
  // that choice would have nothing to work with.
  EXPECT_EQ(gOptions->VanishMode, 1);
  EXPECT_FALSE(Enabled(dialog, kFusVanishBarfit));
  EXPECT_TRUE(FindControl<QAbstractButton>(dialog, kFusVanishFisRot)->isChecked());
  EXPECT_FALSE(FindControl<QWidget>(dialog, kFusFissionPropertiesButton)->isVisibleTo(&dialog));
  ClickControl(dialog, kIdCancel);
  // The forced change is undone like one made by the user.
  EXPECT_EQ(gOptions->VanishMode, 0);
}

TEST_F(FusionDialogTest, HeavyCompoundKeepsBarfitAndShowsTheMomenta) {
  UseLeadTarget();
  gOptions->VanishMode = 0;
  TMechanismFusionDlg dialog(nullptr, 1);
  dialog.Create();
  EXPECT_GE(dialog.Momenta().LvanishBarfit, 1);
  EXPECT_EQ(gOptions->VanishMode, 0);
  EXPECT_TRUE(Enabled(dialog, kFusVanishBarfit));
  EXPECT_EQ(dialog.windowTitle().toStdString(), "Fusion -> Fission");
  EXPECT_EQ(FindControl<QLabel>(dialog, kFusLvanishText)->text().toStdString(),
            std::to_string(dialog.Momenta().LvanishBarfit));
  // This press switches the vanishing off, so the label loses its number and the choice between
  // the two methods is disabled.
  Press(dialog, kFusVanishingBox);
  EXPECT_EQ(FindControl<QLabel>(dialog, kFusLvanishText)->text().toStdString(), "-");
  EXPECT_FALSE(Enabled(dialog, kFusVanishFisRot));
  testing_support::SaveRenderings(dialog, "fusion_mechanism");
  dialog.close();
}

// The cells are stored as typed, as the document keeps them (a value of 0 was raised to 0.01
// without a word; the model takes its least values where it uses them).
TEST_F(FusionDialogTest, CellsAreStoredAsTypedAndCancelRestoresTheBlock) {
  // A copy of the fusion options as one block, so the comparison after Cancel covers the fields
  // that this test does not name.
  const FusionOptionBlock before = FusionOptionBlock::Of(*gOptions);
  TMechanismFusionDlg dialog(nullptr, 0);
  dialog.Create();
  FindControl<QLineEdit>(dialog, kFusDiffusenessCell)->clear();
  EXPECT_EQ(gOptions->FusionDiffuseness, before.FusionDiffuseness);  // an empty cell is no number
  EnterCell(dialog, kFusDiffusenessCell, "0");
  EXPECT_EQ(gOptions->FusionDiffuseness, 0);
  EnterCell(dialog, kFusR0Cell, "0");
  EXPECT_EQ(gOptions->WSR0, 0);
  EnterCell(dialog, kFusV0Cell, "0");
  EXPECT_EQ(gOptions->WSV0, 0);
  EnterCell(dialog, kFusHOmegaCell, "4.5");
  EXPECT_EQ(gOptions->HOmega, 4.5);
  Press(dialog, kFusClassical);
  Press(dialog, kFusBass);
  Press(dialog, kFusPcnBox);
  Press(dialog, kFusVanishingBox);
  EXPECT_EQ(gOptions->BarrierShape, 0);
  EXPECT_EQ(gOptions->Potential, 0);
  // The V0 cell is closed once Bass is the potential, and the HOmega cell once the barrier is
  // classical.
  EXPECT_FALSE(Enabled(dialog, kFusV0Cell));
  EXPECT_FALSE(Enabled(dialog, kFusHOmegaCell));
  ClickControl(dialog, kIdCancel);
  const FusionOptionBlock after = FusionOptionBlock::Of(*gOptions);
  EXPECT_TRUE(after == before);
  EXPECT_TRUE(mainWindow_.commands.empty());
}

// A cell is stored when the user leaves it with an accepted number: not the steps of typing
// ("0.3" on the way to "0.3x"); a refused text is named and changes nothing, and the momenta
// are not shown while it stands.
TEST_F(FusionDialogTest, RefusedCellKeepsItsSettingAndShowsNoMomenta) {
  UseLeadTarget();
  const double diffuseness = gOptions->FusionDiffuseness;
  TMechanismFusionDlg dialog(nullptr, 0);
  dialog.Create();
  // Reads the label afresh at each call, so the same id can be compared before and after a change.
  auto shown = [&](int id) { return FindControl<QLabel>(dialog, id)->text().toStdString(); };
  const std::string critical = shown(kFusLcriticalText);
  TypeInto(dialog, kFusDiffusenessCell, "0.3x");
  // The text has been typed but the cell not yet left, so neither a store nor a message has
  // happened.
  EXPECT_EQ(gOptions->FusionDiffuseness, diffuseness);
  LeaveField(dialog, kFusDiffusenessCell);
  ASSERT_EQ(user_.Channel().Messages().size(), 1u);
  EXPECT_EQ(user_.Channel().Messages()[0].text, "Fusion L-diffuseness must be a number from 0 to 1e+20; \"0.3x\" was typed.");
  EXPECT_EQ(gOptions->FusionDiffuseness, diffuseness);
  // The refusal alone does not touch the labels; they still show the values from before. The next
  // press makes the dialog recompute, finds the bad cell and replaces the momenta with "-".
  EXPECT_EQ(shown(kFusLcriticalText), critical);
  Press(dialog, kFusPcnBox);
  EXPECT_EQ(gOptions->FusionDiffuseness, diffuseness);
  for (int id : {kFusLcriticalText, kFusLmaxRintText, kFusLdirectText}) EXPECT_EQ(shown(id), "-") << id;
  // An accepted number, read as 0.2, is stored and brings the momenta back.
  EnterCell(dialog, kFusDiffusenessCell, "2e-1");
  EXPECT_EQ(gOptions->FusionDiffuseness, 0.2);
  EXPECT_NE(shown(kFusLcriticalText), "-");
  ClickControl(dialog, kIdCancel);
}

TEST_F(FusionDialogTest, OkClearsTheModelCachesThenRefreshes) {
  TMechanismFusionDlg dialog(nullptr, 0);
  dialog.Create();
  // The cell is not left explicitly here: OK must pick up the typed value by itself.
  TypeInto(dialog, kFusDiffusenessCell, "2");
  ClickControl(dialog, kIdOk);
  EXPECT_EQ(gOptions->FusionDiffuseness, 2);
  // The order matters: the caches are emptied first, so the refresh cannot show results of the old
  // settings.
  EXPECT_EQ(mainWindow_.commands, (std::vector<int>{kCmClearModelCaches, kCmRefreshSetupAndMenus}));
}

TEST(FusionDetails, ValuesAndNotesAtTheirColumns) {
  FusionDetailsText t;
  t.SettingsRow("Fusion L-diffuseness", "1.00");
  t.Row("L critical", "27", "(E crit=3.1 MeV)");
  // A label that reaches the value column must not push the value to the right; 5.5 is still
  // expected exactly at kValueColumn.
  t.Row("A label as long as the value column", "5.5");
  t.Row("Fusion-Fission", "1.000e+00");
  // Marks the row added last by putting an underscore in its first column, where rows otherwise
  // begin with a blank.
  t.MarkLast();
  const auto& lines = t.Lines();
  // Two leading blanks and the 20 characters of the label make 22.
  EXPECT_EQ(lines[0].substr(0, 22), "  Fusion L-diffuseness");
  EXPECT_EQ(lines[0].find("1.00"), size_t(kSettingsValueColumn));
  EXPECT_EQ(lines[1].find("27"), size_t(kValueColumn));
  EXPECT_EQ(lines[1].find("(E crit"), size_t(kNoteColumn));
  EXPECT_EQ(lines[2].substr(kValueColumn, 3), "5.5");
  EXPECT_EQ(lines[3][0], '_');
}

TEST_F(FusionDialogTest, DetailsListNeverCapture) {
  TMechanismFusionDlg dialog(nullptr, 0);
  dialog.Create();
  const std::vector<std::string> lines = dialog.DetailsLines();
  // Records that the row was met at all; without it the check inside the loop would pass on a
  // table that has no such row.
  bool interaction = false;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("Capture"), std::string::npos) << line;
    // rfind with position 0 tests whether the line begins with this text.
    if (line.rfind("  Interaction", 0) == 0) {
      interaction = true;
      EXPECT_NE(line[kValueColumn], ' ') << line;
    }
    if (line.rfind("  Nuclear Potential", 0) == 0) {
      EXPECT_EQ(line.substr(kSettingsValueColumn), "Wood-Saxon");
    }
  }
  EXPECT_TRUE(interaction);
  dialog.close();
}

// Returns the names in the order of Curves(), which the tests below rely on when they index or
// compare them.
std::vector<std::string> CurveNames(const TMyPlot& plot) {
  std::vector<std::string> names;
  for (const PlotCurve& curve : plot.Curves()) names.push_back(curve.name);
  return names;
}

TEST_F(FusionDialogTest, PartialCrossSectionPlotNeverDrawsCapture) {
  UseLeadTarget();
  TMechanismFusionDlg dialog(nullptr, 0);
  dialog.Create();
  ClickControl(dialog, kFusPartialPlot);
  // The graph is created as a child of the dialog. It is closed before the dialog so that each
  // window goes through its own closing.
  auto* graph = dialog.findChild<TGraph*>();
  ASSERT_NE(graph, nullptr);
  const std::vector<std::string> names = CurveNames(graph->Plot(0));
  // Counting instead of searching also catches a curve that is drawn twice.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Capture"), 0);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Interaction"), 1);
  EXPECT_EQ(std::count(names.begin(), names.end(), "Compound"), 1);
  EXPECT_EQ(std::string(graph->GetNote(1)).rfind("Cross Sections[mb] : Intr=", 0), 0u);
  graph->close();
  dialog.close();
}

TEST_F(FusionDialogTest, BassPlotDrawsOnlyClassicalWhenBothCrossSectionsAgree) {
  struct Case {
    double energy;  // MeV/u
    std::vector<std::string> curves;
  };
  // Below the barrier only the parabolic barrier lets the nuclei fuse; well above it both agree.
  for (const Case& c : {Case{1.0, {"Classical", "Quantum-Mechanical"}}, Case{6.0, {"Classical"}}}) {
    SCOPED_TRACE(c.energy);
    UseLeadTarget();
    // Set after UseLeadTarget, which would put the energy back to 5 MeV/u, and before the dialog
    // is created, so that its reaction is computed at this energy.
    beam_.SetEnergy(c.energy);
    TMechanismFusionDlg dialog(nullptr, 0);
    dialog.Create();
    ClickControl(dialog, kFusBassPlot);
    auto* graph = dialog.findChild<TGraph*>();
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->PlotCount(), 2);
    EXPECT_EQ(CurveNames(graph->Plot(0)), c.curves);
    EXPECT_EQ(CurveNames(graph->Plot(1)), std::vector<std::string>{"Potential energy (L=0)"});
    graph->close();
    dialog.close();
  }
}

TEST_F(FusionDialogTest, PotentialPlotShowsComponentsAndTotals) {
  UseLeadTarget();
  TMechanismFusionDlg dialog(nullptr, 0);
  dialog.Create();
  ClickControl(dialog, kFusPotentialPlot);
  auto* graph = dialog.findChild<TGraph*>();
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->PlotCount(), 2);
  const std::vector<std::string> components = CurveNames(graph->Plot(0));
  // The count is asserted first because the lines below index up to the last element.
  ASSERT_EQ(components.size(), 5u);
  EXPECT_EQ(components[0], "V_nuclear");
  EXPECT_EQ(components[4], "V_centrifugal at Lmax");
  const std::vector<std::string> totals = CurveNames(graph->Plot(1));
  ASSERT_EQ(totals.size(), 6u);
  EXPECT_EQ(totals[5], "V_total at L=40");
  // The centre-of-mass energy lies inside the range of the totals.
  EXPECT_GT(graph->Plot(1).YMarker().high, 0);
  graph->close();
  dialog.close();
}

TEST_F(FusionDialogTest, BarrierPlotKeepsTheReactionsBarrier) {
  UseLeadTarget();
  TMechanismFusionDlg dialog(nullptr, 0);
  dialog.Create();
  // Taken before the click: the plot works out barriers in several ways, and none of them may
  // remain in the dialog's reaction. The comparison afterwards is exact, with no tolerance.
  const double barrier = dialog.Reaction()->barrierValue;
  ClickControl(dialog, kFusBarrierPlot);
  auto* graph = dialog.findChild<TGraph*>();
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->PlotCount(), 2);
  EXPECT_EQ(CurveNames(graph->Plot(0)),
            (std::vector<std::string>{"Barrier (R-fixed @ Rint)", "Barrier (R-calc)", "Barrier (Bass, R-fixed @ Rint)"}));
  EXPECT_EQ(CurveNames(graph->Plot(1)).size(), 4u);
  EXPECT_EQ(dialog.Reaction()->barrierValue, barrier);
  graph->close();
  dialog.close();
}

TEST_F(FusionDialogTest, ProbabilityPlotDrawsPenetrationFormationAndChannels) {
  struct Case {
    int Z, N;       // beam on 208Pb
    double E;       // MeV/u, above the barrier
    bool logLeft;   // P_CN at L = 0 below 0.01 although P_CN is off
  };
  for (const Case& c : {Case{20, 28, 5, false}, Case{26, 32, 6, true}}) {
    SCOPED_TRACE(c.Z);
    UseLeadTarget();
    // Replaces the beam that UseLeadTarget has just set; what is kept from that call is the
    // target. The second case is 58Fe at 6 MeV/u.
    beam_ = Cproj(c.Z, c.N, c.Z, c.E, 1, 0);
    // Both options are switched to 0 before the dialog reads them. The plot must still show P_CN
    // and the smooth transmission, which do not depend on these switches.
    gOptions->PCN = 0;
    gOptions->BarrierShape = 0;
    // Copies of the evaporation settings, which must be the same after the channel probabilities
    // have been worked out.
    const ChannelSwitches channels = gEvaporationChannels;
    const int points = gEvaporationSettings.NPevaporation;
    TMechanismFusionDlg dialog(nullptr, 0);
    dialog.Create();
    const double barrier = dialog.Reaction()->barrierValue;
    ClickControl(dialog, kFusProbabilityPlot);
    EXPECT_EQ(gEvaporationChannels, channels);
    EXPECT_EQ(gEvaporationSettings.NPevaporation, points);
    EXPECT_EQ(dialog.Reaction()->barrierValue, barrier);
    auto* graph = dialog.findChild<TGraph*>();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->windowTitle().toStdString(), "Probabilities as f (L)");
    ASSERT_EQ(graph->PlotCount(), 2);
    const TMyPlot& left = graph->Plot(0);
    EXPECT_EQ(CurveNames(left), (std::vector<std::string>{"P_CN(L) - compound formation", "T(L) - penetration"}));
    EXPECT_EQ(CurveNames(graph->Plot(1)), (std::vector<std::string>{"Evaporation", "1st chance Fission", "Breakup"}));
    // A probability below 0.01 at L = 0 would lie flat on a linear axis, so the left plot turns
    // logarithmic in that case alone.
    EXPECT_EQ(left.YLog(), c.logLeft);
    EXPECT_TRUE(graph->Plot(1).YLog());
    const double Lplot = dialog.Reaction()->MaxAngularMomentum() + 20;
    const distribution& penetration = *left.Curves()[1].curve;
    // The curve goes 20 units beyond the largest angular momentum, with one point per L starting
    // at 0. GetN is the last index, so it equals the whole part of that limit.
    ASSERT_EQ(penetration.GetN(), static_cast<int>(Lplot));
    // The transmission whatever the barrier-shape option: 1 at L = 0 above the
    // barrier, falling through 1/2 where the barrier at L passes E_CM.
    EXPECT_EQ(penetration.GetValue(0), 1.0);
    EXPECT_LT(penetration.GetValue(penetration.GetN()), 0.5);
    // Each value may exceed the one before by rounding at most, hence the margin of 1e-12.
    for (int i = 1; i <= penetration.GetN(); ++i)
      EXPECT_LE(penetration.GetValue(i), penetration.GetValue(i - 1) + 1e-12);
    EXPECT_EQ(left.YMarker().high, 1.0);
    if (!c.logLeft) testing_support::SaveRenderings(*graph, "fusion_probabilities");
    graph->close();
    dialog.close();
  }
}

TEST_F(FusionDialogTest, PotentialMapHoldsTheCellsOfVAndItsSteps) {
  UseLeadTarget();
  TMechanismFusionDlg dialog(nullptr, 0);
  dialog.Create();
  ClickControl(dialog, kFusMapPlot);
  auto* graph = dialog.findChild<TGraph*>();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Mode(), kPlotChart);
  ASSERT_EQ(graph->PlotCount(), 2);
  const ReactionNew& r = *dialog.Reaction();
  // The map must reach past the critical momentum, the largest momentum and 10, whichever is
  // highest. With 27 and 60, for example, the limit is 60.5 + 1 = 61.5, which gives 62 rows for L
  // = 0..61.
  const double Ltop = std::max<double>(dialog.Momenta().Lcritical, std::max(10.0, r.MaxAngularMomentum() + 0.5)) + 1;
  const int rows = static_cast<int>(Ltop) + 1;
  const TMyPlot& upper = graph->Plot(0);
  const TMyPlot& lower = graph->Plot(1);
  EXPECT_EQ(upper.Mode(), kPlotChart);
  EXPECT_EQ(lower.Mode(), kPlotChart);
  EXPECT_EQ(upper.Title(), " V = f(R,L)");
  EXPECT_EQ(lower.Title(), " dV/dR = df(R,L)/dR");
  // 100 distances per L; the first step of each row is not drawn.
  const std::vector<PlotCell>& V = upper.Cells();
  const std::vector<PlotCell>& dV = lower.Cells();
  ASSERT_EQ(static_cast<int>(V.size()), 100 * rows);
  ASSERT_EQ(static_cast<int>(dV.size()), 99 * rows);
  // The distances go from 0.8 of the summed sharp radii, inside contact, to 3 beyond Rint.
  EXPECT_NEAR(V.front().x, 0.8 * r.sumSharpRadii, 1e-9);
  EXPECT_NEAR(V.back().x, r.Rint + 3, 1e-9);
  EXPECT_EQ(V.back().y, rows - 1);
  for (int L = 0; L < rows; ++L) {
    SCOPED_TRACE(L);
    // One inner column per row is recomputed from the reaction, which would reveal swapped axes or
    // a shifted row.
    EXPECT_NEAR(V[100 * L + 37].value, r.TotalPotential(V[100 * L + 37].x, L, -1), 1e-9);
    // The steps of a row add up to the change of V over the row.
    double sum = 0;
    // The sum collapses to last minus first only if the cells hold plain differences, not
    // differences divided by the step in R.
    for (int j = 0; j < 99; ++j) sum += dV[99 * L + j].value;
    EXPECT_NEAR(sum, V[100 * L + 99].value - V[100 * L].value, 1e-8);
  }
  // The upper colours span the barrier at L = 0 and the touching nuclei at the grazing L.
  const double corners[] = {r.TotalPotential(r.sumSharpRadii, 0, -1),
                            r.TotalPotential(0.8 * r.sumSharpRadii, r.Lgrazing2, -1),
                            r.TotalPotential(r.Rint, 0, -1)};
  const double low = *std::min_element(std::begin(corners), std::end(corners));
  const double high = *std::max_element(std::begin(corners), std::end(corners));
  EXPECT_FALSE(upper.GetZScale().log);
  EXPECT_NEAR(upper.GetZScale().linearMin, low, 1e-9);
  // The span is held to at least 1 before it is divided among the colours, so nearly equal corners
  // cannot give a step close to 0.
  EXPECT_NEAR(upper.GetZScale().linearStep, std::max(1.0, high - low) / kColourLevels, 1e-9);
  // Steps grow inside the barrier: the lower scale starts at 0.
  EXPECT_EQ(lower.GetZScale().linearMin, 0.0);
  EXPECT_GT(lower.GetZScale().linearStep, 0.0);
  EXPECT_EQ(upper.IdentSettings().labels.show, 2);
  // The marker sits at the critical momentum that the dialog itself shows.
  EXPECT_EQ(upper.YMarker().high, dialog.Momenta().Lcritical);
  testing_support::SaveRenderings(*graph, "fusion_potential_map");
  graph->close();
  dialog.close();
}

}  // namespace
}  // namespace zefa::ui
