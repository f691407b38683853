/*
 * Opens the plot windows of the RF separator and the RF buncher and compares their curves, axis
 * ranges, markers and notes with values computed from the same blocks. The separator plot is
 * reached through its dialog button, while the buncher plots are built by direct calls with
 * hand-made energy and time columns. A scan works on the block itself, so the tests that set a
 * phase shift, and in the map test a voltage, check afterwards that the block still has them. The
 * neighbour isotopes of an ion are tested on their own, without a window.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <memory>
#include <string>

#include "beamline/buncher_phase_scan.h"
#include "beamline/rf_buncher_block.h"
#include "beamline/rf_separator_block.h"
#include "editors/blocks/rf_buncher_dialog.h"
#include "editors/blocks/rf_buncher_plots.h"
#include "editors/blocks/rf_separator_dialog.h"
#include "editors/blocks/rf_separator_plot.h"
#include "editors/blocks/tests/rf_block_fixture.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "plot/window/graph_window.h"

namespace zefa::ui {
namespace {

using testing::RfBlockTest;
using testing_support::ClickControl;

// Keeps the plot's own order, so one comparison with a list checks number, order and spelling of
// the curves together.
std::vector<std::string> CurveNames(const TMyPlot& plot) {
  std::vector<std::string> names;
  for (const PlotCurve& c : plot.Curves()) names.push_back(c.name);
  return names;
}

using RfPlotsTest = RfBlockTest;

// Clicks the button and takes the plot window it opened under the title.
std::unique_ptr<TGraph> PlotOfButton(QWidget& dialog, int button, const std::string& title) {
  ClickControl(dialog, button);
  // The graph is a child of the dialog, so the returned pointer has to be destroyed before the
  // dialog. Qt then takes it off the parent's list; in the other order it would be deleted twice.
  for (TGraph* graph : dialog.findChildren<TGraph*>())
    if (graph->Title() == title) return std::unique_ptr<TGraph>(graph);
  return nullptr;
}

TEST(NeighbourIsotopesTest, LighterFragmentAndHeavierIsotopes) {
  struct Case {
    int Z, N, firstZ, firstN;
  };
  // For Z=28, N=30 the result is N=29, 30, 31. For Z=1, N=0 no lighter isotope exists, so the
  // first entry becomes Z=2, N=2, followed by N=0 and N=1.
  for (const Case& c : {Case{28, 30, 28, 29}, Case{1, 0, 2, 2}}) {
    const std::vector<Creglage> isotopes = NeighbourIsotopes(Creglage(c.Z, c.N, c.Z));
    ASSERT_EQ(isotopes.size(), 3u);
    EXPECT_EQ(isotopes[0].GetZ(), c.firstZ);
    EXPECT_EQ(isotopes[0].GetN(), c.firstN);
    EXPECT_EQ(isotopes[1].GetN(), c.N);
    EXPECT_EQ(isotopes[2].GetN(), c.N + 1);
    // The charge is that of the given ion even where Z differs: the Z=2 entry in the second case
    // has charge 1.
    for (const Creglage& i : isotopes) EXPECT_EQ(i.GetQ(), c.Z);
  }
}

TEST_F(RfPlotsTest, SeparatorPlotScansThePhaseAndKeepsIt) {
  BLOCK_Kicker* kicker = Separator();
  kicker->phaseShift = 77;
  // Slits from -3 to 5 have their centre at 1 and a half width of 4. The two differ, so the marker
  // checks below would notice them being swapped.
  kicker->Plane(kicker->DeflectionPlane()).slits.Init(-3, 5, true);
  TKickerDlg dialog(nullptr, *kicker);
  dialog.show();
  // Read once the dialog is open: the plot must leave the phase as the dialog has it, whatever
  // opening the dialog did to the 77.
  const double shift = kicker->phaseShift;
  std::unique_ptr<TGraph> graph =
      PlotOfButton(dialog, kPhaseScanPlotButton, "Spatial distribution after the RF separator");
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(kicker->phaseShift, shift);
  ASSERT_EQ(graph->PlotCount(), 2);
  const TMyPlot& rays = graph->Plot(0);
  EXPECT_EQ(CurveNames(rays), (std::vector<std::string>{"<E>-dE", "<E>", "<E>+dE", "<E> & angle =  1 mrad",
                                                        "<E> & angle = -1 mrad"}));
  // GetN() is the last valid index, so the curve has 37 points; the tests below read
  // GetValue(GetN()) in the same way.
  EXPECT_EQ(rays.Curves()[1].curve->GetN(), 36);
  // The central ray at the block's own phase is the dialog's position.
  EXPECT_NEAR(rays.Curves()[1].curve->GetValue(0), [&] {
    // Point 0 of the scan belongs to phase shift 0, not to the block's own shift. The shift is
    // therefore set to 0 for this one calculation and then put back.
    kicker->phaseShift = 0;
    const double x = kicker->Deflection(setting_, dialog.Columns().energy[1], dialog.Columns().time[1], 0);
    kicker->phaseShift = shift;
    return x;
  }(), 1e-9);
  for (int p = 0; p < 2; ++p) {
    const TMyPlot& plot = graph->Plot(p);
    EXPECT_DOUBLE_EQ(plot.HomeX().low, -1);
    EXPECT_DOUBLE_EQ(plot.HomeX().high, 361);
    EXPECT_LE(plot.HomeY().low, -3 - 1);  // the slits lie inside the range
    EXPECT_EQ(plot.XTitle(), "Phase shift [deg]");
    EXPECT_EQ(plot.YTitle(), "Position [mm]");
    EXPECT_DOUBLE_EQ(plot.XMarker().high, shift);
    EXPECT_DOUBLE_EQ(plot.YMarker().low, 4);  // slit half width at its centre
    EXPECT_DOUBLE_EQ(plot.YMarker().high, 1);
  }
  EXPECT_EQ(graph->Plot(1).Title(), "<E> & angle=0");
  EXPECT_LE(graph->Plot(1).Count(), 3);
  // rfind from position 0 can match only at the start, so this checks the prefix and leaves the
  // values after it open.
  EXPECT_EQ(std::string(graph->GetNote(2)).rfind("RFseparator: U=", 0), 0u);
  testing_support::SaveRenderings(*graph, "rf_separator_phase_plot");
}

TEST_F(RfPlotsTest, BuncherPlotsShowTheScanAndTheGap) {
  BLOCK_Buncher* buncher = Buncher();
  buncher->phaseShift = 33;
  const RfColumns columns = MakeRfColumns(50, 1, 60, 0.5);
  std::unique_ptr<TGraph> graph(PlotBuncherPhaseScan(nullptr, *buncher, columns));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "RF   b u n c h e r");
  EXPECT_EQ(buncher->phaseShift, 33);
  ASSERT_EQ(graph->PlotCount(), 4);
  // The curves are not in column order. Columns 0 to 4 hold E-dE, E, E+dE, E-dE/2 and E+dE/2, so
  // curve 0 is column 1 and curve 3 is column 0.
  const std::vector<std::string> names = {"<E>", "<E>-dE/2", "<E>+dE/2", "<E>-dE", "<E>+dE"};
  EXPECT_EQ(CurveNames(graph->Plot(0)), names);
  EXPECT_EQ(CurveNames(graph->Plot(1)), names);
  EXPECT_EQ(CurveNames(graph->Plot(2)),
            (std::vector<std::string>{"delta3 ", "delta3 mean", "delta5 ", "delta5 mean"}));
  EXPECT_EQ(CurveNames(graph->Plot(3)), names);
  EXPECT_EQ(graph->Plot(0).Curves()[0].curve->GetN(), 90);
  const BuncherPhaseScan scan = ScanBuncherPhase(*buncher, columns, buncher->tuningMode);
  EXPECT_DOUBLE_EQ(graph->Plot(0).Curves()[0].curve->GetValue(10), scan.points[10].finals[1]);
  EXPECT_DOUBLE_EQ(graph->Plot(0).HomeY().low, std::max(scan.minEnergy - 0.2, 0.0));
  EXPECT_DOUBLE_EQ(graph->Plot(1).HomeX().high, buncher->Gap() * 1.0001);
  EXPECT_DOUBLE_EQ(graph->Plot(1).XMarker().high, buncher->Gap() / 2);
  // The lower limit is the voltage times the transit time factor at the central energy, with 5%
  // added so that the curve stays off the frame.
  const double peak = 1.05 * buncher->Voltage() * buncher->TransitTimeFactor(columns.energy[1]);
  EXPECT_DOUBLE_EQ(graph->Plot(3).HomeY().low, -peak);
  EXPECT_EQ(graph->Plot(1).Title(), "Energy(t) = f(Xgap); phase=33 deg");
  // The central ion's energy along the gap ends at its final energy.
  const distribution& gap = *graph->Plot(1).Curves()[0].curve;
  EXPECT_NEAR(gap.GetValue(gap.GetN()),
              buncher->EnergyKick(setting_, columns.energy[1], columns.time[1]), 1e-9);
  EXPECT_EQ(std::string(graph->GetNote(1)),
            Format("Tuning mode : \"%s\"     minimum  at  Phase = %.2f deg",
                   kBuncherSpreadNames[buncher->tuningMode], scan.tunedPhase));
  testing_support::SaveRenderings(*graph, "rf_buncher_plots");
}

TEST_F(RfPlotsTest, BuncherPlotLeavesStoppedIonsOut) {
  // With a central energy of 1 and a dE of 5, the lower edge 1 - 5 is held at 0 instead of going
  // negative.
  BLOCK_Buncher* buncher = Buncher();
  // The lowest column has no energy: its ion never gets a final energy.
  const RfColumns columns = MakeRfColumns(1, 5, 60, 0.5);
  std::unique_ptr<TGraph> graph(PlotBuncherPhaseScan(nullptr, *buncher, columns));
  ASSERT_EQ(graph->PlotCount(), 4);
  const distribution& lowest = *graph->Plot(0).Curves()[3].curve;
  // In the first plot the stopped ion keeps its curve, with the absent value at every index up to
  // and including GetN().
  for (int j = 0; j <= lowest.GetN(); ++j) EXPECT_EQ(lowest.GetValue(j), kAbsentValue);
  EXPECT_GE(graph->Plot(0).HomeY().low, 0);
  // The gap and phase plots count 4 here, against the five curve names listed for them in the test
  // above.
  EXPECT_EQ(graph->Plot(1).Count(), 4);
  EXPECT_EQ(graph->Plot(3).Count(), 4);
}

TEST_F(RfPlotsTest, BuncherMapCoversPhaseAndVoltage) {
  BLOCK_Buncher* buncher = Buncher();
  buncher->phaseShift = 33;
  buncher->SetVoltageMode(0);
  const double voltage = buncher->Voltage();
  std::unique_ptr<TGraph> graph(PlotBuncherPhaseVoltageMap(nullptr, *buncher, MakeRfColumns(50, 1, 60, 0.5)));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->Title(), "RF   b u n c h e r  optimization (Phase & Voltage)");
  EXPECT_DOUBLE_EQ(buncher->Voltage(), voltage);
  EXPECT_EQ(buncher->phaseShift, 33);
  ASSERT_EQ(graph->PlotCount(), 1);
  const TMyPlot& plot = graph->Plot(0);
  // 100 voltages times 91 phases. The phases run from 0 to 360 in steps of 4 degrees, so the axis
  // reaches half a cell further, from -2 to 362.
  EXPECT_EQ(plot.Cells().size(), 9100u);
  EXPECT_EQ(plot.XTitle(), "Phase (deg)");
  EXPECT_EQ(plot.YTitle(), "Voltage (kV)");
  EXPECT_EQ(plot.Unit(), "");
  EXPECT_DOUBLE_EQ(plot.HomeX().low, -2);
  EXPECT_DOUBLE_EQ(plot.HomeX().high, 362);
  // The 100 voltages from 0.001 to three times the block's voltage are 99 steps apart, and the
  // axis ends half a step above the last. At 100 kV the step is about 3.03 and the top about
  // 301.5.
  EXPECT_NEAR(plot.HomeY().high, 3 * voltage + (3 * voltage - 0.001) / 99 / 2, 1e-9);
  EXPECT_EQ(std::string(graph->GetNote(1)).rfind("Tuning mode : \"", 0), 0u);
  testing_support::SaveRenderings(*graph, "rf_buncher_map");
}

}  // namespace
}  // namespace zefa::ui
