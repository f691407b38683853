/*
 * Builds the foil lifetime charts from the settings, beam, material and computed results handed
 * over by the caller. Each Plot function runs its scan or time simulation, lays out the plots of a
 * new TGraph, adds markers at the present working point and three note lines, and shows the window
 * maximized. The two sublimation charts create the window before the calculation so that it can
 * report progress. Current density and stationary lifetimes are plotted as log10 values, so their
 * markers are converted in the same way.
 */
#include "tools/dialogs/foil_plots.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/compound.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "numerics/distribution2.h"
#include "platform/system/user_channel.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "tools/setup/foil_lifetime.h"
#include "tools/setup/foil_scans.h"
#include "tools/setup/foil_settings.h"
#include "tools/setup/foil_simulation.h"

namespace zefa::ui {

namespace {

// Frames are left, top, right, bottom on a 1000 by 1000 page with y growing upwards. kLeftTop,
// kLeftBottom and kRightHalf together tile the page for the three-plot chart.
constexpr double kLeftHalf[] = {0, 1000, 500, 0};
constexpr double kRightHalf[] = {500, 1000, 1000, 0};
constexpr double kLeftTop[] = {0, 1000, 500, 500};
constexpr double kLeftBottom[] = {0, 500, 500, 0};
constexpr const char* kCurrentDensityTitle = "Log10( j / [puA/cm$2$])";
constexpr const char* kTimeLogTitle = "Log10( time / sec )";

TGraph* NewFoilGraph(QWidget* parent, const char* title, int plots) {
  auto* graph = new TGraph(parent, kPlotGridCurves, 1, 0);
  // Qt destroys the window when it is closed, so callers must not delete the returned graph or
  // keep the pointer past that point.
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle(title);
  // The plots must exist before graph->Plot(p) is used, and the count has to match the indices
  // filled later.
  graph->CreatePlots(plots, false);
  return graph;
}

// Taking the frame as a reference to exactly four doubles lets the compiler reject an array of
// another length.
void Layout(TMyPlot& plot, const double (&frame)[4], double xLow, double xHigh, double yLow, double yHigh, bool yLog) {
  plot.SetLayout(frame[0], frame[1], frame[2], frame[3], 1, xLow, xHigh, yLow, yHigh, yLog, false, false);
}

// A range of tracked extremes widened by the share on each side; the fallback
// when nothing was tracked.
struct Span {
  double low, high;
};
Span Widened(double low, double high, double share, Span fallback) {
  // Trackers that start with low above high and never meet a value end up here. Equal ends are a
  // valid single value and go on to be widened.
  if (high < low) return fallback;
  // fabs pushes both ends outwards even for negative logarithms: -2 to 4 with a share of 0.1
  // becomes -2.2 to 4.4.
  return {low - share * std::fabs(low), high + share * std::fabs(high)};
}

// A logarithmic axis needs a positive lower end.
Span PositiveSpan(double low, double high) {
  // Written as a negation so that NaN also takes the default range.
  if (!(high > 0)) return {1, 10};
  // A low end of zero or less is replaced by six decades below the top: a high of 500 gives
  // 0.0005.
  return {low > 0 ? low : high * 1e-6, high};
}

// Zero and negative values, such as an endless sublimation lifetime, land at 0 on the log axis,
// the same place as a value of 1.
double Log10OrZero(double value) { return value > 0 ? std::log10(value) : 0; }

void SetNotes(TGraph& graph, const std::string& first, const std::string& second, const std::string& third) {
  graph.SetNote(first.c_str(), 0);
  graph.SetNote(second.c_str(), 1);
  graph.SetNote(third.c_str(), 2);
}

// The curve count comes from curves alone, so names and weights must be at least as long. curves
// is taken by value because the plot call wants a non-const pointer array.
void SetCurves(TMyPlot& plot, std::vector<distribution*> curves, const std::vector<std::string>& names,
               const std::vector<double>& weights, int drawMethod) {
  std::vector<const char*> texts;
  for (const std::string& name : names) texts.push_back(name.c_str());
  plot.SetCurves(static_cast<int>(curves.size()), curves.data(), texts.data(), weights.data(), kLegendBox, true,
                 drawMethod, false);
}

}  // namespace

TGraph* PlotRadiationDamage(QWidget* parent, const FoilPlotInput& input) {
  const FoilDamageScan scan = ScanRadiationDamage(input.settings, input.beam, input.material, input.foilNucleus);
  std::vector<distribution*> lifetimes, temperatures;
  std::vector<std::string> names;
  // The three lists are filled in step, so index i means the same curve in lifetimes, temperatures
  // and names.
  for (const FoilDamageCurve& curve : scan.curves) {
    lifetimes.push_back(curve.lifetime.get());
    temperatures.push_back(curve.temperature.get());
    names.push_back(curve.name);
  }
  // Lifetimes are weighted by the inverse of the beam-on ratio: 0.25 gives a weight of 4. A ratio
  // of zero or less falls back to 1 to avoid dividing by it. Temperatures keep weight 1.
  const double ratio = input.results.pulse.ratio > 0 ? input.results.pulse.ratio : 1;
  const std::vector<double> lifetimeWeights(scan.curves.size(), 1 / ratio), ones(scan.curves.size(), 1.0);
  // The x axis is already log10 of current density, so a flux of 100 is marked at 2.
  const double marker = Log10OrZero(input.results.spot.flux);

  TGraph* graph = NewFoilGraph(parent, "Influence of radiation damages", 2);
  // Both halves share the current axis from -1 to 6 and the same marker, so lifetime and
  // temperature can be read off at one current. The y axis is logarithmic, hence the positive
  // spans passed in.
  const auto fill = [&](int p, const std::vector<distribution*>& curves, const std::vector<double>& weights,
                        Span span, const char* yTitle, const char* title) {
    TMyPlot& plot = graph->Plot(p);
    Layout(plot, p == 0 ? kLeftHalf : kRightHalf, -1, 6, span.low, span.high, true);
    SetCurves(plot, curves, names, weights, kDrawTwoPoint);
    plot.SetAxisTitles(kCurrentDensityTitle, yTitle);
    plot.SetXMarker(0.001, marker);
    plot.SetTitle(title);
  };
  fill(0, lifetimes, lifetimeWeights, PositiveSpan(scan.lifetimeLow, scan.lifetimeHigh), "Lifetime (sec)", "Lifetime");
  fill(1, temperatures, ones, PositiveSpan(scan.temperatureLow, scan.temperatureHigh), "Temperature (K)",
       "Temperature for stationary beam");
  SetNotes(*graph, FoilEnergyNote(input.beam.GetEnergy(), input.material),
           FoilStructureNote(input.settings, input.results.pulse),
           FoilDamageConstantsNote(input.settings, input.results.k1));
  graph->showMaximized();
  return graph;
}

TGraph* PlotStationarySublimation(QWidget* parent, const FoilPlotInput& input, distribution& history) {
  TGraph* graph = NewFoilGraph(parent, "Influence of sublimation (Stationary beam [2])", 3);
  graph->StartProgress();
  const FoilLifetime& r = input.results;
  // The callback drives the progress display of the new window, so it has to run between
  // StartProgress and StopProgress.
  const FoilSublimationScans scans = ScanStationarySublimation(input.settings, input.material, r.powerLost,
                                                               r.spot.flux, [graph](int p) { graph->SetProgress(p); });
  graph->StopProgress();
  const std::string beamName = input.beam.Celement::GetText();
  const double lifetimeLog = Log10OrZero(r.sublimationLifetime);

  TMyPlot& thickness = graph->Plot(0);
  // The x range comes from history itself, whose axis is log10 of time, matching the lifetime
  // marker below.
  Layout(thickness, kLeftTop, history.GetXmin(), history.GetXmax(), 0.9 * history.MinValue(),
         1.1 * history.MaxValue(), false);
  SetCurves(thickness, {&history}, {beamName}, {1.0}, kDrawTwoPoint);
  thickness.SetAxisTitles(kTimeLogTitle, "Thickness (micron)");
  thickness.SetXMarker(1e-4, lifetimeLog);
  // The horizontal marker sits at half the foil's effective thickness, to be read against the
  // vertical lifetime marker.
  thickness.SetYMarker(1e-4, input.material.GetThickness(kMicronEffective) / 2);
  thickness.SetTitle("Foil thickness");

  TMyPlot& emissivity = graph->Plot(1);
  const Span e = Widened(scans.emissivityLow, scans.emissivityHigh, 0.1, {-1, 1});
  Layout(emissivity, kLeftBottom, 0, 1, e.low, e.high, false);
  SetCurves(emissivity, {scans.emissivity.get()}, {beamName}, {1.0}, kDrawTwoPoint);
  emissivity.SetAxisTitles("epsilon", kTimeLogTitle);
  emissivity.SetXMarker(1e-4, input.settings.epsilon);
  emissivity.SetYMarker(1e-4, lifetimeLog);
  emissivity.SetTitle("Lifetime(epsilon)");

  TMyPlot& density = graph->Plot(2);
  // The current axis gets a 1% margin and the lifetime axis 10%; the fallbacks apply when the scan
  // tracked no point.
  const Span x = Widened(scans.xLow, scans.xHigh, 0.01, {-2, 6});
  const Span d = Widened(scans.densityLow, scans.densityHigh, 0.1, {-1, 1});
  Layout(density, kRightHalf, x.low, x.high, d.low, d.high, false);
  SetCurves(density, {scans.density.get()}, {"j = beam power"}, {1.0}, kDrawSimpleLine);
  density.SetAxisTitles("Log10( j / [puA/cm$2$]", kTimeLogTitle);
  density.SetXMarker(1e-4, Log10OrZero(r.spot.flux));
  density.SetYMarker(1e-4, lifetimeLog);
  density.SetTitle("Lifetime(j)");
  for (int p = 0; p < 3; ++p) graph->Plot(p).SetSymbols(true);

  SetNotes(*graph, FoilEnergyNote(input.beam.GetEnergy(), input.material),
           Format("Left top plot : power lost = %.2g W/cm$2$ corresponds to current = %.2g W/cm$2$  or  %.2g "
                  "puA/cm$2$    ",
                  r.powerLost, r.beamPower, r.spot.flux),
           Format(" epsilon=%.2f      Method [2] :  alpha=%.2g cm K$1/2$ sec$-1$ ", input.settings.epsilon,
                  input.settings.alpha2));
  graph->showMaximized();
  return graph;
}

TGraph* PlotPulsedSublimation(QWidget* parent, const FoilPlotInput& input) {
  const FoilLifetime& r = input.results;
  const FoilSimulationInput simulation{r.pulse, r.plan, r.times.rise, r.massThickness, r.powerLost};
  // Checked before a window is created, so a refusal leaves no empty graph behind. Callers must
  // expect a null result in this case.
  if (!CanSimulateFoil(simulation)) {
    User().MessageBox("The time-step plan has no step in a pulse cycle:\nthe pulsed beam cannot be followed in time.",
                      "Influence of sublimation", mb::kOk | mb::kIconWarning);
    return nullptr;
  }
  TGraph* graph = NewFoilGraph(parent, "Influence of sublimation (Pulsed beam [1])", 2);
  graph->StartProgress();
  const FoilSimulation run = SimulateFoil(input.settings, simulation, [graph](int p) { graph->SetProgress(p); });
  graph->StopProgress();

  // n is the index of the last point, so the run must hold at least one. A single point gives n =
  // 0, and the loop below then stores it twice to make a drawable curve.
  const int n = static_cast<int>(run.points.size()) - 1;
  std::array<std::unique_ptr<distribution2>, 3> curves;
  for (auto& curve : curves) curve = std::make_unique<distribution2>(0.0, 1.0, std::max(n, 1));
  // Starting at 100 keeps the temperature axis at least 110 high. The two thickness limits start
  // beyond any real value so that the first point replaces both.
  double hottest = 100, thinnest = 1e50, thickest = -1e50;
  for (int i = 0; i <= std::max(n, 1); ++i) {
    const FoilSimulationPoint& point = run.points[std::min(i, n)];
    curves[0]->PutPoint(i, point.time, point.temperature);
    curves[1]->PutPoint(i, point.time, point.powerPercent);
    curves[2]->PutPoint(i, point.time, point.thickness);
    hottest = std::max(hottest, point.temperature);
    thinnest = std::min(thinnest, point.thickness);
    thickest = std::max(thickest, point.thickness);
  }
  // The curves were created over a nominal 0 to 1; their range is renewed once the real times are
  // in.
  for (auto& curve : curves) curve->UpdateRange();

  TMyPlot& temperature = graph->Plot(0);
  Layout(temperature, kLeftHalf, -run.start, run.end, 0, 1.1 * hottest, false);
  // Temperature and power percentage share one axis with equal weights, so the legend tells them
  // apart.
  distribution2* heat[] = {curves[0].get(), curves[1].get()};
  const char* heatNames[] = {"Temperature (K)", "Power lost (%)"};
  const double weights[] = {1, 1};
  temperature.SetCurvesFromDistributions(2, heat, heatNames, weights, kLegendBox, true, kDrawHorizontalHistogram,
                                         false);
  temperature.SetAxisTitles("Time (sec)", "Temperature (K)");
  temperature.SetTitle("Temperature");
  TMyPlot& thickness = graph->Plot(1);
  Layout(thickness, kRightHalf, run.start, run.end, std::max(0.9 * thinnest, 0.0), 1.1 * thickest, false);
  thickness.SetSingleCurve(*curves[2], "Thickness (mg/cm2)", kLegendBox, true, kDrawSimpleLine, false);
  thickness.SetAxisTitles("Time (sec)", "Thickness (mg/cm2)");
  thickness.SetTitle("Foil thickness");
  const double m0 = r.massThickness;
  // m0 * 1000 is the initial thickness on the mg/cm2 axis, so m0 * 500 marks half of it: 0.0002 is
  // marked at 0.1.
  thickness.SetYMarker(m0 * 1e-5, m0 * 500);
  // Without a positive half time there is nothing to mark, and the lifetime is likewise left out
  // of the note below.
  if (run.halfTime > 0) {
    temperature.SetXMarker(1e-6, run.halfTime);
    thickness.SetXMarker(1e-6, run.halfTime);
  }

  std::string beamLine = Format("Beam current = %.2g W/cm$2$  or  %.2g puA/cm$2$;    epsilon=%.2f", r.beamPower,
                                r.spot.flux, input.settings.epsilon);
  if (run.halfTime > 0) beamLine += Format(";   Lifetime  = %.3g sec", run.halfTime);
  SetNotes(*graph, input.beam.Celement::GetText() + " " + FoilEnergyNote(input.beam.GetEnergy(), input.material),
           FoilStructureNote(input.settings, r.pulse), beamLine);
  graph->showMaximized();
  return graph;
}

}  // namespace zefa::ui
