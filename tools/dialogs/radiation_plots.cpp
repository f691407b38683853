/*
 * Opens the radiation calculator's plot windows: yield curves over time, the activity over time
 * and a chart of nuclide amounts. The two time plots take their curves from the run handed in,
 * while time limits, lambda values and chart amounts come from the global gRadiationRun, which
 * must be set before a call. Axis ranges are found first, then the window is created, plot 0 is
 * filled and the window is shown. The returned window deletes itself when closed, so a caller must
 * not use the pointer after that.
 */
#include "tools/dialogs/radiation_plots.h"

#include <QPoint>
#include <algorithm>
#include <vector>

#include "foundation/nucleus.h"
#include "plot/chart_axes.h"
#include "plot/my_plot.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_window_commands.h"
#include "settings/program_options.h"
#include "tools/nucleardata/radiation_model.h"
#include "tools/nucleardata/radiation_report.h"
#include "tools/nucleardata/radiation_run.h"

namespace zefa::ui {

namespace {

// Marks a curve that RadiationCurveWeights leaves out. The test against it is for exact equality,
// so both sides must use this very value.
constexpr double kNotDrawn = -777;

TGraph* NewRadiationGraph(QWidget* parent, const char* title, const std::array<std::string, 3>& notes,
                          int mode = kPlotGridCurves) {
  auto* graph = new TGraph(parent, mode, 0);
  graph->setAttribute(Qt::WA_DeleteOnClose);
  graph->SetTitle(title);
  graph->CreatePlots(1, false);
  for (int i = 0; i < 3; ++i) graph->SetNote(notes[i].c_str(), i);
  return graph;
}

// The smallest positive and the largest value of the curves; (0, 1) when none is positive.
std::pair<double, double> PositiveRange(const std::vector<distribution2*>& curves) {
  // high stays 0 unless a positive value turns up, which is how the empty case is recognised at
  // the end. Zeros are skipped because a log axis cannot show them: 0, 2 and 50 give (2, 50),
  // which the callers widen to 1.8 and 55.
  double low = 1e300, high = 0;
  for (const distribution2* curve : curves)
    for (int i = 0; i <= curve->GetN(); ++i) {
      const double v = curve->GetValue(i);
      if (v > 0) low = std::min(low, v), high = std::max(high, v);
    }
  return high > 0 ? std::pair{low, high} : std::pair{0.0, 1.0};
}

}  // namespace

TGraph* PlotRadiationResidues(QWidget* parent, RadiationResidueRun& run, const std::array<std::string, 3>& notes) {
  const int n = static_cast<int>(run.curves.size());
  std::vector<double> maxima(n), lambdas(n);
  std::vector<distribution2*> curves(n), drawn;
  std::vector<std::string> labels(n);
  for (int r = 0; r < n; ++r) {
    curves[r] = &run.curves[r];
    maxima[r] = run.curves[r].MaxValue();
    const int code = run.residues[r];
    const int index = gRadiationRun->IndexOfCode(code);
    // A residue that the global run does not list gets lambda 0 instead of a lookup with a
    // negative index.
    lambdas[r] = index >= 0 ? gRadiationRun->Nuclide(index).lambda : 0;
    labels[r] = Celement(NuclideCodeZ(code), NuclideCodeN(code), NuclideCodeZ(code), true).GetText(10);
  }
  const std::vector<double> weights =
      RadiationCurveWeights(maxima, lambdas, gOptions->RadiationIsotopesToPlot, gOptions->RadiationNdistPlot);
  // names points into labels, so labels must be complete before this loop and outlive the call
  // that takes the names.
  std::vector<const char*> names(n);
  for (int r = 0; r < n; ++r) {
    names[r] = labels[r].c_str();
    if (weights[r] != kNotDrawn) drawn.push_back(curves[r]);
  }
  // Curves left out do not stretch the y axis, though all n are passed to the plot with their
  // weights.
  const auto [low, high] = PositiveRange(drawn);
  const double FT = gRadiationRun->finalTime;
  TGraph* graph = NewRadiationGraph(parent, "Evolution of Radiation Residue Yield", notes);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 1000, 0, 1, 0.001, 1.1 * FT, 0.9 * low, 1.1 * high, true, false, true);
  plot.SetCurvesFromDistributions(n, curves.data(), names.data(), weights.data(), kLegendBox, true, kDrawSimpleLine,
                                  false);
  plot.SetAxisTitles("Time [sec]", "Number of atoms");
  plot.SetXMarker(1e-6, gRadiationRun->irradiationEnd);
  graph->show();
  return graph;
}

TGraph* PlotRadiationActivity(QWidget* parent, RadiationResidueRun& run, double irradiationRate,
                              const std::array<std::string, 3>& notes) {
  const auto [low, high] = PositiveRange({run.activity.get()});
  TGraph* graph = NewRadiationGraph(parent, "Activity", notes);
  TMyPlot& plot = graph->Plot(0);
  plot.SetLayout(0, 1000, 1000, 0, 1, 0.001, gRadiationRun->finalTime, 0.9 * low,
                 1.1 * high, true, false, true);
  plot.SetSingleCurve(*run.activity, " ", kLegendBox, true, kDrawSimpleLine, false);
  plot.SetAxisTitles("Time [sec]", "Activity [disintegration per sec]");
  plot.SetXMarker(1e-6, gRadiationRun->irradiationEnd);
  plot.SetYMarker(1e-6, irradiationRate);
  graph->show();
  return graph;
}

TGraph* PlotRadiationChart(QWidget* parent, const std::array<std::string, 3>& notes) {
  const Radiation& model = *gRadiationRun;
  // Clamped because it indexes kAxisTitles and is added to kAxisN below.
  const int axis = std::clamp(gOptions->RadiationPlot2D, 0, 2);
  std::vector<double> x, y, values;
  for (int i = 0; i < model.Count(); ++i) {
    // The negated comparison also skips an amount that is NaN, not just zero and negative ones.
    if (!(model.amounts[i] > 0) || !RadiationShown(gOptions->RadiationIsotopesToPlot, model.Nuclide(i).lambda))
      continue;
    const int Z = NuclideCodeZ(model.CodeAt(i)), N = NuclideCodeN(model.CodeAt(i));
    // For Z = 26 and N = 30 the three axis choices give x = 30, 4 and -22.
    x.push_back(N - axis * Z);
    y.push_back(Z);
    values.push_back(model.amounts[i]);
  }
  // Leaves before a window is created and before the iterators below would be dereferenced on
  // empty vectors.
  if (values.empty()) return nullptr;
  const std::vector<double> half(values.size(), 0.5);
  const auto [xLow, xHigh] = std::minmax_element(x.begin(), x.end());
  const auto [yLow, yHigh] = std::minmax_element(y.begin(), y.end());
  TGraph* graph = NewRadiationGraph(parent, "Radioactive decay residues", notes, kPlotChart);
  TMyPlot& plot = graph->Plot(0);
  // Cells reach 0.5 to either side of their centre. The lower y limit leaves 0.3 more but stops at
  // 0, so Z = 20 gives 19.2 and Z = 0 gives 0.
  plot.SetLayout(0, 1000, 900, 0, 2, *xLow - 0.5, *xHigh + 0.5, std::max(*yLow - 0.8, 0.0), *yHigh + 0.5, false,
                 false, false);
  plot.SetCells(static_cast<int>(values.size()), x.data(), half.data(), y.data(), half.data(), values.data(), true,
                kPlotChart, nullptr, nullptr);
  static constexpr const char* kAxisTitles[] = {"Neutrons (N)", "Isospin (N-Z)", "Line (N-2Z)"};
  plot.SetAxisTitles(kAxisTitles[axis], "Protons (Z)");
  plot.SetChartAxes(kAxisN + axis, kAxisZ);
  plot.SetUnit(" ");
  graph->show();
  graph->move(graph->pos() - QPoint(30, 50));
  plot.BuildChartCells(kAxisN + axis, kAxisZ);
  graph->EnableBackgroundTool();
  graph->Command(kCmSizeRectangles);
  return graph;
}

}  // namespace zefa::ui
