/*
 * Draws the inclination scan as four plots in one window, each pairing matrix element j with
 * element j + 4. The window opens with its gauge running, which is stopped before the plots are
 * created, and notes naming the dipole, the matched block and the settings are added last.
 */
#include "editors/blocks/compensation_scan_plot.h"

#include <algorithm>
#include <cmath>

#include "beamline/block.h"
#include "editors/blocks/curve_plot_panels.h"
#include "engine/setting_descriptions.h"
#include "foundation/text_format.h"
#include "plot/window/graph_window.h"

namespace zefa::ui {

namespace {
constexpr const char* kPlotTitles[4] = {"S/S (mm/mm)", "S/A (mm/mrad)", "S/D (mm/%)", "A/D (mrad/%)"};
constexpr double kMinimumHalfWidth = 0.0001;
}  // namespace

TGraph* PlotCompensationScan(QWidget* parent, CompensationScan& scan, const BLOCK& dipole, const BLOCK& match) {
  TGraph* graph = OpenPlotWindow(parent, kPlotGridCurves, 0, "Compensating Dipole: Platform Inclination Angle");
  graph->StopProgress();
  graph->CreatePlots(4, false);
  for (int j = 0; j < 4; ++j) {
    const int k = j + 4;
    distribution& first = scan.curves[j];
    distribution& second = scan.curves[k];
    // The limits are stored once per pair and pushed outward by 5 percent plus 0.5, whatever their
    // sign: 2 to 4 gives 1.4 to 4.7, and a low of -2 gives -2.6.
    const double lo = scan.lowest[j], hi = scan.highest[j];
    const CurvePanel panel{kQuarterFrames[j],
                           first.GetX(0),
                           first.GetX(kCompensationIntervals),
                           lo * (lo > 0 ? 0.95 : 1.05) - 0.5,
                           hi * (hi >= 0 ? 1.05 : 0.95) + 0.5,
                           "Inclination angle (deg)",
                           kPlotTitles[j],
                           kPlotTitles[j]};
    TMyPlot& plot = graph->Plot(j);
    FillCurvePanel(plot, panel, {&first, &second}, {kCompensationElements[j].name, kCompensationElements[k].name});
    const double a = scan.minima[j].angle, b = scan.minima[k].angle;
    // Half width first, then centre: minima at 10 and 14 degrees give 2 around 12. Coinciding
    // minima still get a small width instead of zero.
    plot.SetXMarker(std::max(std::fabs(a - b) / 2, kMinimumHalfWidth), (a + b) / 2);
    plot.SetYMarker(0.1, 0);
  }
  graph->SetNote(Format("Compensating Dipole : \"%s\";   Block to match GOM values : \"%s\"",
                        dipole.GetLabel().c_str(), match.GetLabel().c_str())
                     .c_str(),
                 0);
  graph->SetNote(SettingsSummaryText(0, true).c_str(), 1);
  graph->SetNote(SettingsSummaryText(1, true).c_str(), 2);
  graph->showMaximized();
  return graph;
}

}  // namespace zefa::ui
