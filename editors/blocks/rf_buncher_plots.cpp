/*
 * Draws the buncher's two result windows: four panels of curves over phase and gap position, and a
 * colour map over phase and voltage. Both functions open the window first, calculate while its
 * progress display runs, stop that, then create and fill the plots, set three notes and show the
 * window. Curves are held in display order, central energy first, while RfColumns has its own
 * order; kCurveOfColumn translates between them, so data and names stay matched only if both
 * follow it.
 */
#include "editors/blocks/rf_buncher_plots.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "beamline/buncher_phase_scan.h"
#include "beamline/rf_buncher_block.h"
#include "editors/blocks/curve_plot_panels.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "engine/setting_descriptions.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {

// Curve of each column k: the central energy first, then the half columns.
constexpr std::array<int, 5> kCurveOfColumn = {3, 0, 4, 1, 2};
// In display order: column 0 goes to curve 3, \"<E>-dE\", column 1 to curve 0, \"<E>\", and column
// 3 to curve 1, \"<E>-dE/2\". A change here needs the same change in kCurveOfColumn.
const std::vector<std::string> kColumnNames = {"<E>", "<E>-dE/2", "<E>+dE/2", "<E>-dE", "<E>+dE"};
const std::vector<std::string> kSpreadNames = {"delta3 ", "delta3 mean", "delta5 ", "delta5 mean"};
constexpr double kMargin = 0.2;

std::vector<distribution> PhaseCurves(int count) {
  // The third argument is the last index, not the count, which matches the filling loop from 0 to
  // kBuncherPhasePoints - 1.
  return std::vector<distribution>(count, distribution(0, 360, kBuncherPhasePoints - 1, "deg", "phase"));
}

// The pointers refer to the vector's own elements, so the vector must neither grow nor go away
// while they are in use.
std::vector<distribution*> Pointers(std::vector<distribution>& curves) {
  std::vector<distribution*> pointers;
  for (distribution& c : curves) pointers.push_back(&c);
  return pointers;
}

const char* MeasureName(const BLOCK_Buncher& buncher) {
  return kBuncherSpreadNames[std::clamp(buncher.tuningMode, 0, 3)];
}

// Moves a negative phase by one turn onto the 0..360 axis of the plots: -90 becomes 270.
double ShownPhase(double phase) { return phase < 0 ? phase + 360 : phase; }

// The energy and the gap voltage (kV) along the gap of each column's ion at
// the block's phase shift; a column whose ion stops gets weight 0.
struct GapProfiles {
  std::vector<distribution> energy, voltage;
  std::vector<double> weights;
  ValueExtremes energyRange;
};

GapProfiles ProfilesAlongGap(BLOCK_Buncher& buncher, const RfColumns& columns) {
  GapProfiles g;
  const distribution grid(0, buncher.Gap(), -1);
  g.energy.assign(5, grid);
  g.voltage.assign(5, grid);
  g.weights.assign(5, 0.0);
  for (int k = 0; k < 5; ++k) {
    const int c = kCurveOfColumn[k];
    // The profiles read below are those of this kick, so they have to be taken before the next
    // column's kick. A stopped ion skips them and keeps the bare grid with weight 0.
    if (!IsFinalEnergy(buncher.EnergyKick(*gSettingNucleus, columns.energy[k], columns.time[k], true))) continue;
    g.weights[c] = 1;
    g.energy[c].Assign(*buncher.EnergyProfile());
    g.voltage[c].Assign(*buncher.SineProfile());
    // Turns the sine into kilovolts with the transit-time factor of this column's energy: 100 kV,
    // a factor of 0.9 and a sine of 0.5 give 45 kV.
    g.voltage[c].ScaleValues(buncher.Voltage() * buncher.TransitTimeFactor(columns.energy[k]));
    for (int i = 0; i <= g.energy[c].GetN(); ++i) g.energyRange.Take(g.energy[c].GetValue(i));
  }
  // When the ions of all five columns stop, no value has been taken and the range is still
  // inverted; 0..1 then gives the panel a usable axis of -0.2 to 1.2.
  if (g.energyRange.high < g.energyRange.low) g.energyRange = {0, 1};
  return g;
}

}  // namespace

TGraph* PlotBuncherPhaseScan(QWidget* parent, BLOCK_Buncher& buncher, const RfColumns& columns) {
  if (gSettingNucleus == nullptr) return nullptr;
  TGraph* graph = OpenPlotWindow(parent, kPlotGridCurves, 1, "RF   b u n c h e r");
  const BuncherPhaseScan scan = ScanBuncherPhase(buncher, columns, buncher.tuningMode);
  std::vector<distribution> finals = PhaseCurves(5), spreads = PhaseCurves(4);
  for (int j = 0; j < kBuncherPhasePoints; ++j) {
    // Stops are marked point by point here, so a curve can break off at some phases and go on at
    // others; the gap panels instead drop a whole curve through its weight.
    const BuncherPhasePoint& point = scan.points[j];
    for (int k = 0; k < 5; ++k)
      finals[kCurveOfColumn[k]].PutValue(j, IsFinalEnergy(point.finals[k]) ? point.finals[k] : kAbsentValue);
    for (int m = 0; m < 4; ++m) spreads[m].PutValue(j, point.spreads ? (*point.spreads)[m] : kAbsentValue);
  }
  GapProfiles gap = ProfilesAlongGap(buncher, columns);
  graph->StopProgress();

  const double phase = ShownPhase(buncher.phaseShift);
  const double length = buncher.Gap();
  // Half the height of the voltage axis, five percent above the central column's amplitude: 100 kV
  // with a factor of 0.9 gives 94.5 kV either way.
  const double peak = 1.05 * buncher.Voltage() * buncher.TransitTimeFactor(columns.energy[1]);
  const std::string phaseText = Format("phase=%.0f deg", phase);
  // Without any value a range of 0..1.
  const auto lowest = [](double low, double high) { return high < low ? 0 : std::max(low - kMargin, 0.0); };
  // Values from 0.1 to 5 give an axis from 0 to 5.2, as the lower end is cut off at zero.
  const auto highest = [](double low, double high) { return high < low ? 1 : high + kMargin; };
  // Panels 0 and 2 run over phase, 1 and 3 over gap position, and 0 and 1 show energy; the marker
  // loops below rely on these numbers. The frame indices differ from the panel numbers for panels
  // 1 and 2.
  const CurvePanel panels[4] = {
      {kQuarterFrames[0], -1, 361, lowest(scan.minEnergy, scan.maxEnergy), highest(scan.minEnergy, scan.maxEnergy),
       "Phase shift [deg]", "Energy (MeV/u)", "Final Energy = f (phase)", false, kDrawSimpleLine},
      {kQuarterFrames[2], -1e-4, length * 1.0001, gap.energyRange.low - kMargin, gap.energyRange.high + kMargin,
       "Gap Z-Position [m]", "Energy (MeV/u)", "Energy(t) = f(Xgap); " + phaseText},
      {kQuarterFrames[1], -1, 361, lowest(scan.minSpread, scan.maxSpread), highest(scan.minSpread, scan.maxSpread),
       "Phase shift [deg]", "d_E (MeV/u)", "Final d_Energy = f (phase)", false, kDrawSimpleLine},
      {kQuarterFrames[3], -1e-4, length * 1.0001, -peak, peak, "Gap Z-Position [m]", "Voltage (kV)",
       "V(t) = f(Xgap); " + phaseText},
  };
  graph->CreatePlots(4, false);
  FillCurvePanel(graph->Plot(0), panels[0], Pointers(finals), kColumnNames);
  FillCurvePanel(graph->Plot(1), panels[1], Pointers(gap.energy), kColumnNames, gap.weights);
  FillCurvePanel(graph->Plot(2), panels[2], Pointers(spreads), kSpreadNames);
  FillCurvePanel(graph->Plot(3), panels[3], Pointers(gap.voltage), kColumnNames, gap.weights);
  for (int p : {0, 2}) graph->Plot(p).SetXMarker(0.001, phase);
  for (int p : {1, 3}) graph->Plot(p).SetXMarker(1e-4, length / 2);
  // Marks the central energy before the gap, so that gain or loss can be read off against it.
  for (int p : {0, 1}) graph->Plot(p).SetYMarker(0.001, columns.energy[1]);
  graph->Plot(3).SetYMarker(0.001, 0);

  graph->SetNote(SettingsSummaryText(0, true).c_str(), 0);
  graph->SetNote(
      Format("Tuning mode : \"%s\"     minimum  at  Phase = %.2f deg", MeasureName(buncher), scan.tunedPhase).c_str(),
      1);
  // Voltage() is in kV, so 500 is written as 0.50 MV; the map's note gives kV, and the gap in cm.
  graph->SetNote(Format("RF buncher :   U = %.2f MV      Gap = %.2f m     RF = %.1f MHz", buncher.Voltage() * 0.001,
                        length, buncher.Frequency())
                     .c_str(),
                 2);
  graph->show();
  return graph;
}

TGraph* PlotBuncherPhaseVoltageMap(QWidget* parent, BLOCK_Buncher& buncher, const RfColumns& columns) {
  if (gSettingNucleus == nullptr) return nullptr;
  TGraph* graph = OpenPlotWindow(parent, kPlotChart, 0, "RF   b u n c h e r  optimization (Phase & Voltage)");
  const BuncherPhaseVoltageMap map = MapBuncherPhaseAndVoltage(buncher, columns, buncher.tuningMode);
  graph->StopProgress();
  // Parallel arrays: index i describes the same cell in each of them, and the half widths below
  // need the same length.
  std::vector<double> x, y, values;
  for (const BuncherMapCell& cell : map.cells) {
    x.push_back(cell.phase);
    y.push_back(cell.voltage);
    values.push_back(cell.value);
  }
  const std::vector<double> xHalf(x.size(), map.phaseHalfStep), yHalf(x.size(), map.voltageHalfStep);
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  // The axes reach half a cell past the limits so that cells centred on them are drawn whole: a
  // half step of 5 deg gives a phase axis from -5 to 365.
  plot.SetLayout(0, 1000, 900, 0, 1, -map.phaseHalfStep, 360 + map.phaseHalfStep, 0.001 - map.voltageHalfStep,
                 map.maxVoltage + map.voltageHalfStep, false, false, false);
  plot.SetCells(static_cast<int>(x.size()), x.data(), xHalf.data(), y.data(), yHalf.data(), values.data(), true,
                kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles("Phase (deg)", "Voltage (kV)");
  plot.SetUnit("");
  graph->SetNote(SettingsSummaryText(0, true).c_str(), 0);
  graph->SetNote(Format("Tuning mode : \"%s\"     minimum = %.3e  at  Phase = %.1f deg  &  Voltage = %.2f kV",
                        MeasureName(buncher), map.minimum, map.minimumPhase, map.minimumVoltage)
                     .c_str(),
                 1);
  graph->SetNote(Format("RF buncher :   U = %.2f kV      Gap = %.2f cm     RF = %.1f MHz", buncher.Voltage(),
                        buncher.Gap() * 100, buncher.Frequency())
                     .c_str(),
                 2);
  graph->show();
  plot.ComputeColourScale();
  return graph;
}

}  // namespace zefa::ui
