// Windows made from a plot of a plot window: one plot alone, and the
// projection of the first plot onto one of its axes.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "numerics/distribution2.h"
#include "plot/contour.h"
#include "plot/mc_density_legend.h"
#include "plot/projection.h"
#include "plot/window/graph_window.h"
#include "plot/window/plot_window_dialogs.h"

namespace zefa {

namespace {

constexpr std::size_t kLegendTitleLength = 100;

bool ChartMode(int mode) { return mode == kPlotChart || mode == kPlotClassChart; }

// The visible ranges of the axes in data units, ordered.
ValueRange VisibleX(const TMyPlot& p) { return {p.Scale().XLowValue(), p.Scale().XHighValue()}; }
ValueRange VisibleY(const TMyPlot& p) {
  const PlotAxisScale& s = p.Scale();
  return s.YLog() ? ValueRange{std::pow(10.0, s.GetYLow()), std::pow(10.0, s.GetYHigh())}
                  : ValueRange{s.GetYLow(), s.GetYHigh()};
}

// The plot title a rate-density legend gives.
std::string LegendTitle(const ClassLegendMode29& legend) { return legend.Text().substr(0, kLegendTitleLength); }

}  // namespace

// The command id carries the plot index as its distance from kCmPlotAlone, and an id that matches
// no plot returns null before a window is made. The new window gets this window's own parent,
// while CmProjection passes this window itself as the parent.
TGraph* TGraph::CmOpenPlot(int id) {
  const int i = id - kCmPlotAlone;
  if (i < 0 || i >= PlotCount()) return nullptr;
  const TMyPlot& s = *plots_[i];
  auto* window = new TGraph(parentWidget(), mode_, variant_, 0);
  std::string caption = windowTitle().toStdString();
  if (!s.Title().empty()) caption += ":  " + s.Title();
  window->SetTitle(caption.c_str());
  window->notes_ = notes_;
  window->yieldBlock_ = yieldBlock_;
  window->CreatePlots(1, showChargeLabels_);
  TMyPlot& p = window->Plot(0);
  // The layout takes the home ranges, not the scale's current limits that VisibleX and VisibleY
  // read for a projection.
  const ValueRange x = s.HomeX(), y = s.HomeY();
  p.SetLayout(0, 1000, ChartMode(mode_) ? 900 : 1000, 0, s.AutoKind(), x.low, x.high, y.low, y.high, s.YLog(), false,
              s.XLog());
  p.SetXMarker(s.XMarker().low, s.XMarker().high);
  p.SetYMarker(s.YMarker().low, s.YMarker().high);
  if (mode_ <= 9) p.CopyCurvesFrom(s);
  if (ChartMode(mode_)) {
    p.CopyCellsFrom(s, mode_);
    if (!s.Unit().empty()) p.SetUnit(s.Unit().c_str());
  }
  p.SetAxisTitles(s.XTitle().c_str(), s.YTitle().c_str());
  p.SetBlockPositions(static_cast<int>(s.BlockPositions().size()), s.BlockPositions().data());
  if (s.XCalibration()) p.SetXCalibration(s.XCalibration());
  if (s.YCalibration()) p.SetYCalibration(s.YCalibration());
  // The new plot owns a Contour of its own, built as a copy, and ComputeContour runs once that
  // copy is in place.
  if (const Contour* contour = s.GetContour()) {
    p.SetContour(std::make_unique<Contour>(*contour));
    p.ComputeContour();
  }
  window->show();
  return window;
}

bool TGraph::CanProject() const { return ChartMode(mode_); }

// Bins are as wide as the widest cell, twice the largest half-width h along the projection axis,
// and range grows by h at both ends. A range of 10 to 20 with h = 0.5 becomes 9.5 to 20.5, so n is
// 11 and the distribution is built with 10. The caller's range is changed in place because
// CmProjection lays out its axis with it. No cells, zero half-widths or an empty range return null
// and leave range as it was.
std::unique_ptr<distribution2> TGraph::ProjectFirstPlot(int kind, ValueRange& range) {
  const TMyPlot& p = *plots_[0];
  const bool onY = ProjectsOntoY(kind);
  double h = 0;
  for (const PlotCell& c : p.Cells()) h = std::max(h, onY ? c.yHalf : c.xHalf);
  if (h == 0 || range.low == range.high) return nullptr;
  range.low -= h, range.high += h;
  const int n = static_cast<int>((range.high - range.low) / (2 * h));
  // A range narrower than one cell makes n - 1 zero: a width of 0.4 with h = 0.5 gives n = 1. The
  // floor of 1 covers that case.
  auto projection = std::make_unique<distribution2>(range.low, range.high, std::max(n - 1, 1), "proj");
  // The limits handed over are the visible ranges themselves, without the half cell added to
  // range.
  ProjectCells(kind, p.Cells(), {VisibleX(p), VisibleY(p), p.GetContour()}, *projection);
  return projection;
}

// Returns null without opening a window when there is no plot, the mode is no chart, no dialog is
// installed, the dialog is declined or ProjectFirstPlot has nothing to bin. Kinds 0 and 1 are
// titled as window projections, higher ones as contour projections.
TGraph* TGraph::CmProjection() {
  if (PlotCount() == 0 || !CanProject()) return nullptr;
  TMyPlot& p = *plots_[0];
  int kind = 0;
  const auto& dialog = PlotDialogs().projection;
  if (!dialog || !dialog(*this, p.GetContour() != nullptr, kind)) return nullptr;
  const bool onY = ProjectsOntoY(kind);
  ValueRange range = onY ? VisibleY(p) : VisibleX(p);
  const std::unique_ptr<distribution2> counted = ProjectFirstPlot(kind, range);
  if (!counted) return nullptr;
  const distribution2& projection = *counted;

  auto* window = new TGraph(this, kPlotGridCurves, 1, 0);
  window->CreatePlots(1, false);
  const std::string caption = windowTitle().toStdString();
  window->SetTitle(caption.c_str());
  const std::string title = (onY ? p.YTitle() : p.XTitle()) + (kind < 2 ? ":  window" : ":  contour") + " projection";
  TMyPlot& plot = window->Plot(0);
  plot.SetAxisTitles(title.c_str(), " ");
  window->SetNote((notes_[0] ? title + " --- " + *notes_[0] : title).c_str(), 0);
  for (int i : {1, 2})
    if (notes_[i]) window->SetNote(notes_[i]->c_str(), i);
  // The legend is copied so that setting its kind leaves the source plot's legend alone. The
  // remainder maps kinds 0 and 2 to 0, and 1 and 3 to 1. The title has to be taken between setting
  // the kind and the move, which leaves copy null.
  if (const ClassLegendMode29* legend = p.DensityLegend()) {
    auto copy = std::make_unique<ClassLegendMode29>(*legend);
    copy->kind = kind % 2;
    plot.SetTitle(LegendTitle(*copy).c_str());
    plot.SetDensityLegend(std::move(copy));
  }
  // A logarithmic axis starts from the smallest positive value.
  const bool logY = ChartMode(mode_) && p.GetZScale().log;
  double smallest = 1e300, largest = -1e300;
  for (int i = 0; i <= projection.GetN(); ++i) {
    const double v = projection.GetValue(i);
    if (!logY || v > 0) smallest = std::min(smallest, v);
    largest = std::max(largest, v);
  }
  // The factors leave a margin on either side of zero: a smallest value of 5 starts the axis at 4,
  // and one of -5 starts it at -6. The floor of 1e-40 keeps the top above the bottom when each
  // value is zero.
  plot.SetLayout(0, 1000, 1000, 0, 0, range.low, range.high, smallest > 0 ? smallest * 0.8 : smallest * 1.2,
                 std::max(1.2 * largest, 1e-40), logY, true, false);
  plot.SetSingleCurve(projection, " ", 0, false, kDrawHorizontalHistogram, true);
  window->show();
  return window;
}

}  // namespace zefa
