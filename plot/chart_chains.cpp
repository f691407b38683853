/*
 * Turns chains of nuclei into plot input, as curves over the second quantity or as coloured chart
 * cells. SetChainCurves copies the points of a chain into a distribution, fits the x range to the
 * points that have a value, and passes layout and curves to the plot; its y limits come from the
 * caller. SetChainCells flattens the chains into parallel arrays and derives both axis ranges from
 * the cells it keeps. Points at -777 are left out of the spans in both cases.
 */
#include "plot/chart_chains.h"

#include <algorithm>
#include <memory>

#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/chart_axes.h"
#include "plot/my_plot.h"

namespace zefa {
namespace {

constexpr double kNoValue = -777;
constexpr int kMostChainCells = 10000;
constexpr double kCellMargin = 0.4;
constexpr double kCellHalf = 0.5;

// The span of the x of the points with a value; 0..1 when there is none.
ChainSpan XSpan(const std::vector<ChainCurve>& curves) {
  ChainSpan span;
  for (const ChainCurve& curve : curves)
    for (const ChainPoint& p : curve.points)
      if (p.value != kNoValue) span.Add(p.x);
  return span.Empty() ? ChainSpan{0, 1} : span;
}

}  // namespace

// chainKind indexes the symbol table unchecked, so it must lie in 0..8. A single chain value gets
// no parity suffix, whatever the filter.
std::string ChainRangeNote(int chainKind, const AxisRange& chains) {
  const char* symbol = gChartAxisSymbols[chainKind];
  if (chains.first == chains.last) return Format("%s=%d", symbol, chains.first);
  std::string note = Format("%s=%d-%d", symbol, chains.first, chains.last);
  if (chains.parity == 1) note += " odd";
  if (chains.parity == 2) note += " even";
  return note;
}

// The span starts inverted, at 1e30 and -1e30, so the first value added becomes both ends and
// Empty turns false.
void ChainSpan::Add(double v) { lo = std::min(lo, v), hi = std::max(hi, v); }

// Without any value the result is still inverted; test Empty before using its limits, as no
// fallback is put in here.
ChainSpan ChainValueSpan(const std::vector<ChainCurve>& curves) {
  ChainSpan span;
  for (const ChainCurve& curve : curves)
    for (const ChainPoint& p : curve.points)
      if (p.value != kNoValue) span.Add(p.value);
  return span;
}

void SetChainCurves(TMyPlot& plot, const std::vector<ChainCurve>& curves, const char* unit, double yLow,
                    double yHigh) {
  // The distributions are freed with owned when the function returns, and names points into the
  // strings of curves.
  std::vector<std::unique_ptr<distribution>> owned;
  std::vector<distribution*> pointers;
  std::vector<const char*> names;
  for (const ChainCurve& curve : curves) {
    const int first = curve.points.empty() ? 0 : curve.points.front().x;
    // Points at x = 50..60 give 10 intervals and indices 0..10. At least one interval is kept for
    // a chain with one point or none.
    const int intervals = std::max(static_cast<int>(curve.points.size()) - 1, 1);
    auto& d = owned.emplace_back(std::make_unique<distribution>(first, first + intervals, intervals, unit,
                                                                 curve.name.c_str()));
    // Filling with -777 first marks indices without a point: a lone point at x = 50 sets index 0,
    // and index 1 stays without a value.
    for (int k = 0; k <= intervals; ++k) d->PutValue(k, kNoValue);
    for (std::size_t k = 0; k < curve.points.size(); ++k) d->PutValue(static_cast<int>(k), curve.points[k].value);
    pointers.push_back(d.get());
    names.push_back(curve.name.c_str());
  }
  const ChainSpan xs = XSpan(curves);
  plot.SetLayout(0, 1000, 900, 0, 1, xs.lo - kCellMargin, xs.hi + kCellMargin, yLow, yHigh, false, false, false);
  const std::vector<double> weights(pointers.size(), 1.0);
  plot.SetCurves(static_cast<int>(pointers.size()), pointers.data(), names.data(), weights.data(), kLegendBox, true,
                 kDrawSimpleLine, false);
}

void SetChainCells(TMyPlot& plot, const std::vector<ChainCurve>& curves, int chainKind, int xKind,
                   const char* unit) {
  std::vector<double> x, y, half, values;
  ChainSpan across, up;
  for (const ChainCurve& curve : curves)
    for (const ChainPoint& p : curve.points) {
      // Points past the cell limit are dropped before the spans are updated, so they do not widen
      // the axes.
      if (p.value == kNoValue || static_cast<int>(values.size()) >= kMostChainCells) continue;
      x.push_back(p.chain), y.push_back(p.x), half.push_back(kCellHalf), values.push_back(p.value);
      across.Add(p.chain), up.Add(p.x);
    }
  // Both spans are filled together, so testing one is enough.
  if (across.Empty()) across = {0, 1}, up = {0, 1};
  plot.SetLayout(0, 1000, 900, 0, 2, across.lo - kCellMargin, across.hi + kCellMargin, up.lo - kCellMargin,
                 up.hi + kCellMargin, false, true, false);
  // The cells are square, so one array of half sizes serves both directions.
  plot.SetCells(static_cast<int>(values.size()), x.data(), half.data(), y.data(), half.data(), values.data(), false,
                kPlotChart, nullptr, nullptr);
  plot.SetChartAxes(chainKind, xKind);
  plot.SetUnit(unit);
}

}  // namespace zefa
