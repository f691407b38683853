#include "commands/half_life_plot.h"

#include <algorithm>

#include "deexcitation/half_life_methods.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/nucleus.h"
#include "foundation/text_format.h"
#include "plot/chart_axes.h"

namespace zefa {
namespace {

constexpr double kStableHalfLife = 1e20;  // s
constexpr int kUnboundNuclideState = 15;
constexpr double kCurveShift = 1e-5;

std::string DataSetLabel(const HalfLifePlotRequest& request, int set) {
  const auto& labels = request.compilation ? gHalfLifeCombinationNames : gHalfLifeSourceNames;
  return labels[std::clamp(set, 0, kHalfLifeDataSetCount - 1)];
}

double HalfLifeOf(const HalfLifePlotRequest& request, const Celement& nucleus, int set, double* error) {
  if (!request.includeUnbound) {
    const int state = GetNuclideState(nucleus);
    if (state == 0 || state == kUnboundNuclideState) return kAbsentValue;
  }
  const double value = request.compilation ? GetHalfLife(nucleus, set, nullptr, error)
                                           : HalfLifeByMethod(nucleus, set, true, error);
  if (value != kAbsentValue && request.decayFilter > 0 && GetNuclideState(nucleus) != request.decayFilter - 1)
    return kAbsentValue;
  return std::min(value, kStableHalfLife);
}

}  // namespace

HalfLifePlotData BuildHalfLifePlot(const HalfLifePlotRequest& request, const PropertyProgress& progress) {
  HalfLifePlotData data;
  const int chosen = request.compilation ? request.dataSet2 : request.dataSet1;
  data.allMethods = chosen == kAllHalfLifeDataSets;
  const AxisRange range{request.first, request.last, 0, request.parity};
  data.fixedValues.resize(std::max(AxisValueCount(range), 0));
  data.fixedValues.resize(ListAxisValues(range, data.fixedValues.data(), 1));
  if (data.allMethods && !data.fixedValues.empty()) data.fixedValues.assign(kHalfLifeDataSetCount, data.fixedValues[0]);
  const bool withErrors = !request.chart && (!request.compilation || data.allMethods);
  for (std::size_t c = 0; c < data.fixedValues.size(); ++c) {
    if (progress) progress(static_cast<int>(c * 100 / data.fixedValues.size()));
    const int fixed = data.fixedValues[c];
    const int set = data.allMethods ? static_cast<int>(c) : chosen;
    ChartAxes axes{request.fixedKind, request.axisKind, 0, 0};
    FindChartAxisRange(axes, fixed, request.includeUnbound ? 2 : 0, false);
    const bool found = axes.upperBound > axes.lowerBound;
    const int lo = found ? axes.lowerBound : 0, hi = found ? axes.upperBound : 0;
    const int intervals = std::max(hi - lo, 1);
    const double shift = static_cast<double>(c) * kCurveShift;
    distribution& curve = data.curves.emplace_back(lo + shift, lo + intervals + shift, intervals, "sec");
    distribution* errors = withErrors && c == 0 ? &data.errors.emplace_back(curve) : nullptr;
    data.legends.push_back(data.allMethods ? DataSetLabel(request, set)
                                           : Format("%s=%d", gChartAxisSymbols[request.fixedKind], fixed));
    for (int j = 0; j <= intervals; ++j) {
      const int code = found ? NucleusCodeFromAxes(request.fixedKind, request.axisKind, fixed, lo + j) : kAbsent;
      double value = kAbsentValue, error = kAbsentValue;
      if (code != kAbsent) {
        Celement nucleus;
        nucleus.SetFromZNCode(code);
        value = HalfLifeOf(request, nucleus, set, &error);
      }
      curve.PutValue(j, value);
      if (errors) errors->SetValue(j, value == kAbsentValue ? 0 : error);
      if (value != kAbsentValue) data.Keep(request.chart, fixed, lo + j, value);
    }
  }
  data.notes[0] = "<" + (data.allMethods ? std::string("All methods") : DataSetLabel(request, chosen)) + ">";
  data.notes[1] = ChartLineNote(request);
  if (request.decayFilter > 0 && request.decayFilter <= kNuclideStateCount)
    data.notes[1] += std::string(";     decay mode: ") + gNuclideStateText[request.decayFilter - 1];
  return data;
}

}  // namespace zefa
