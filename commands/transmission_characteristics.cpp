/*
 * Reads one result row for the calculated nuclei and turns it into curves or chart points.
 * BuildTransmissionPlot first sets two plot options for the row, since the registry is filtered
 * and read under them. It then scans the results once for the x range of each fixed value, and
 * looks up a value for each nucleus in that range. Ranges, lookup and scaling all depend on the
 * kind of row, so a new row has to be placed in each of the helpers.
 */
#include "commands/transmission_characteristics.h"

#include <algorithm>
#include <map>

#include "beamline/calc_block.h"
#include "engine/result_filters.h"
#include "engine/result_registry.h"
#include "engine/setting_descriptions.h"
#include "foundation/charge_state_setting.h"
#include "foundation/constants.h"
#include "foundation/mechanisms.h"
#include "foundation/scoped_value.h"
#include "foundation/text_format.h"
#include "plot/chart_axes.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr int kLastLogRow = 5;
constexpr int kMergedReactions = 2;

// These two rows describe a nucleus rather than one reaction: they skip the mechanism filter and
// are looked up by nucleus alone.
bool IsNucleusRow(int row) { return row == kGlobalIsotopeTransmissionRow || row == 3; }

// The pointer leads into gCalcBlock and is null when there is no block or the row lies outside it,
// so callers test it first.
const CalcColumn* RowColumn(int row) {
  return gCalcBlock && row >= 0 && row < gCalcBlock->Count() ? &gCalcBlock->Column(row) : nullptr;
}

// Percent rows are held as fractions: a result of 0.25 is plotted as 25.
double ScaleOf(int row) { return row == kGlobalIsotopeTransmissionRow || IsPercentRow(row) ? 100 : 1; }

// Lowest and highest x of the calculated nuclei of each listed fixed value.
std::map<int, std::pair<int, int>> CalculatedRanges(const TransmissionRequest& request,
                                                    const std::vector<int>& values) {
  std::map<int, std::pair<int, int>> ranges;
  // gLastResultIndex is the last used index, not a count, so -1 gives no entries.
  const int count = gLastResultIndex + 1;
  for (int i = 0; i < count; ++i) {
    const Ccalc& entry = *gResults[i];
    if (!ResultHasDefaultChargeStates(i, count)) continue;
    if (!IsNucleusRow(request.row) && entry.GetMechanism() != gOptions->MainMechanism) continue;
    int fixed = 0, x = 0;
    AxisValuesOfNucleus(entry.GetZ(), entry.GetN(), request.fixedKind, request.axisKind, true, fixed, x);
    if (std::find(values.begin(), values.end(), fixed) == values.end()) continue;
    // A fixed value met for the first time starts with x as both ends, and later entries widen it:
    // 38, 36 and 40 end as 36 to 40.
    auto [range, added] = ranges.try_emplace(fixed, x, x);
    range->second = {std::min(range->second.first, x), std::max(range->second.second, x)};
  }
  return ranges;
}

double RowValue(const TransmissionRequest& request, const Celement& nucleus) {
  Creglage work(nucleus.GetZ(), nucleus.GetN());
  work.SetChargeStatesFromElectrons();
  const int mechanism = gOptions->MainMechanism;
  const int index = FindResult(work, IsNucleusRow(request.row) ? kMatchNucleus : kMatchIdentity, mechanism);
  // A nucleus that was not calculated counts as 0, unlike a point without a nucleus, which gets
  // kAbsentValue.
  if (index < 0) return 0;
  if (request.row == kGlobalIsotopeTransmissionRow)
    return OverallTransmission(nucleus, mechanism >= kAbrasionFissionLow && mechanism <= kAbrasionFissionHigh);
  return gResults[index]->GetResult(request.row) * ScaleOf(request.row);
}

}  // namespace

bool IsPercentRow(int row) {
  const CalcColumn* column = RowColumn(row);
  return row == kGlobalIsotopeTransmissionRow || (column && column->percent);
}

std::string TransmissionRowLabel(int row) {
  std::string label = Format("%02d  ", row);
  if (row == kGlobalIsotopeTransmissionRow) return label + "Global ISOTOPE transmission for all reactions [%]";
  if (row == kIonTransmissionRow) return label + "Total  ION  transmission for selected reaction [%]";
  if (const CalcColumn* column = RowColumn(row)) {
    if (!column->blockLabel.empty()) label += column->blockLabel + " - ";
    label += column->caption;
  }
  return label;
}

std::string TransmissionTitle(int row) {
  // The label opens with two digits and two spaces, which substr drops: row 6 becomes "[6] Total
  // ION ...". This holds for rows 0 to 99.
  return "[" + std::to_string(row) + "] " + TransmissionRowLabel(row).substr(4);
}

const char* TransmissionRowUnit(int row) {
  switch (row) {
    case 0:
    case 1:
    case 3: return "pps";
    case 4:
    case 5: return "mb";
    case 7:
    case 8: return "MeV/u";
    default: return "%";
  }
}

YRange TransmissionYRange(int row, double smallest, double largest) {
  YRange range{smallest - 0.1, largest + 0.1, row <= kLastLogRow};
  // A logarithmic axis needs a positive start, so the margins are factors: 0.02 to 50 gives 0.01
  // to 60, where subtracting 0.1 would give -0.08.
  if (range.log) range.low = 0.5 * smallest, range.high = 1.2 * largest;
  if (IsPercentRow(row)) range.low = std::max(range.low, 0.0);
  return range;
}

TransmissionPlotData BuildTransmissionPlot(const TransmissionRequest& request, const PropertyProgress& progress) {
  // Both options stay set until the function returns, so the notes at the end are also written
  // under them.
  const ScopedValue<int> chargeStates(gOptions->PlotChargeStates, request.row >= 1 && request.row <= kLastLogRow);
  const ScopedValue<int> reactions(gOptions->PlotReaction, IsNucleusRow(request.row) ? kMergedReactions : 0);
  TransmissionPlotData data;
  data.title = TransmissionTitle(request.row);
  const AxisRange axis{request.first, request.last, 0, request.parity};
  std::vector<int> values(std::max(AxisValueCount(axis), 0));
  // The list may turn out shorter than the count it was sized for, and the surplus is cut off
  // here.
  values.resize(ListAxisValues(axis, values.data(), 1));
  const std::map<int, std::pair<int, int>> ranges = CalculatedRanges(request, values);
  for (std::size_t v = 0; v < values.size(); ++v) {
    if (progress) progress(static_cast<int>(v * 100 / values.size()));
    const auto found = ranges.find(values[v]);
    // Values without calculated nuclei get no curve. Curves and fixedValues grow together, so one
    // index serves both.
    if (found == ranges.end()) continue;
    const int fixed = values[v];
    const auto [lo, hi] = found->second;
    // A lone nucleus at x = 20 still needs an interval: the curve runs from 20 to 21, and point 21
    // is marked absent.
    const int intervals = std::max(hi - lo, 1);
    distribution& curve = data.curves.emplace_back(lo, lo + intervals, intervals, "trans");
    data.fixedValues.push_back(fixed);
    for (int x = lo; x <= lo + intervals; ++x) {
      const int code = x <= hi ? NucleusCodeFromAxes(request.fixedKind, request.axisKind, fixed, x) : kAbsent;
      Celement nucleus;
      if (code != kAbsent) nucleus.SetFromZNCode(code);
      const double value = code == kAbsent ? kAbsentValue : RowValue(request, nucleus);
      curve.PutValue(x - lo, value);
      // Absent points stay in the curve but must not reach Keep, where -777 would count as a
      // value.
      if (value == kAbsentValue) continue;
      data.Keep(request.chart, fixed, x, value);
    }
  }
  data.notes = {SettingsSummaryText(0, false), SettingsSummaryText(1, false), ChartLineNote(request)};
  return data;
}

}  // namespace zefa
