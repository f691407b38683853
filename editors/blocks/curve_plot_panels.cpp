/*
 * Opens a plot window with its progress gauge running, which the caller has to stop, and fills one
 * plot from a panel record and a set of curves.
 */
#include "editors/blocks/curve_plot_panels.h"

#include "plot/window/graph_window.h"

namespace zefa::ui {

TGraph* OpenPlotWindow(QWidget* parent, int mode, int variant, const char* title) {
  auto* graph = new TGraph(parent, mode, variant);
  graph->SetTitle(title);
  graph->StartProgress();
  return graph;
}

void FillCurvePanel(TMyPlot& plot, const CurvePanel& panel, const std::vector<distribution*>& curves,
                    const std::vector<std::string>& names, std::vector<double> weights) {
  if (weights.empty()) weights.assign(curves.size(), 1.0);
  std::vector<const char*> nameTexts;
  // These pointers borrow the caller's strings. SetCurves is told only the number of curves, so
  // names, and weights when given, need an entry for each curve.
  for (const std::string& name : names) nameTexts.push_back(name.c_str());
  plot.SetCurves(static_cast<int>(curves.size()), curves.data(), nameTexts.data(), weights.data(), panel.legendMode,
                 true, panel.drawMethod, false);
  const PlotFrame& f = panel.frame;
  plot.SetLayout(f.left, f.top, f.right, f.bottom, 1, panel.xMin, panel.xMax, panel.yMin, panel.yMax, panel.yLog,
                 true, false);
  plot.SetAxisTitles(panel.xTitle.c_str(), panel.yTitle.c_str());
  plot.SetTitle(panel.title.c_str());
}

}  // namespace zefa::ui
