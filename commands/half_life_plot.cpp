/*
 * Turns a request into half-life data ready to draw: one curve per fixed chart value, one per data
 * set when all methods are asked, or the cells of a chart. BuildHalfLifePlot finds the stretch of
 * the running axis for a fixed value and asks PointValue for the nuclei on it, which come either
 * from the database methods and compilation modes or from the decay models. kAbsentValue passes
 * through these steps as the mark of a missing value. Model differences are summed on the way, so
 * the notes that quote them are built last.
 */
#include "commands/half_life_plot.h"

#include <algorithm>
#include <cmath>

#include "deexcitation/data_set_labels.h"
#include "deexcitation/decay_half_lives.h"
#include "deexcitation/half_life_methods.h"
#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/half_lives.h"
#include "foundation/nucleus.h"
#include "foundation/text_format.h"
#include "plot/chart_axes.h"
#include "settings/program_options.h"

namespace zefa {
namespace {

constexpr double kStableHalfLife = 1e20;  // s
constexpr int kUnboundNuclideState = 15;
constexpr double kCurveShift = 1e-5;
// A longer note is replaced by an empty label rather than skipped, because the labels must stay in
// step with the chart cells.
constexpr std::size_t kLongestCellNote = 15;
constexpr int kBarrierFissionModel = 5;

bool IsModelSource(const HalfLifePlotRequest& request) { return request.source != kHalfLifeMethods; }

std::string DataSetLabel(const HalfLifePlotRequest& request, int set) {
  const int last = HalfLifeDataSetCount(request.source) - 1;
  // The index one past the last set means all methods and has no label of its own, so it is pulled
  // back: with 4 sets, 4 becomes 3.
  set = std::clamp(set, 0, last);
  if (request.source == kAlphaDecayModels) return gAlphaHalfLifeLabels[set];
  if (request.source == kFissionModels)
    return set == kFarFromMeasuredSfModel ? gSfHalfLifeLabels[set] + std::string(": ") + kFarFromMeasuredNote
                                          : gSfHalfLifeLabels[set];
  return (request.compilation ? gHalfLifeCombinationNames : gHalfLifeSourceNames)[set];
}

double ModelHalfLife(const HalfLifePlotRequest& request, const Celement& nucleus, int set) {
  return request.source == kAlphaDecayModels ? AlphaDecayHalfLife(nucleus, set)
                                             : SpontaneousFissionHalfLife(nucleus, set);
}

double MethodHalfLife(const HalfLifePlotRequest& request, const Celement& nucleus, int set, double* error,
                      std::string* note) {
  // Nuclide states 0 and 15 are dropped before any half-life is looked up, unless the request
  // includes unbound nuclei.
  if (!request.includeUnbound) {
    const int state = GetNuclideState(nucleus);
    if (state == 0 || state == kUnboundNuclideState) return kAbsentValue;
  }
  const double value = request.compilation ? GetHalfLife(nucleus, set, note, error)
                                           : HalfLifeByMethod(nucleus, set, true, error);
  return value == kAbsentValue ? value : std::min(value, kStableHalfLife);
}

// Accumulates the differences of two models.
struct DifferenceSum {
  double squares = 0;
  int count = 0;
};

// Only the model sources can give a difference. A nucleus enters the sum only when both models
// have a value for it: 12.0 and 9.5 return 2.5, add 6.25 to the squares and raise the count by
// one.
double PointValue(const HalfLifePlotRequest& request, const Celement& nucleus, int set, double* error,
                  std::string* note, DifferenceSum& sum) {
  if (!IsModelSource(request)) return MethodHalfLife(request, nucleus, set, error, note);
  const double value = ModelHalfLife(request, nucleus, set);
  if (!request.difference || value == kAbsentValue) return value;
  const double second = ModelHalfLife(request, nucleus, request.dataSet2);
  if (second == kAbsentValue) return kAbsentValue;
  const double d = value - second;
  sum.squares += d * d, ++sum.count;
  return d;
}

std::string DataSetNote(const HalfLifePlotRequest& request, const HalfLifePlotData& data, int chosen) {
  std::string note = "<" + (data.allMethods ? std::string("All methods") : DataSetLabel(request, chosen));
  if (IsModelSource(request) && request.difference) note += ">  and  <" + DataSetLabel(request, request.dataSet2);
  return note + ">";
}

std::string SettingsNote(const HalfLifePlotRequest& request, const HalfLifePlotData& data) {
  // The barrier text matters only if the barrier-based fission model is among the drawn ones,
  // either as one of the two sets or through all methods. It then takes the whole note line in
  // place of the colour files and sigma.
  const bool barrier = request.source == kFissionModels &&
                       (data.allMethods || request.dataSet1 == kBarrierFissionModel ||
                        (request.difference && request.dataSet2 == kBarrierFissionModel));
  if (barrier) {
    const int model = std::clamp(gOptions ? gOptions->FissionBarrierMode : 0, 0, kFissionBarrierModelCount - 1);
    return Format("Fission Barrier model : %s", gFissionBarrierModelLabels[model]);
  }
  std::string note = request.chart && request.externalColours ? ColourScaleFilesNote() : std::string();
  if (data.sigma > 0) {
    if (!note.empty()) note += ";   ";
    note += Format("sigma=%.3f     Npoints=%d", data.sigma, data.differences);
  }
  return note;
}

}  // namespace

int HalfLifeDataSetCount(int source) {
  if (source == kAlphaDecayModels) return static_cast<int>(gAlphaHalfLifeLabels.size());
  if (source == kFissionModels) return static_cast<int>(gSfHalfLifeLabels.size());
  return kHalfLifeDataSetCount;
}

HalfLifePlotData BuildHalfLifePlot(const HalfLifePlotRequest& request, const PropertyProgress& progress) {
  HalfLifePlotData data;
  const int count = HalfLifeDataSetCount(request.source);
  const bool models = IsModelSource(request);
  // The compilation modes keep their choice in data set 2, while the methods and the models use
  // data set 1.
  const int chosen = request.compilation && !models ? request.dataSet2 : request.dataSet1;
  data.allMethods = chosen == count && !(models && request.difference);
  const AxisRange range{request.first, request.last, 0, request.parity};
  // Sized first by the count of the range, with a negative count taken as 0, then cut to the
  // number of values really listed.
  data.fixedValues.resize(std::max(AxisValueCount(range), 0));
  data.fixedValues.resize(ListAxisValues(range, data.fixedValues.data(), 1));
  if (data.allMethods && !data.fixedValues.empty()) data.fixedValues.assign(count, data.fixedValues[0]);
  // Errors go with single methods. In the compilation they are kept only for all methods, where
  // the first curve is the experimental one.
  const bool withErrors = !models && !request.chart && (!request.compilation || data.allMethods);
  DifferenceSum sum;
  for (std::size_t c = 0; c < data.fixedValues.size(); ++c) {
    if (progress) progress(static_cast<int>(c * 100 / data.fixedValues.size()));
    const int fixed = data.fixedValues[c];
    const int set = data.allMethods ? static_cast<int>(c) : chosen;
    ChartAxes axes{request.fixedKind, request.axisKind, 0, 0};
    FindChartAxisRange(axes, fixed, request.includeUnbound ? 2 : 0, false);
    const bool found = axes.upperBound > axes.lowerBound;
    const int lo = found ? axes.lowerBound : 0, hi = found ? axes.upperBound : 0;
    // An axis without nuclei gives lo = hi = 0 and still one interval, so the curve has two absent
    // points instead of none. With lo = 20 and hi = 26 there are 6 intervals and 7 points, 20 to
    // 26.
    const int intervals = std::max(hi - lo, 1);
    const double shift = static_cast<double>(c) * kCurveShift;
    // The small shift keeps coinciding curves apart: the fourth curve from 20 starts at 20.00003.
    distribution& curve = data.curves.emplace_back(lo + shift, lo + intervals + shift, intervals, "sec");
    // Copied while the curve is still unfilled, so that the errors lie on the same grid.
    distribution* errors = withErrors && c == 0 ? &data.errors.emplace_back(curve) : nullptr;
    data.legends.push_back(data.allMethods ? DataSetLabel(request, set)
                                           : Format("%s=%d", gChartAxisSymbols[request.fixedKind], fixed));
    for (int j = 0; j <= intervals; ++j) {
      const int code = found ? NucleusCodeFromAxes(request.fixedKind, request.axisKind, fixed, lo + j) : kAbsent;
      double value = kAbsentValue, error = kAbsentValue;
      std::string note;
      Celement nucleus;
      // This is shared global state, so it is cleared for each point; otherwise a number left by
      // an earlier nucleus could end up in this cell's abundance. The cleared value is negative
      // and becomes 0 below.
      gHalfLifeNote.StableLimit = kAbsentValue;
      if (code != kAbsent) {
        nucleus.SetFromZNCode(code);
        value = PointValue(request, nucleus, set, &error, &note, sum);
      }
      // The filter is the state plus one, since 0 means no filter: filter 3 keeps state 2.
      if (value != kAbsentValue && request.decayFilter > 0 && GetNuclideState(nucleus) != request.decayFilter - 1)
        value = kAbsentValue;
      curve.PutValue(j, value);
      if (errors) errors->SetValue(j, value == kAbsentValue ? 0 : error);
      if (value == kAbsentValue) continue;
      data.Keep(request.chart, fixed, lo + j, value);
      if (!request.chart) continue;
      // Exactly one label and one abundance are added per kept cell, so the three lists share
      // their index.
      data.cellLabels.push_back(note.size() <= kLongestCellNote ? note : std::string());
      data.cellAbundances.push_back(std::max(gHalfLifeNote.StableLimit, 0.0));
    }
  }
  data.differences = sum.count;
  // The divisor is one less than the number of pairs, but at least 1: differences of 3 and 4 give
  // sqrt(25 / 1) = 5.
  if (sum.count > 0) data.sigma = std::sqrt(sum.squares / std::max(sum.count - 1, 1));
  data.notes[0] = DataSetNote(request, data, chosen);
  data.notes[1] = ChartLineNote(request);
  if (request.decayFilter > 0 && request.decayFilter <= kNuclideStateCount)
    data.notes[1] += std::string(";     decay mode: ") + gNuclideStateText[request.decayFilter - 1];
  data.notes[2] = SettingsNote(request, data);
  return data;
}

}  // namespace zefa
