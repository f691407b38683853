/*
 * Draws curves for one nucleus against excitation energy: either level density, level-density
 * parameter and temperature, or the probabilities and widths of the enabled decay channels. Both
 * plots sample the model on a grid, collect extremes for the axes, then hand the curves to a
 * TGraph and add markers and notes. The level-density plot steers the model through the shared
 * gEvaporationSettings and so holds a ManualStateDensity guard; the width plot takes the settings
 * as they stand. The registered handlers ask for the nucleus first and then call one of the two.
 */
#include "editors/fission/evaporation_model_plots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "settings/channel_flags.h"
#include "deexcitation/decay_widths.h"
#include "deexcitation/level_density.h"
#include "deexcitation/prefragment_excitation.h"
#include "editors/nucleus_target/choose_nucleus_dialog.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/window/graph_window.h"
#include "settings/evaporation_settings.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"
#include "views/dialog_registry.h"

namespace zefa::ui {

namespace {

// The sampling loops include both ends, so a curve has 601 points.
constexpr int kIntervals = 600;
constexpr double kTop = 600;
// One percent beyond the last energy, 606 MeV, so the curves end inside the frame.
constexpr double kRangeTop = kTop * 1.01;
// Indexed by the channel number used in gEvaporationChannels, so the order must follow that
// numbering: channel 4 is labelled "a".
constexpr const char* kChannelKeys[] = {"1n", "2n", "1p", "2p", "a", "d", "t", "3he", "Fis", "Brkup", "Gamma"};
constexpr const char* kModelNames[] = {"[A]- Equidistant model", "[B]- as [A] + pairing corrections",
                                       "[C]- as [B] + shell corrections"};
// The parameter curves are not simply the three modes: B is mode 0 with the fission argument set,
// hence a separate list of names.
constexpr const char* kParameterNames[] = {"[A]- Equidistant model", "[B]- as [A] + fission option",
                                           "[C]- as [A] + shell corrections"};

// A band between two values, at least 0.001 MeV wide on each side.
std::pair<double, double> Band(double a, double b) { return {std::max(std::fabs(a - b) / 2, 0.001), (a + b) / 2}; }

// The state-density mode and the manual switch, set for a run and put back after it.
class ManualStateDensity {
 public:
  ManualStateDensity()
      : mode_(gEvaporationSettings.StateDensityMode), manual_(gEvaporationSettings.Mode_manual) {
    // The initialisers have already saved the old switch; forcing it earlier would make the
    // destructor restore 1.
    gEvaporationSettings.Mode_manual = 1;
  }
  // Being a destructor, this restores the settings on an exception too.
  ~ManualStateDensity() {
    gEvaporationSettings.StateDensityMode = mode_;
    gEvaporationSettings.Mode_manual = manual_;
  }
  // A copy would write the saved values back a second time, at the end of its own life.
  ManualStateDensity(const ManualStateDensity&) = delete;
  ManualStateDensity& operator=(const ManualStateDensity&) = delete;

 private:
  std::int16_t mode_;
  int manual_;
};

// The start values are inverted so that the first accepted value replaces them. Zero and negative
// values never enter low, which keeps it usable for a logarithmic axis: adding -2 and then 5 gives
// low 5 and high 5.
struct Extremes {
  double low = 1e50;
  double high = -1e50;
  void Add(double v, bool below600 = true) {
    if (v > 0) low = std::min(low, v);
    if (below600) high = std::max(high, v);
  }
};

void PutCurves(TMyPlot& plot, std::array<distribution, 3>& curves, const char* const* names, int colours) {
  distribution* pointers[] = {&curves[0], &curves[1], &curves[2]};
  const double weights[] = {1, 1, 1};
  plot.SetCurves(3, pointers, names, weights, kLegendBox, colours != 0, kDrawSimpleLine, false);
}

}  // namespace

TGraph* PlotLevelDensities(QWidget* parent, const Celement& nucleus) {
  ManualStateDensity manual;
  auto makeSet = [] {
    // The grid starts at 0.1 MeV, so the models are not evaluated at zero excitation.
    return std::array<distribution, 3>{distribution(0.1, kTop, kIntervals), distribution(0.1, kTop, kIntervals),
                                       distribution(0.1, kTop, kIntervals)};
  };
  std::array<distribution, 3> density = makeSet(), parameter = makeSet(), temperature = makeSet();
  auto* graph = new TGraph(parent, kPlotGridCurves, 0);
  graph->SetTitle(Format("%s level density and temperature", nucleus.GetText(10).c_str()).c_str());
  graph->StartProgress();
  Extremes rho, a, T;
  for (int i = 0; i <= kIntervals; ++i) {
    // The nine curves share one grid, so the energies of the first serve for all.
    const double E = density[0].GetX(i);
    for (int mode = 0; mode < 3; ++mode) {
      // The mode is not an argument of the two model calls below; they take it from the shared
      // settings, so it must be set before them.
      gEvaporationSettings.StateDensityMode = static_cast<std::int16_t>(mode);
      const double d = static_cast<double>(LevelDensity(nucleus, E, false));
      density[mode].PutValue(i, d);
      // A point at kTop is plotted and may lower the minimum, but does not raise the top of the
      // axis.
      rho.Add(d, E < kTop);
      const double t = NuclearTemperature(nucleus, E, false);
      temperature[mode].PutValue(i, t);
      T.Add(t);
    }
    // The loop above left mode 2 behind. Curves A and B both need mode 0 and differ only in the
    // third argument.
    gEvaporationSettings.StateDensityMode = 0;
    const double values[] = {LevelDensityParameter(nucleus, E, false, true), LevelDensityParameter(nucleus, E, true, true),
                             0};
    gEvaporationSettings.StateDensityMode = 2;
    const double shell = LevelDensityParameter(nucleus, E, false, true);
    for (int k = 0; k < 3; ++k) {
      // The third entry of values is a filler that is never plotted, because curve C was computed
      // separately in mode 2.
      const double v = k == 2 ? shell : values[k];
      parameter[k].PutValue(i, v);
      a.Add(v);
    }
  }
  graph->StopProgress();
  graph->CreatePlots(3, false);
  TMyPlot& densityPlot = graph->Plot(0);
  // The lower end is never above 0.9: a minimum of 0.2 gives 0.18, a minimum of 50 gives 0.9.
  densityPlot.SetLayout(0, 1000, 500, 500, 1, 0, kRangeTop, 0.9 * std::min(rho.low, 1.0), rho.high, true, true,
                        false);
  PutCurves(densityPlot, density, kModelNames, 1);
  densityPlot.SetTitle("Level density");
  densityPlot.SetAxisTitles("Excitation Energy [MeV]", "Level density [1/MeV]");
  TMyPlot& parameterPlot = graph->Plot(1);
  // The lower end is clamped at zero: a minimum of 5 gives 4.4, while 0.05 would give -0.055 and
  // becomes 0.
  parameterPlot.SetLayout(0, 500, 500, 0, 1, 0, kRangeTop, std::max(0.9 * a.low - 0.1, 0.0), a.high, false, true,
                          false);
  PutCurves(parameterPlot, parameter, kParameterNames, 1);
  parameterPlot.SetTitle("Level density parameter");
  parameterPlot.SetAxisTitles("Excitation Energy [MeV]", "a - Level density parameter");
  TMyPlot& temperaturePlot = graph->Plot(2);
  temperaturePlot.SetLayout(500, 1000, 1000, 0, 1, 0, kRangeTop, 0.9 * T.low, T.high, false, true, false);
  PutCurves(temperaturePlot, temperature, kModelNames, 1);
  temperaturePlot.SetTitle("Temperature");
  temperaturePlot.SetAxisTitles("Excitation Energy [MeV]", "Temperature [MeV]");
  graph->SetNote("Level density parameter: A.V. Ignatyuk systematics as refitted by A.S. Iljinov et al., "
                 "Nucl. Phys. A 543 (1992) 517",
                 1);
  graph->SetNote("without collective effects", 2);
  // The band joins the two pairing energies: 3 and 5 MeV give a half-width of 1 around 4. Equal
  // values still give 0.001, so the marker keeps some width.
  const auto [halfWidth, centre] = Band(PairingEnergy(nucleus, false), PairingEnergy(nucleus, true));
  for (TMyPlot* plot : {&densityPlot, &parameterPlot, &temperaturePlot}) plot->SetXMarker(halfWidth, centre);
  temperaturePlot.SetYMarker(2 * gOptions->BreakupDiffuseness, BreakupTemperature(nucleus.GetA()));
  graph->show();
  return graph;
}

std::string DecayWidthNote() {
  const EvaporationSettings& e = gEvaporationSettings;
  const bool manual = e.Mode_manual == 1;
  static const char* const kDensities[] = {"A", "B", "C"};
  const int mode = e.StateDensityMode;
  // A manual mode outside 0 to 2 also reads "auto", which keeps the index inside kDensities.
  const std::string density = manual && mode >= 0 && mode < 3 ? kDensities[mode] : "auto";
  const std::string tunnelling = manual ? (e.Tunnelling != 0 ? "On" : "Off") : "auto";
  std::string note = Format("g=%.2f;  St.Density: %s;  Geom.Corr: %s;  Tunnelling: %s",
                            gFireballSettings.surfaceCoefficient, density.c_str(),
                            gFireballSettings.geometricCorrection == 1 ? "On" : "Off", tunnelling.c_str());
  // The radius is added only for manual tunnelling that is switched on; "auto" does not show it.
  if (tunnelling == "On") note += Format(";  dR=%.1f fm", e.R_Evaporation);
  return note;
}

TGraph* PlotDecayWidths(QWidget* parent, const Celement& nucleus) {
  SCelement decaying(nucleus, 0);
  // Maps a curve's position to its channel number: with channels 0, 2 and 4 enabled, curve 1 is
  // channel 2, labelled "1p".
  std::vector<int> channels;
  for (int k = 0; k < static_cast<int>(gEvaporationChannels.size()); ++k)
    if (gEvaporationChannels[k] != 0) channels.push_back(k);
  const int n = static_cast<int>(channels.size());
  std::vector<distribution> probability(n, distribution(0, kTop, kIntervals));
  std::vector<distribution> width(n, distribution(0, kTop, kIntervals));
  std::vector<double> maxProbability(n, 0), maxWidth(n, 0);
  auto* graph = new TGraph(parent, kPlotGridCurves, 0);
  graph->SetTitle(Format("%s  - deexcitation channels", nucleus.GetText(10).c_str()).c_str());
  // Shown before the loop so that the progress is visible during the calculation.
  graph->show();
  graph->StartProgress();
  for (int j = 0; j <= kIntervals; ++j) {
    graph->SetProgress(j * 100 / kIntervals);
    // With no channel enabled there is no grid to ask, so E stays 0 and the inner loop does
    // nothing.
    const double E = probability.empty() ? 0 : probability[0].GetX(j);
    // Must come before Width and Branching, which take no energy and return the results for the
    // one set here.
    decaying.Widths(E, kWidthsGammaBelowThreshold);
    for (int c = 0; c < n; ++c) {
      const double w = static_cast<double>(decaying.Width(channels[c]));
      const double p = decaying.Branching(channels[c]);  // of the whole width, break-up included
      probability[c].PutValue(j, p);
      width[c].PutValue(j, w);
      maxProbability[c] = std::max(maxProbability[c], p);
      if (E < kTop) maxWidth[c] = std::max(maxWidth[c], w);
    }
  }
  // The width axis starts at the value of the last enabled channel at grid point 4, but never
  // below 1e-12, so a logarithmic scale stays possible.
  const double yLow = n > 0 ? std::max(width[n - 1].GetValue(4), 1e-12) : 1e-12;
  double pmin = 1e50, wmax = 0;
  for (int c = 0; c < n; ++c) {
    // This is the smallest of the channels' peaks, not of all points. A weakest peak of 0.002
    // starts the probability axis at 0.0002, so that peak remains in view.
    pmin = std::min(pmin, maxProbability[c]);
    wmax = std::max(wmax, maxWidth[c]);
  }
  graph->StopProgress();
  graph->CreatePlots(2, false);
  std::vector<distribution*> pPointers, wPointers;
  std::vector<const char*> names;
  const std::vector<double> weights(n, 1.0);
  for (int c = 0; c < n; ++c) {
    // Both vectors were given their final size at the start, so these addresses stay valid.
    pPointers.push_back(&probability[c]);
    wPointers.push_back(&width[c]);
    names.push_back(kChannelKeys[channels[c]]);
  }
  TMyPlot& pPlot = graph->Plot(0);
  pPlot.SetLayout(0, 1000, 500, 0, 0, 0, kRangeTop, std::max(0.1 * pmin, 1e-12), 1.2, true, true, false);
  // In colour, as the widths: one-coloured curves could not be told apart by the legend.
  pPlot.SetCurves(n, pPointers.data(), names.data(), weights.data(), kLegendBox, true, kDrawSimpleLine, false);
  pPlot.SetTitle("Wi / Wtotal");
  pPlot.SetAxisTitles("Excitation energy [MeV]", "Wi / Wtotal");
  pPlot.SetYMarker(0.0001, 1.0);
  TMyPlot& wPlot = graph->Plot(1);
  wPlot.SetLayout(500, 1000, 1000, 0, 1, 0, kRangeTop, yLow, wmax, true, true, false);
  wPlot.SetCurves(n, wPointers.data(), names.data(), weights.data(), kLegendBox, true, kDrawSimpleLine, false);
  wPlot.SetTitle("Widths (Wi)");
  wPlot.SetAxisTitles("Excitation energy [MeV]", "Width (a.u.)");
  double separation = decaying.LowestSeparationEnergy();
  // A negative lowest separation energy is replaced by the fission threshold as one edge of the
  // marked band.
  if (separation < 0) separation = decaying.Threshold(kChannelFission);
  const auto [halfWidth, centre] = Band(decaying.LowestThreshold(false), separation);
  for (TMyPlot* plot : {&pPlot, &wPlot}) plot->SetXMarker(halfWidth, centre);
  graph->SetNote(DecayWidthNote().c_str(), 1);
  return graph;
}

void RegisterEvaporationModelPlots() {
  // id is captured by value because the handler runs long after this loop variable is gone.
  for (int id : {kLevelDensityPlots, kDecayWidthPlots})
    RegisterDialog(id, [id](QWidget* parent, Creglage&) {
      if (gSelectedNucleus == nullptr) return kIdCancel;
      // The dialog edits a copy, so cancelling leaves the global selection unchanged.
      Celement chosen(*gSelectedNucleus);
      if (TCNSDlg(parent, chosen, "Choose isotope", 10, nullptr, false, kChooseNucleusDialog).Execute() != kIdOk)
        return kIdCancel;
      gSelectedNucleus->SetNucleus(chosen);
      if (id == kLevelDensityPlots)
        PlotLevelDensities(parent, chosen);
      else
        PlotDecayWidths(parent, chosen);
      return kIdOk;
    });
}

}  // namespace zefa::ui
