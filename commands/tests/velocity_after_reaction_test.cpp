// Velocity after reaction on the started program with a 40Ar beam on its
// beryllium target: the partners of the two-body curve, the centre-of-mass
// ratio by hand, the chart-line and energy grids, the curve of the model in
// use, the option put back, and the command's dialog, window and messages.

#include "commands/velocity_after_reaction.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <string>
#include <vector>

#include "app/frame.h"
#include "app/tests/program_fixture.h"
#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "commands/fission_plot_request.h"
#include "commands/fission_property_command.h"
#include "commands/fission_plot_requests.h"
#include "commands/velocity_after_reaction_command.h"
#include "foundation/charge_state_setting.h"
#include "foundation/compound.h"
#include "foundation/constants.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "foundation/scoped_value.h"
#include "plot/chart_axes.h"
#include "plot/fission_plot_choice.h"
#include "plot/my_plot.h"
#include "plot/plot_type_choice.h"
#include "plot/window/fission_plot_dialogs.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "plot/window/graph_window.h"
#include "platform/ui/command_ids.h"
#include "reactions/fission_model_cache.h"
#include "reactions/fragment_velocity.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "testing/gui_harness.h"

namespace zefa {
namespace {

using testing::ProgramTest;

using testing_support::ClickControl;
using testing_support::TypeInto;
using testing_support::WhenModalShows;

// Each test starts the program anew with 40Ar at 140 MeV/u on the first component of the target
// block. Tests that change the projectile or the target material rely on the next SetUp to set the
// beam again and on ProgramTest for the rest.
class VelocityAfterReactionTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The program must have started before the lines below, which dereference gProjectile and
    // gTargetBlock. The assertion on Z = 4 guards the numbers worked by hand for beryllium.
    ASSERT_EQ(Start(), 0);
    gProjectile->Set(18, 22, 18);
    gProjectile->SetEnergy(140);
    ASSERT_EQ(gTargetBlock->Material().GetComponentZ(0), 4);
    // Projectile and target are copied into reaction_, so a later gProjectile->Set does not reach
    // them. The material is a pointer into the target block and follows changes made there.
    reaction_ = VelocityReaction{*gProjectile, *TargetNucleus(), &gTargetBlock->Material(), 0.0};
  }
  void TearDown() override {
    // topLevelWidgets returns a list of its own, so deleting a window inside the loop does not
    // disturb the iteration. The plot windows go before the base class takes the program down.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (qobject_cast<TGraph*>(w)) delete w;
    ProgramTest::TearDown();
  }
  // Answers the plot-type dialog with isotopes of Z = 16 against A.
  static void ChooseSulphurIsotopes() {
    // The answer has to be registered before the command runs, because the modal dialog holds the
    // command until it is closed.
    WhenModalShows<ui::TPlotCS2Dlg>([](ui::TPlotCS2Dlg& dialog) {
      ClickControl(dialog, ui::kPlotTypeRadio + kPlotIsotopes);
      TypeInto(dialog, ui::kLowerLimitEdit, "16");
      ClickControl(dialog, kIdOk);
    });
  }
  TGraph* RunCommand() {
    ChooseSulphurIsotopes();
    return CmVelocityAfterReaction(nullptr);
  }
  // The plot window the command opened.
  static TGraph* ShownVelocityGraph() {
    // With several plot windows open the last one in Qt's list wins, so tests call this while a
    // single one exists. Without a window the result is null.
    TGraph* graph = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* shown = qobject_cast<TGraph*>(w)) graph = shown;
    return graph;
  }

  VelocityReaction reaction_;
};

// The partners follow from adding up protons and neutrons: 18 + 4 - 16 = 6 and 22 + 5 - 22 = 5
// give 11C. The second case leaves Z = 0 and the third N = 22 + 5 - 30 = -3, so both fall back to
// beam and target.
TEST_F(VelocityAfterReactionTest, TwoBodyResidueOrProjectileAndTarget) {
  const struct {
    int Z, N;               // fragment
    int ejectileZ, residueZ, residueN;
  } cases[] = {
      {16, 22, 16, 6, 5},    // 40Ar + 9Be -> 38S + 11C
      {22, 27, 18, 0, 0},    // no residue of Z 0: 40Ar + 9Be
      {10, 30, 18, 4, 5},    // N of the residue below 0
  };
  for (const auto& c : cases) {
    const auto [ejectile, residue] = TwoBodyPartners(reaction_, Celement(c.Z, c.N));
    EXPECT_EQ(ejectile.GetZ(), c.ejectileZ) << c.Z << " " << c.N;
    // A residueZ of 0 in the table marks the fallback case, where N of the beam and Z of the
    // target are checked instead. The third case spells out the same fallback as 4 and 5.
    if (c.residueZ == 0) {
      EXPECT_EQ(ejectile.GetN(), 22);
      EXPECT_EQ(residue.GetZ(), 4);
    } else {
      EXPECT_EQ(residue.GetZ(), c.residueZ);
      EXPECT_EQ(residue.GetN(), c.residueN);
    }
  }
  // 20 mrad is 0.02 rad, and 0.02 * 57.29578 = 1.14592 degrees.
  EXPECT_NEAR(LabAngleDegrees(20.0), 1.14592, 1e-5);
}

// By hand: 39.9525 / (39.9525 + 9.0122) = 0.8159.
TEST_F(VelocityAfterReactionTest, CentreOfMassOfArgonOnBeryllium) {
  EXPECT_NEAR(CentreOfMassVelocityRatio(reaction_), 0.8159, 1e-4);
  const VelocityCurves energy = EnergyVelocityCurves(reaction_, Celement(16, 22), 140, nullptr);
  ASSERT_EQ(energy.curves.size(), static_cast<std::size_t>(kVelocityCurveCount));
  // In the energy plot the last curve is the centre of mass, which does not depend on the beam
  // energy, so the first and last points must agree.
  const distribution& centre = energy.curves[kVelocityInUseCurve];
  EXPECT_NEAR(centre.GetValue(0), 0.8159, 1e-4);
  EXPECT_NEAR(centre.GetValue(centre.GetN()), 0.8159, 1e-4);
}

// The grid starts at 5 MeV/u and ends at the larger of 15 and the beam energy: a beam of 10 gives
// 15, a beam of 140 gives 140. The extremes start at 1e15 and -1e15, so low <= high also shows
// that at least one value was taken.
TEST_F(VelocityAfterReactionTest, EnergyAxisReachesAtLeastFifteen) {
  const struct {
    double beam, upper;
  } cases[] = {{10, 15}, {140, 140}};
  for (const auto& c : cases) {
    const VelocityCurves energy = EnergyVelocityCurves(reaction_, Celement(16, 22), c.beam, nullptr);
    EXPECT_DOUBLE_EQ(energy.curves[0].GetXmin(), 5) << c.beam;
    EXPECT_DOUBLE_EQ(energy.curves[0].GetXmax(), c.upper) << c.beam;
    EXPECT_LE(energy.low, energy.high);
  }
}

TEST_F(VelocityAfterReactionTest, ChartLineFollowsTheKnownIsotopes) {
  // Gives the option a known value for the comparison further down, and puts the user's value back
  // when the test ends.
  const ScopedValue<int> prefragment(gOptions->RamiPrefragment, 1);
  ChartAxes axes{kAxisZ, kAxisA, 0, 0};
  // The same arguments as inside ChartLineVelocityCurves, so the bounds found here are those of
  // the curves. The upper bound is exclusive, hence the - 1 in the number of intervals.
  FindChartAxisRange(axes, 16, 2, false);
  const VelocityCurves line = ChartLineVelocityCurves(reaction_, kAxisZ, kAxisA, 16, 140, nullptr);
  ASSERT_EQ(line.curves.size(), static_cast<std::size_t>(kVelocityCurveCount));
  const distribution& borrel = line.curves[0];
  const distribution& inUse = line.curves[kVelocityInUseCurve];
  EXPECT_EQ(borrel.GetN(), axes.upperBound - 1 - axes.lowerBound);
  // Model curves are moved right by 0.02 and the curve in use left by 0.02, so their first points
  // lie 0.04 apart.
  EXPECT_NEAR(borrel.GetXmin(), axes.lowerBound + 0.02, 1e-9);
  EXPECT_NEAR(inUse.GetXmin(), axes.lowerBound - 0.02, 1e-9);
  // One interval is one mass number, so point 3 belongs to A = lowerBound + 3, and N is A less the
  // 16 protons. The curve in use carries 0.0003 on top of its ratio, while curve 0 carries
  // nothing.
  const int A = axes.lowerBound + 3;
  const Celement fragment(16, A - 16);
  EXPECT_DOUBLE_EQ(inUse.GetValue(3), FragmentVelocityRatio(*gProjectile, fragment, 140, false) + 0.0003);
  EXPECT_DOUBLE_EQ(borrel.GetValue(3), ModelVelocityRatio(0, reaction_, fragment, 140));
  EXPECT_EQ(gOptions->RamiPrefragment, 1);
  for (const distribution& curve : line.curves)
    for (int b = 0; b <= curve.GetN(); ++b) {
      // No point on the sulphur line may be without a nucleus. An absent value of -777 would also
      // break the lower limits below.
      EXPECT_NE(curve.GetValue(b), kAbsentValue);
      EXPECT_GT(curve.GetValue(b), 0.5);
      EXPECT_LE(curve.GetValue(b), line.high);
      EXPECT_GE(curve.GetValue(b), line.low);
    }
  // Z against Z spans no line, and the result then holds no curves at all rather than eight empty
  // ones.
  EXPECT_TRUE(ChartLineVelocityCurves(reaction_, kAxisZ, kAxisZ, 16, 140, nullptr).curves.empty());
}

TEST_F(VelocityAfterReactionTest, WindowWithTwoPlotsAndTheModelNote) {
  // The model, the angle and the remembered value are set here because the checks below look for
  // them in the note, in the curve name and in the global after the command.
  const ScopedValue<int> model(gOptions->VelocityMethod, static_cast<int>(kVelocityTwoBody));
  const ScopedValue<double> angle(gBeamAngleX, 20.0);
  // Sets the global and the local copy to 40 together, to show later that the command leaves the
  // remembered line value alone although the dialog was answered with 16.
  const int remembered = gLocalLineValue2 = 40;
  ASSERT_TRUE(App().Frame()->IsCommandEnabled(kCmVelocityAfterReaction));
  ChooseSulphurIsotopes();
  ASSERT_TRUE(Window().Command(kCmVelocityAfterReaction));
  TGraph* graph = ShownVelocityGraph();
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(gLocalLineValue2, remembered);
  ASSERT_EQ(graph->PlotCount(), 2);
  EXPECT_EQ(graph->Plot(0).Curves().size(), 8u);
  EXPECT_EQ(graph->Plot(1).Curves().size(), 8u);
  EXPECT_EQ(graph->Plot(1).Curves()[7].name, "velocity of the center-of-mass");
  // Curve 3 is the two-body model. The angle of 1.1459 degrees is written with one decimal here
  // and with two in the note, hence 1.1 and 1.15.
  EXPECT_EQ(graph->Plot(0).Curves()[3].name, "Two-body reaction; AngleLab=1.1 deg");
  EXPECT_DOUBLE_EQ(graph->Plot(0).XMarker().high, 40);  // A of the beam
  EXPECT_STREQ(graph->GetNote(2), "Velocity : Two-body reaction;  Angle (beam-spectrometer) : 1.15 deg;   "
                                  "A_beam/2 symmetry : YES");
  EXPECT_NE(std::string(graph->GetNote(0)).find("-> Z=16"), std::string::npos) << graph->GetNote(0);
  graph->resize(1400, 900);
  testing_support::SaveRenderings(*graph, "velocity_after_reaction");
}

TEST_F(VelocityAfterReactionTest, CompositeTargetWarnsAndFissionEndsAtOnce) {
  // Component 1 becomes carbon beside the beryllium of component 0. The command must warn about
  // the mixture and still return a plot.
  gTargetBlock->Material().SetComponentUsed(1, true, true);
  gTargetBlock->Material().SetComponentZ(1, 6, true);
  ASSERT_NE(RunCommand(), nullptr);
  ASSERT_FALSE(Channel().Messages().empty());
  EXPECT_EQ(Channel().Messages()[0].text, "The target is composite!");
  EXPECT_EQ(Channel().Messages()[0].caption, "Warning!");

  // A fission mechanism asks for the fragment quantity; Cancel keeps the choices and plots nothing.
  Channel().Clear();
  const ScopedValue<int> mechanism(gOptions->MainMechanism, static_cast<int>(kAbrasionFissionLow));
  // Starts from default choices, so a quantity other than 0 at the end could only come from the
  // cancelled dialog.
  const ScopedValue<FissionPropertyPlotMemory> kept(gFissionPropertyPlotMemory, FissionPropertyPlotMemory{});
  bool asked = false;
  // The handler picks the velocity before it cancels, which gives the command a changed choice to
  // discard. It may write to the local flag because it runs while the command below is still on
  // the stack.
  testing_support::WhenModalShows<ui::T_AF_PlotDlg>([&asked](ui::T_AF_PlotDlg& dialog) {
    asked = dialog.ResourceId() == ui::kAbrasionFissionFragmentPlotDialog;
    testing_support::FindControl<QAbstractButton>(dialog, ui::kFragmentQuantityRadio + kFragmentVelocity)->click();
    testing_support::ClickControl(dialog, kIdCancel);
  });
  // A null result alone would also fit a command that never asked, so the flag is checked with it.
  EXPECT_EQ(CmVelocityAfterReaction(nullptr), nullptr);
  EXPECT_TRUE(asked);
  for (const auto& message : Channel().Messages()) EXPECT_NE(message.caption, "Velocity after reaction");
  EXPECT_EQ(gFissionPropertyPlotMemory.quantity, 0);
}

// 18979 under Coulomb fission of 238U with the excitation by hand: the
// fragment-quantity request, then the velocity of the partner of each tin
// fragment.
TEST_F(VelocityAfterReactionTest, FissionMechanismPlotsTheFragmentVelocities) {
  // 92 + 146 = 238 makes the beam uranium. reaction_ still describes argon, and nothing in this
  // test reads it.
  gProjectile->Set(92, 146, 92);
  gProjectile->SetEnergy(1000);
  const ScopedValue<int> mechanism(gOptions->MainMechanism, static_cast<int>(kCoulombFission));
  const ScopedValue<int> postScission(gOptions->FisPostScissionEvaporation, 0);
  const ScopedValue<int> twoDimensional(gTwoDimensionalPlot, 0);
  const ScopedValue<FissionPropertyPlotMemory> kept(gFissionPropertyPlotMemory, FissionPropertyPlotMemory{});
  testing_support::WhenModalShows<ui::TFissionPlotDlg>([](ui::TFissionPlotDlg& dialog) {
    EXPECT_EQ(dialog.ResourceId(), ui::kFissionFragmentPlotDialog);
    testing_support::ClickControl(dialog, ui::kExcitationManualRadio);
    testing_support::TypeInto(dialog, ui::kFissionExcitationEdit, "20");
    testing_support::TypeInto(dialog, ui::kFissionDerivativeEdit, "1000");
    testing_support::ClickControl(dialog, ui::kPlotTypeRadio + kPlotIsotopes);
    testing_support::ClickControl(dialog, ui::kOneDimensionalRadio);
    // Lower and upper limit are both 50, so the request covers a single element and one curve
    // named Z=50 is expected.
    testing_support::TypeInto(dialog, ui::kUpperLimitEdit, "50");
    testing_support::TypeInto(dialog, ui::kLowerLimitEdit, "50");
    testing_support::ClickControl(dialog, ui::kAxisRadio + kAxisN);
    testing_support::ClickControl(dialog, ui::kFragmentQuantityRadio + kFragmentVelocity);
    testing_support::ClickControl(dialog, ui::kBothFragmentsRadio);
    testing_support::ClickControl(dialog, kIdOk);
  });
  // Read before the command, so that the comparison afterwards shows the number of points was put
  // back.
  const int points = gOptions->FisDeexcitFunctionPoints;
  ASSERT_TRUE(App().Frame()->IsCommandEnabled(kCmVelocityAfterReaction));
  ASSERT_TRUE(Window().Command(kCmVelocityAfterReaction));
  // The test owns this window and deletes it on leaving, before TearDown collects those that
  // remain.
  std::unique_ptr<TGraph> graph(ShownVelocityGraph());
  EXPECT_DOUBLE_EQ(gFissionPropertyPlotMemory.excitation, 20);  // kept for the next request
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "Velocity of final fragment (CMS)");
  // rfind with position 0 can match at the very start alone, which makes this a test of the
  // prefix.
  EXPECT_EQ(std::string(graph->GetNote(0)).rfind("--- velocity of CONJUGATED fragment ---", 0), 0u)
      << graph->GetNote(0);
  ASSERT_EQ(graph->Plot(0).Curves().size(), 1u);
  EXPECT_EQ(graph->Plot(0).Curves()[0].name, "Z=50");
  EXPECT_EQ(graph->Plot(0).XTitle(), "Neutrons (N)");
  EXPECT_EQ(gOptions->FisDeexcitFunctionPoints, points);  // put back
  EXPECT_EQ(gCoulombFissionCS.model, nullptr);
  graph->resize(1200, 850);
  testing_support::SaveRenderings(*graph, "fission_fragment_velocity");

  // The chart of the fragments' excitation at scission, tin to xenon.
  gTwoDimensionalPlot = 1;
  // The second request is answered by a function that fills in the choices and returns OK, so no
  // dialog has to be clicked. Z runs from 50 to 54.
  RegisterFissionPlotDialog(kCoulombFissionPropertyRequest, [](QWidget*, FissionPlotRequest& request) {
    request.type = {kPlotIsotopes, kAxisN, 0, 0};
    request.range.lower = 50;
    request.range.upper = 54;
    request.mode = 1;
    request.values.lower = 20;
    request.values.upper = 1000;
    request.item = kFissionItemExcitation;
    request.both = 0;
    return static_cast<int>(kIdOk);
  });
  std::unique_ptr<TGraph> chart(CmVelocityAfterReaction(nullptr));
  // Withdrawn before the assertions, because a failing ASSERT leaves the test at once and would
  // keep the function registered for later tests.
  RegisterFissionPlotDialog(kCoulombFissionPropertyRequest, nullptr);
  ASSERT_NE(chart, nullptr);
  EXPECT_EQ(chart->Mode(), kPlotChart);
  EXPECT_FALSE(chart->Plot(0).Cells().empty());
  EXPECT_EQ(chart->Plot(0).XTitle(), "Protons (Z)   -- final --");
  chart->resize(1200, 850);
  testing_support::SaveRenderings(*chart, "fission_fragment_excitation_chart");
}

TEST_F(VelocityAfterReactionTest, DialogRendering) {
  PlotTypeChoice type{kPlotIsotopes, kAxisA, kNoAxisChoice, 0};
  PlotRangeChoice range;
  ui::TPlotCS2Dlg dialog(nullptr, type, range, kPlotTypeSingleValueDialog);
  type.axisMarker = kNoAxisChoice;
  dialog.Create();
  // This form of the dialog offers no choice of axis, so the group must be disabled. Create builds
  // the controls without waiting for an answer.
  EXPECT_FALSE(testing_support::FindById(dialog, ui::kAxisGroup)->isEnabled());
  testing_support::SaveRenderings(dialog, "plot_type_single_value");
}

}  // namespace
}  // namespace zefa
