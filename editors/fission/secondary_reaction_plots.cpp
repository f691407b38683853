/*
 * Draws the secondary reaction store in two ways: the coefficients as a chart over N and Z, and
 * the reduced cross sections as a chart, a family of curves or one summary curve. The second path
 * sorts the nuclei into groups along a first axis, finds each group's range on the second axis,
 * and lets FillGroup look up every integer position, collecting curve, sums, chart cells and spans
 * in one pass. Those spans then set the plot limits, so the layout has to come after the filling.
 * Both paths return null for an empty store.
 */
#include "editors/fission/secondary_reaction_plots.h"

#include <QPoint>
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "engine/reduced_cross_sections.h"
#include "engine/secondary_reaction_plot_figures.h"
#include "foundation/charge_state_setting.h"
#include "plot/chart_axes.h"
#include "foundation/constants.h"
#include "foundation/projectile.h"
#include "foundation/text_format.h"
#include "numerics/distribution.h"
#include "plot/plot_type_choice.h"
#include "plot/window/cross_section_plot_type_dialog.h"
#include "plot/window/graph_window.h"
#include "reactions/secondary_reactions.h"
#include "settings/global_objects.h"

namespace zefa::ui {
namespace {

// Both name tables are indexed by plot type, and the long one also by chart axis, so their order
// must follow those constants.
constexpr std::array<const char*, kPlotTypeCount> kGroupShortNames = {
    "Z", "A", "N", "N-Z", "N-2Z", "<N>/Z", "sum Z=cst", "sum A=cst", "sum N=cst"};
constexpr std::array<const char*, kPlotTypeCount> kGroupLongNames = {
    "Protons (Z)", "Mass number (A)",  "Neutrons (N)",     "Isospin (N-Z)",   "Line (N-2Z)",
    "<N> / Z",     "sum(CS); Z=const", "sum(CS); A=const", "sum(CS); N=const"};
constexpr int kNoMethodList = -777;

// The smallest (positive, when asked) and the largest value taken.
struct Span {
  // The limits start inverted, so the first value sets both and an untouched span is Empty.
  double low = 1e300;
  double high = -1e300;
  void Add(double v, bool positiveLow = false) {
    // With positiveLow a zero can raise high but never sets low, so a span that has seen only
    // zeros still counts as Empty.
    if (!positiveLow || v > 0) low = std::min(low, v);
    high = std::max(high, v);
  }
  bool Empty() const { return low > high; }
};

// One point per integer from first to last in the given number of intervals,
// all absent; a single value gets a second, absent point one above it.
std::unique_ptr<distribution> AbsentGrid(int first, int last, int intervals, const char* name) {
  // A range of 5 to 8 in 3 intervals gives four points; 5 to 5 becomes 5 to 6 with one interval.
  // GetN is the index of the last point, hence the inclusive loop.
  auto grid = std::make_unique<distribution>(first, last > first ? last : first + 1, std::max(intervals, 1),
                                             "trans", name);
  for (int k = 0; k <= grid->GetN(); ++k) grid->PutValue(k, kAbsentValue);
  return grid;
}

// One curve of the plot: the nuclei sharing one value on the first axis. The x limits start
// inverted, and xFirst above xLast means that no nucleus of the store belongs to the group; its
// curve then stays null.
struct ReducedGroup {
  int value = 0;
  int xFirst = 300;
  int xLast = -300;
  std::unique_ptr<distribution> curve;
  double weight = 0;
  double sum = 0;   // of the cross sections
  double xSum = 0;  // of x times the cross section
};

// Tally of the positions tried. The three failures are kept apart in the order they are tested and
// appear in the plot note as bad1 to bad3.
struct ReducedCounts {
  int set = 0;
  int noNucleus = 0;
  int noEntry = 0;
  int noValue = 0;
};

// Parallel arrays with one entry per cell: group value, position on the second axis, and cross
// section.
struct ChartCells {
  std::vector<double> x, y, value;
};

// The curve of one group over its x range, with the chart cells when asked;
// returns the number of points set.
int FillGroup(ReducedGroup& group, int first, int second, Base_SR& store, const std::vector<double>& values,
              ReducedCounts& counts, ChartCells* cells, Span& xSpan, Span& ySpan) {
  int set = 0;
  // With one interval per integer, the point index is simply x - xFirst, which PutValue below
  // depends on.
  group.curve = AbsentGrid(group.xFirst, group.xLast, group.xLast - group.xFirst, "***");
  for (int x = group.xFirst; x <= group.xLast; ++x) {
    // The code packs Z and N as 1000*Z+N, so 50082 is Z=50, N=82. A negative code means that the
    // two axis values give no nucleus.
    const int code = NucleusCodeFromAxes(first, second, group.value, x);
    if (code < 0) {
      ++counts.noNucleus;
      continue;
    }
    const int index = store.IndexOf(Celement(code / 1000, code % 1000), false);
    if (index < 0) {
      ++counts.noEntry;
      continue;
    }
    const double value = values[index];
    // Negative means no value; a zero is a valid point and is kept.
    if (value < 0) {
      ++counts.noValue;
      continue;
    }
    group.curve->PutValue(x - group.xFirst, value);
    // The sums use the values before Normalize, so the summary is in the original units.
    group.sum += value;
    group.xSum += x * value;
    ++set;
    xSpan.Add(x);
    // Curves need a lower limit above zero, so zeros do not lower it; for a chart they do.
    ySpan.Add(value, cells == nullptr);
    if (cells) cells->x.push_back(group.value), cells->y.push_back(x), cells->value.push_back(value);
  }
  counts.set += set;
  return set;
}

// The curve normalized to its largest value, which becomes its weight.
void Normalize(ReducedGroup& group) {
  // Values 2, 8 and 4 become 0.25, 1 and 0.5 with weight 8. The weight is handed to the plot with
  // the curve, since the axis limits come from the original values. If nothing exceeds 0, the
  // weight stays 0 and the division is skipped.
  distribution& curve = *group.curve;
  for (int k = 0; k <= curve.GetN(); ++k) group.weight = std::max(group.weight, curve.GetValue(k));
  if (group.weight <= 0) return;
  for (int k = 0; k <= curve.GetN(); ++k)
    if (curve.GetValue(k) != kAbsentValue) curve.PutValue(k, curve.GetValue(k) / group.weight);
}

// The summary over the groups: the sum of each group's cross sections, or
// for <N>/Z the cross-section weighted mean x over the group value.
std::unique_ptr<distribution> SummaryCurve(int type, const std::vector<ReducedGroup>& groups, Span& ySpan) {
  // The points are spread evenly from the first to the last group, so point j matches group j only
  // for evenly spaced values: 2, 4, 6 gives two intervals of 2. The groups must not be empty.
  auto curve = AbsentGrid(groups.front().value, groups.back().value, static_cast<int>(groups.size()) - 1,
                          kGroupLongNames[type]);
  for (std::size_t j = 0; j < groups.size(); ++j) {
    const ReducedGroup& g = groups[j];
    // These groups would divide by zero in the mean, and a group without cross section has nothing
    // to show; their points stay absent.
    if (g.sum <= 0 || (type == kPlotMeanNoverZ && g.value == 0)) continue;
    // For Z=10 with 1 mb at N=10 and 3 mb at N=12, xSum is 46 and sum is 4, so the mean N is 11.5
    // and the result 1.15.
    const double value = type == kPlotMeanNoverZ ? g.xSum / g.sum / g.value : g.sum;
    curve->PutValue(static_cast<int>(j), value);
    ySpan.Add(value, type != kPlotMeanNoverZ);
  }
  return curve;
}

}  // namespace

TGraph* PlotSecondaryReactionCoefficients(QWidget* parent, Base_SR& store, const ReducedCrossSectionModel& model) {
  if (store.Count() == 0) return nullptr;
  const std::vector<double> values = ComputeReducedCrossSections(store, kSecondaryFactor, model);
  std::vector<double> x, y, half;
  std::vector<double> shown;
  double nMin = 1e9, zMin = 1e9;
  for (int i = 0; i < store.Count(); ++i) {
    const Celement* nucleus = store.NucleusAt(i);
    // values runs parallel to the store, so one index serves both. The note reports the skipped
    // nuclei as the difference between its two counts.
    if (nucleus == nullptr || values[i] <= 0) continue;
    x.push_back(nucleus->GetN());
    y.push_back(nucleus->GetZ());
    // Half-widths of 0.5 make each cell fill the unit square around its N and Z.
    half.push_back(0.5);
    shown.push_back(values[i]);
    nMin = std::min<double>(nMin, nucleus->GetN());
    zMin = std::min<double>(zMin, nucleus->GetZ());
  }
  auto* graph = new TGraph(parent, kPlotChart, 0);
  graph->SetTitle("Secondary reactions coefficients for transmission calculations");
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  const double nBeam = gProjectile ? gProjectile->GetN() : 0, zBeam = gProjectile ? gProjectile->GetZ() : 0;
  // With nothing to show the minima are still at their huge start values, which would put the axes
  // far off the chart.
  if (shown.empty()) nMin = zMin = 0;
  // The lower limits follow the data and never go below 0; the upper ones follow the beam. For
  // nMin=20 and a beam of N=28, Z=20, N runs from 18.6 to 31.4 and Z ends at 22.4.
  plot.SetLayout(0, 1000, 900, 0, 2, std::max(nMin - 1.4, 0.0), nBeam + 2 + 1.4, std::max(zMin - 1.4, 0.0),
                 zBeam + 1 + 1.4, false, true, false);
  plot.SetCells(static_cast<int>(shown.size()), x.data(), half.data(), y.data(), half.data(), shown.data(), true,
                kPlotChart, nullptr, nullptr);
  plot.SetAxisTitles("Neutrons(N)", "Protons(Z)");
  plot.SetChartAxes(kAxisN, kAxisZ);
  plot.SetUnit(" ");
  plot.AddChartMark(nBeam, zBeam, 0.25);
  plot.BuildChartCells(kAxisN, kAxisZ);
  graph->EnableBackgroundTool();
  graph->SetNote("Coefficients for fragments with NONZERO primary production cross section", 0);
  graph->SetNote(SecondaryReactionTitleNote().c_str(), 1);
  graph->SetNote(Format("Total number of SR coefficients = %d;   Number with nonzero primary cross sections = %d",
                        store.Count(), static_cast<int>(shown.size()))
                     .c_str(),
                 2);
  graph->show();
  graph->move(graph->pos() - QPoint(30, 50));
  plot.ComputeColourScale();
  return graph;
}

// Lets the user pick type and range, then hands over to the overload below. Any answer but OK
// gives null, and the chart switch is read only after the dialog has closed.
TGraph* PlotReducedCrossSections(QWidget* parent, Base_SR& store, const ReducedCrossSectionModel& model) {
  if (store.Count() == 0) return nullptr;
  PlotTypeChoice type;
  PlotRangeChoice range;
  TPlotCSnewDlg dialog(parent, type, range, kNoMethodList);
  if (dialog.Execute() != kIdOk) return nullptr;
  return PlotReducedCrossSections(parent, store, model, type, range, gTwoDimensionalPlot != 0);
}

TGraph* PlotReducedCrossSections(QWidget* parent, Base_SR& store, const ReducedCrossSectionModel& model,
                                 const PlotTypeChoice& type, const PlotRangeChoice& range, bool chart) {
  if (store.Count() == 0) return nullptr;
  // The type indexes the name tables, so it is kept within them.
  const int kind = std::clamp(type.type, 0, kPlotTypeCount - 1);
  // Types past kLastLinePlotType condense each group into a single number, which leaves nothing
  // for a chart, so the chart request is dropped.
  const bool summary = kind > kLastLinePlotType;
  chart = chart && !summary;
  // NormalizeChartAxes adjusts both in place. From here on first is the axis of the groups and
  // second the one along each curve, while kind keeps the plot type.
  int first = kind, second = type.axis;
  NormalizeChartAxes(first, second);

  const AxisRange groupRange{range.lower, range.upper, 0, range.parity};
  // The vector is sized by the expected count, then cut to the number actually listed. An empty
  // list ends the call before the cross sections are computed.
  std::vector<int> groupValues(std::max(AxisValueCount(groupRange), 0));
  groupValues.resize(ListAxisValues(groupRange, groupValues.data(), 1));
  if (groupValues.empty()) return nullptr;
  std::vector<ReducedGroup> groups(groupValues.size());
  for (std::size_t j = 0; j < groups.size(); ++j) groups[j].value = groupValues[j];
  // Each nucleus widens the x range of the group with its axis value; nuclei outside the chosen
  // groups are ignored.
  for (int i = 0; i < store.Count(); ++i) {
    const Celement* nucleus = store.NucleusAt(i);
    if (nucleus == nullptr) continue;
    int g = 0, x = 0;
    AxisValuesOfNucleus(nucleus->GetZ(), nucleus->GetN(), first, second, true, g, x);
    for (ReducedGroup& group : groups)
      if (group.value == g) group.xFirst = std::min(group.xFirst, x), group.xLast = std::max(group.xLast, x);
  }

  const std::vector<double> values = ComputeReducedCrossSections(store, kReducedCrossSection, model);
  auto* graph = new TGraph(parent, chart ? kPlotChart : kPlotGridCurves, 0);
  graph->SetTitle("Reduced cross sections");
  graph->StartProgress();
  ReducedCounts counts;
  ChartCells cells;
  Span gSpan, xSpan, ySpan;
  for (std::size_t j = 0; j < groups.size(); ++j) {
    graph->SetProgress(static_cast<int>(100 * j / groups.size()));
    ReducedGroup& group = groups[j];
    // No nucleus of the store falls in this group. Its curve stays null and its sum 0, which the
    // drawing branches below allow for.
    if (group.xFirst > group.xLast) continue;
    // Only groups with at least one point widen the chart, so empty groups at the edges do not
    // stretch it.
    if (FillGroup(group, first, second, store, values, counts, chart ? &cells : nullptr, xSpan, ySpan) > 0 && chart)
      gSpan.Add(group.value);
    // The summary reads only the sums, so its group curves need no normalization.
    if (summary)
      group.weight = 1.0;
    else
      Normalize(group);
  }
  graph->StopProgress();
  graph->CreatePlots(1, false);
  TMyPlot& plot = graph->Plot(0);
  if (xSpan.Empty()) xSpan.Add(0), xSpan.Add(1);
  if (gSpan.Empty()) gSpan.Add(groups.front().value), gSpan.Add(groups.back().value);

  // The beam is placed on the same two axes as the data; without a projectile the marks stay at 0.
  int gBeam = 0, xBeam = 0;
  if (gProjectile) AxisValuesOfNucleus(gProjectile->GetZ(), gProjectile->GetN(), first, second, true, gBeam, xBeam);
  if (chart) {
    const std::vector<double> half(cells.value.size(), 0.5);
    plot.SetLayout(0, 1000, 900, 0, 2, gSpan.low - 1, gSpan.high + 1, xSpan.low - 1, xSpan.high + 1, false, true,
                   false);
    plot.SetCells(static_cast<int>(half.size()), cells.x.data(), half.data(), cells.y.data(), half.data(),
                  cells.value.data(), true, kPlotChart, nullptr, nullptr);
    plot.SetAxisTitles(kGroupLongNames[first], kGroupLongNames[second]);
    plot.SetChartAxes(first, second);
    plot.SetUnit("mb");
    plot.AddChartMark(gBeam, xBeam, 0.4);
    plot.BuildChartCells(first, second);
    plot.ToggleSizeRectangles();
    graph->EnableBackgroundTool();
    // In the chart the group value runs along x, so the beam's group value marks x and its
    // second-axis value marks y.
    plot.SetYMarker(0.5, xBeam);
    plot.SetXMarker(0.5, gBeam);
  } else if (summary) {
    Span sumSpan;
    std::unique_ptr<distribution> curve = SummaryCurve(kind, groups, sumSpan);
    if (sumSpan.Empty()) sumSpan.Add(1), sumSpan.Add(1);
    // The mean ratio gets a fixed margin below, the sums a relative one: a low of 1.2 gives 1.1, a
    // low of 50 mb gives 45.
    const double yLow = kind == kPlotMeanNoverZ ? sumSpan.low - 0.1 : 0.9 * sumSpan.low;
    plot.SetLayout(0, 1000, 1000, 0, 1, groups.front().value - 0.4, groups.back().value + 0.6, yLow, sumSpan.high,
                   kind != kPlotMeanNoverZ, true, false);
    distribution* curves[] = {curve.get()};
    const char* names[] = {kGroupLongNames[kind]};
    const double weights[] = {1.0};
    plot.SetCurves(1, curves, names, weights, kLegendBox, true, kDrawSimpleLine, true);
    const std::string yTitle = std::string(kGroupLongNames[kind]) + (kind == kPlotMeanNoverZ ? "" : "[mb]");
    plot.SetAxisTitles(kGroupLongNames[first], yTitle.c_str());
    plot.SetXMarker(0.5, gBeam);
  } else {
    std::vector<distribution*> curves;
    std::vector<std::string> names;
    std::vector<double> weights;
    for (ReducedGroup& group : groups) {
      // Groups without nuclei have no curve; names and weights are skipped with them so that the
      // three lists stay in step.
      if (!group.curve) continue;
      curves.push_back(group.curve.get());
      names.push_back(Format("%s=%d", kGroupShortNames[kind], group.value));
      weights.push_back(group.weight);
    }
    std::vector<const char*> namePointers;
    // The pointers are taken only once names is complete, because a growing vector may move its
    // strings and leave earlier pointers dangling.
    for (const std::string& name : names) namePointers.push_back(name.c_str());
    // Happens when no value is above zero; the axis then runs from 0.9 to 1.01.
    if (ySpan.Empty()) ySpan = Span{}, ySpan.Add(1), ySpan.Add(1);
    plot.SetLayout(0, 1000, 1000, 0, 0, xSpan.low - 0.4, xSpan.high + 0.6, 0.9 * ySpan.low, 1.01 * ySpan.high, true,
                   true, false);
    plot.SetCurves(static_cast<int>(curves.size()), curves.data(), namePointers.data(), weights.data(), kLegendBox,
                   true, kDrawSimpleLine, true);
    plot.SetAxisTitles(kGroupLongNames[second], "Cross Section (mb)");
    plot.SetXMarker(0.5, xBeam);
  }
  graph->SetNote(SecondaryReactionTitleNote().c_str(), 1);
  graph->SetNote(Format("Total number of SR coefficients = %d;   Number of reduced CS = %d  $(bad1=%d  bad2=%d  "
                        "bad3=%d)$",
                        store.Count(), counts.set, counts.noNucleus, counts.noEntry, counts.noValue)
                     .c_str(),
                 2);
  graph->show();
  if (chart) plot.ComputeColourScale();
  return graph;
}

}  // namespace zefa::ui
