/*
 * Scans the phase shift of an RF separator block over a full turn and draws two panels of
 * deflected position against phase. The neighbouring isotopes are first filtered by nuclide state
 * and traced to the block, so the scan loop works with energies and times fixed beforehand. The
 * scan runs on the caller's block itself, overwriting its phase shift at every step and putting it
 * back before the panels are drawn. Extremes gathered on the way, widened by the slit edges, set
 * the vertical ranges.
 */
#include "editors/blocks/rf_separator_plot.h"

#include <algorithm>
#include <array>

#include "beamline/beam_line.h"
#include "beamline/rf_separator_block.h"
#include "editors/blocks/curve_plot_panels.h"
#include "beamline/matter_blocks.h"
#include "beamline/fragment_trace.h"
#include "beamline/transport_services.h"
#include "foundation/charge_state_setting.h"
#include "foundation/chart_tables.h"
#include "engine/setting_descriptions.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/window/graph_window.h"
#include "settings/global_objects.h"

namespace zefa::ui {

namespace {

// 36 intervals make a step of 10 degrees; the scan loop includes j = 36, so both 0 and 360 degrees
// are computed.
constexpr int kIntervals = 36;
constexpr double kPhaseStep = 360.0 / kIntervals;
constexpr int kUnknownState = 15;

// A ray of the first plot: energy and time column and entrance angle (mrad).
struct Ray {
  // Picks the same entry from the energy and the time columns, so that the two stay paired.
  int column;
  double angle;
  const char* name;
};
constexpr std::array<Ray, 5> kRays = {{{0, 0, "<E>-dE"},
                                      {1, 0, "<E>"},
                                      {2, 0, "<E>+dE"},
                                      {1, 1, "<E> & angle =  1 mrad"},
                                      {1, -1, "<E> & angle = -1 mrad"}}};

// Mean energy (MeV/u) and time of flight (ns) of the nucleus at the block.
std::array<double, 2> TraceToBlock(Creglage& nucleus, BLOCK& block) {
  FragmentTrace trace;
  trace.nucleus = &nucleus;
  // The block is both the stop detector and the reference block, so the returned time and energy
  // belong to the same place.
  trace.detectors.tofStart = gTargetBlock;
  trace.detectors.tofStop = &block;
  trace.detectors.referenceBlock = &block;
  TraceFragment(trace);
  return {trace.refEnergy, trace.flightTime};
}

}  // namespace

std::vector<Creglage> NeighbourIsotopes(const Creglage& nucleus) {
  const int Z = nucleus.GetZ(), N = nucleus.GetN(), Q = nucleus.GetQ();
  std::vector<Creglage> isotopes(3, nucleus);
  // Without neutrons there is no lighter isotope to show: for Z=1, N=0 the first entry becomes
  // Z=2, N=2 and the last Z=1, N=1. The middle entry stays the plain copy.
  if (N > 0) {
    isotopes[0].Set(Z, N - 1, Q);
  } else {
    isotopes[0].Set(Z + 1, N + 2, Q);
  }
  isotopes[2].Set(Z, N + 1, Q);
  return isotopes;
}

TGraph* PlotRfSeparatorPhaseScan(QWidget* parent, BLOCK_Kicker& kicker, const RfColumns& columns) {
  if (gSettingNucleus == nullptr) return nullptr;
  std::vector<distribution> rays(kRays.size(), distribution(0, 360, kIntervals, "deg", "x"));
  std::vector<Creglage> isotopes = NeighbourIsotopes(*gSettingNucleus);
  std::vector<distribution> isotopeCurves(isotopes.size(), distribution(0, 360, kIntervals, "deg", "x"));
  // Weight 0 marks an isotope to leave out: it is neither traced nor scanned, but keeps its place
  // so that curves, names and weights still match by index.
  std::vector<double> weights(isotopes.size(), 0.0);
  std::vector<std::array<double, 2>> traced(isotopes.size());
  for (std::size_t i = 0; i < isotopes.size(); ++i) {
    const int state = GetNuclideState(isotopes[i]);
    if (state <= 0 || state == kUnknownState) continue;
    weights[i] = 1;
    traced[i] = TraceToBlock(isotopes[i], kicker);
  }

  TGraph* graph = OpenPlotWindow(parent, kPlotGridCurves, 0, "Spatial distribution after the RF separator");
  // The scan has to write into the block, so the value is kept here, both to restore it and to
  // place the phase marker.
  const double phaseShift = kicker.phaseShift;
  ValueExtremes first, second;
  for (int j = 0; j <= kIntervals; ++j) {
    graph->SetProgress(j * 100 / kIntervals);
    kicker.phaseShift = j * kPhaseStep;
    for (std::size_t r = 0; r < kRays.size(); ++r) {
      const Ray& ray = kRays[r];
      const double x =
          kicker.Deflection(*gSettingNucleus, columns.energy[ray.column], columns.time[ray.column], ray.angle);
      rays[r].PutValue(j, x);
      first.Take(x);
    }
    for (std::size_t i = 0; i < isotopes.size(); ++i) {
      if (weights[i] == 0) continue;
      const double x = kicker.Deflection(isotopes[i], traced[i][0], traced[i][1], 0);
      isotopeCurves[i].PutValue(j, x);
      second.Take(x);
    }
  }
  kicker.phaseShift = phaseShift;
  graph->StopProgress();

  const SlitRange& slits = kicker.Plane(kicker.DeflectionPlane()).slits;
  // The slit edges enter both ranges, so the slit marker fits into the panels even when the curves
  // stay well inside the opening.
  if (slits.IsEnabled())
    for (ValueExtremes* e : {&first, &second}) {
      e->Take(slits.Lower());
      e->Take(slits.Upper());
    }
  graph->CreatePlots(2, false);
  std::vector<distribution*> rayCurves, nucleusCurves;
  std::vector<std::string> rayNames, nucleusNames;
  for (std::size_t r = 0; r < kRays.size(); ++r) {
    rayCurves.push_back(&rays[r]);
    rayNames.push_back(kRays[r].name);
  }
  for (std::size_t i = 0; i < isotopes.size(); ++i) {
    nucleusCurves.push_back(&isotopeCurves[i]);
    nucleusNames.push_back(isotopes[i].GetText(10));
  }
  // The margins of one degree and one millimetre keep the end points and extremes off the frame.
  const auto panel = [](PlotFrame frame, const ValueExtremes& e, std::string title) {
    return CurvePanel{frame, -1, 361, e.low - 1, e.high + 1, "Phase shift [deg]", "Position [mm]", std::move(title)};
  };
  FillCurvePanel(graph->Plot(0), panel(kLeftHalfFrame, first, gSettingNucleus->GetText(10)), rayCurves, rayNames);
  FillCurvePanel(graph->Plot(1), panel(kRightHalfFrame, second, "<E> & angle=0"), nucleusCurves, nucleusNames,
                 weights);
  for (int p = 0; p < 2; ++p) {
    TMyPlot& plot = graph->Plot(p);
    // A marker takes a half width and then a centre. With 0.001 it is practically a line at the
    // block's own phase shift; enabled slits give a band over their opening, otherwise a line
    // marks zero.
    plot.SetXMarker(0.001, phaseShift);
    if (slits.IsEnabled()) {
      plot.SetYMarker(slits.HalfWidth(), slits.Centre());
    } else {
      plot.SetYMarker(0.001, 0);
    }
  }
  graph->SetNote(SettingsSummaryText(0, true).c_str(), 0);
  graph->SetNote(SettingsSummaryText(1, true).c_str(), 1);
  graph->SetNote(Format("RFseparator: U=%.1fkV  Gap=%.1fmm   RF=%.1fMHz   L,Lb=%.2f,%.2fm", kicker.Voltage(),
                        kicker.Gap(), kicker.RFFrequency(), kicker.ElectrodeLength(), kicker.DistanceAfter())
                     .c_str(),
                 2);
  graph->show();
  return graph;
}

}  // namespace zefa::ui
