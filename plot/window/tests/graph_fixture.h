#pragma once
// Plot windows of the three kinds, filled as builders fill them, for the GUI tests.

#include <cmath>
#include <memory>
#include <vector>

#include "numerics/distribution.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_window_dialogs.h"

namespace zefa::testing_support {

// Every dialog of the plot window answering OK without a change, and the plot
// choice choosing `plot`; the previous runners are put back afterwards.
class AcceptingPlotDialogs {
 public:
  AcceptingPlotDialogs() : saved_(PlotDialogs()) {
    PlotWindowDialogs& d = PlotDialogs();
    d.choosePlot = [this](TGraph&, int& p) { return p = plot, choices++, answer; };
    d.drawingMethod = [](TGraph&, DrawingMethodChoice&) { return true; };
    d.axisScales = [](TGraph&) { return true; };
    d.zScale = [](TGraph&, ZScale&) { return true; };
    d.sigmas = [](TGraph&, int&) { return true; };
    d.chartBackground = [](TGraph&, int&) { return true; };
    d.gammaValue = [](TGraph&, int&) { return true; };
    d.identification = [](TGraph&, PlotIdentSettings&) { return true; };
    d.calibrations = [](TGraph&) {};
    d.editPeak = [](TGraph&, PlotPeak&) { return true; };
  }
  ~AcceptingPlotDialogs() { PlotDialogs() = saved_; }
  AcceptingPlotDialogs(const AcceptingPlotDialogs&) = delete;
  AcceptingPlotDialogs& operator=(const AcceptingPlotDialogs&) = delete;

  int plot = 0;
  bool answer = true;
  int choices = 0;

 private:
  PlotWindowDialogs saved_;
};

// Two gaussian curves on 0..10, the second a third as high, in mode 1.
inline void FillCurvePlot(TMyPlot& plot) {
  distribution a(0, 10, 100), b(0, 10, 100);
  for (int i = 0; i <= 100; ++i) {
    const double x = i * 0.1;
    a.SetValue(i, 100 * std::exp(-(x - 4) * (x - 4) / 2));
    b.SetValue(i, 30 * std::exp(-(x - 6) * (x - 6) / 1.5));
  }
  distribution* curves[] = {&a, &b};
  const char* names[] = {"$132$Sn", "$130$Cd"};
  const double weights[] = {1, 1};
  plot.SetCurves(2, curves, names, weights, kLegendBox, true, kDrawSpline, false);
  plot.SetLayout(0, 1000, 900, 0, 0, 0, 10, 0, 100, false, true, false);
  plot.SetAxisTitles("Energy (MeV/u)", "Yield");
  plot.SetTitle("Fragment yields");
}

// A chart of 6 x 5 cells with rates over five decades.
inline void FillChartPlot(TMyPlot& plot) {
  std::vector<double> x, y, half, values;
  for (int n = 60; n < 66; ++n) {
    for (int z = 44; z < 49; ++z) {
      x.push_back(n);
      y.push_back(z);
      half.push_back(0.5);
      values.push_back(std::pow(10.0, (n - 60) - (z - 44) + 2.0));
    }
  }
  plot.SetCells(static_cast<int>(x.size()), x.data(), half.data(), y.data(), half.data(), values.data(), true,
                kPlotChart, nullptr, nullptr);
  plot.SetLayout(0, 1000, 900, 0, 2, 59, 67, 43, 50, false, false, false);
  plot.SetAxisTitles("N", "Z");
  plot.SetUnit("pps");
}

// Three spots of a peak plot (mode 6).
inline void FillSpotPlot(TMyPlot& plot) {
  std::vector<PlotPeak> peaks(3);
  const double at[3][2] = {{2, 3}, {5, 6}, {7, 2.5}};
  for (int i = 0; i < 3; ++i) {
    peaks[i].xMean = at[i][0];
    peaks[i].yMean = at[i][1];
    peaks[i].xSigma = 0.4;
    peaks[i].ySigma = 0.3;
    peaks[i].shown = peaks[i].values[0] = 10.0 * (i + 1);
    peaks[i].label = i == 1 ? "$78$Ni" : "$80$Zn";
  }
  plot.SetPeaks(peaks, kPlotPeaks);
  plot.SetLayout(0, 1000, 900, 0, 2, 0, 10, 0, 8, false, false, false);
  plot.SetAxisTitles("A/Q", "Z");
}

// Four curve plots of the window in a two-by-two grid.
inline void FillFourPlots(TGraph& window, bool chargeLabels) {
  window.CreatePlots(4, chargeLabels);
  const double frames[4][4] = {{0, 1000, 500, 500}, {0, 500, 500, 0}, {500, 1000, 1000, 500}, {500, 500, 1000, 0}};
  for (int i = 0; i < 4; ++i) {
    FillCurvePlot(window.Plot(i));
    const double* f = frames[i];
    window.Plot(i).SetLayout(f[0], f[1], f[2], f[3], 0, 0, 10, 0, 100, false, true, false);
  }
}

// A shown window of one plot of the mode, filled, 800 x 600.
inline std::unique_ptr<TGraph> MakeGraph(int mode, const char* title) {
  auto window = std::make_unique<TGraph>(nullptr, mode, 0);
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->SetTitle(title);
  window->StopProgress();
  window->CreatePlots(1, false);
  switch (mode) {
    case kPlotChart: FillChartPlot(window->Plot(0)); break;
    case kPlotPeaks: FillSpotPlot(window->Plot(0)); break;
    default: FillCurvePlot(window->Plot(0)); break;
  }
  window->SetNote("Beam $238$U at 1 GeV/u on Be 4 g/cm$2$", 0);
  window->SetNote("Fragment separator, achromatic setting", 1);
  window->resize(800, 600);
  window->show();
  return window;
}

}  // namespace zefa::testing_support
