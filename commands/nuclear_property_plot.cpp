/*
 * Builds the curves or chart cells of a nuclear property, in MeV, from mass databases and mass
 * calculations. PlanCurves first fixes which value, data set and axis stretch each curve gets;
 * BuildNuclearPropertyPlot then walks the nuclei of each plan, takes their values through
 * DataSetValue, and gathers ranges, differences and errors. The notes are made from the finished
 * data. LinePoints::Keep and the note helpers also serve the half-life plot.
 */
#include "commands/nuclear_property_plot.h"

#include <algorithm>
#include <cmath>

#include "foundation/chart_tables.h"
#include "foundation/constants.h"
#include "foundation/mass_model.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nucleus.h"
#include "foundation/paths.h"
#include "foundation/text_format.h"
#include "plot/chart_axes.h"
#include "plot/chart_chains.h"
#include "settings/program_paths.h"

namespace zefa {
namespace {

constexpr const char* kNoteDn = "D~ n~ (Z,N) =  (-1)$N$ [ S~n~ (Z,N) - S~n~ (Z,N+1) ];   ";
constexpr const char* kNoteDp = "D~ p~ (Z,N) =  (-1)$P$ [ S~p~ (Z,N) - S~p~ (Z+1,N) ];   ";
constexpr const char* kSeparationEnergies = "S~1n~, S~2n~, S~1p~, S~2p~, Barrier~ Fission~ -1";

// The position in this table is the property code, so rows must not be moved or removed; the
// "EMPTY" row keeps the later codes in place. A row with a second text shows it as the third note
// of the plot.
const std::array<PropertyPlotRow, kPropertyPlotCount> kPropertyPlots = {{
    {"S~1n~", nullptr},
    {"S~2n~", nullptr},
    {"S~1p~", nullptr},
    {"S~2p~", nullptr},
    {"Q~alpha~", nullptr},
    {"Beta- decay", nullptr},
    {"Beta+ decay", nullptr},
    {"EMPTY", nullptr},
    {"Mass Excess", nullptr},
    {"Binding Energy", nullptr},
    {"Binding Energy per A", nullptr},
    {"S~ d~", nullptr},
    {"S~3He~", nullptr},
    {"S~ t~", nullptr},
    {"\"Stability\"  plot", "Reduced value based on from S~1n~, S~2n~, S~1p~, S~2p~, Barrier~ Fission~ -1"},
    {"\"Stability$+Coulomb$\"  plot  ",
     "Reduced value based on from S~1n~, S~2n~, S~1p~+CB~p~, S~2p~+CB~2p~, Barrier~ Fission~ -1"},
    {"\"Separation energies minimum\"  plot", "Minimum of separation energies (S~1n~, S~2n~, S~1p~, S~2p~, Barrier~ Fission~ -1"},
    {"D~ n~", kNoteDn},
    {"D~ no~", kNoteDn},
    {"D~ ne~", nullptr},
    {"D~ na~", "D~ na~ (Z,N-even) =  0.5* [ D~ne~ (Z,N) + D~no~ (Z,N-1) ];   "},
    {"D~ nb~", "D~ nb~ (Z,N-even) =  0.5* [ D~ne~ (Z,N) - D~no~ (Z,N-1) ];   "},
    {"D~ p~", kNoteDp},
    {"D~ po~", kNoteDp},
    {"D~ pe~", nullptr},
    {"D~ pa~", "D~ pa~ (Z-even,N) =  0.5* [ D~pe~ (Z,N) + D~po~ (Z-1,N) ];   "},
    {"D~ pb~ ", "D~ pb~ (Z-even,N) =  0.5* [ D~pe~ (Z,N) - D~po~ (Z-1,N) ];   "},
    {"D~ nb~ + D~ pb~", "D~ nb~ (Z-even,N-even)  +  D~ pb~ (Z-even,N-even);   "},
    {"P~ n (3)~", "P~ n (3)~ (Z,N)  = 0.25* (-1)$N+1$ [ S~n~ (Z,N+1) - 2S~n~ (Z,N) + S~n~ (Z,N-1) ];   CPC 2012, "
                  "36(12): 1603"},
    {"P~ p (3)~", "P~ p (3)~ (Z,N)  = 0.25* (-1)$Z+1$ [ S~p~ (Z+1,N) - 2S~p~ (Z,N) + S~p~ (Z-1,N) ];   CPC 2012, "
                  "36(12): 1603"},
    {"P~ d (3)~", "P~ p (3)~ (Z,N)  = 0.25* (-1)$Z+1$ [ S~d~ (Z+1,N+1) - 2S~p~ (Z,N) + S~p~ (Z-1,N-1) ];   CPC "
                  "2012, 36(12): 1603"},
    {"P~ n (4)~", "P~ n (4)~ (Z,N)  = 0.25* (-1)$N+1$ [ - M(N+1,Z) + 3M(N,Z) - 3M(N-1,Z) + M(N-2,Z)  ];   CPC "
                  "2012, 36(12): 1603"},
}};

// Larger values are still put into the curve, but they do not stretch the upper end of the y axis.
constexpr double kLargestRangedValue = 1e20;
constexpr int kStateTest = 0;
constexpr double kNuclearPropertyCurveShift = 1e-5;  // keeps coinciding curves apart

int MassFormula() { return gMassModel ? gMassModel->GetMassFormula() : 0; }

// The value of a data set, from the formula where the database has none and
// extrapolation is asked.
double DataSetValue(const Celement& nucleus, int code, int dataSet, bool extrapolate, double* error) {
  const int massCode = MassDataSetCode(dataSet, extrapolate);
  const bool database = IsMassDatabaseSet(dataSet);
  double value = NuclearProperty(nucleus, code, error, massCode, database);
  // The second try uses the same mass code, which already carries the formula number, but with the
  // database switched off. Calculated sets never need it, as their first call was made that way.
  if (value == kAbsentValue && extrapolate && database) value = NuclearProperty(nucleus, code, error, massCode, false);
  return value;
}

std::array<std::string, 3> PropertyNotes(int code, const PropertyPlotRequest& request, const PropertyPlotData& data) {
  std::array<std::string, 3> notes;
  const auto legend = [&](int set) { return MassDataSetLegend(set, request.extrapolate); };
  notes[0] = "<" + (data.allMethods ? std::string("All methods") : legend(request.dataSet1));
  if (request.difference) notes[0] += ">  and  <" + legend(request.dataSet2);
  notes[0] += ">";
  notes[1] = ChartLineNote(request);
  if (request.decayFilter > 0 && request.decayFilter <= kNuclideStateCount)
    notes[1] += std::string(";     decay mode: ") + gNuclideStateText[request.decayFilter - 1];
  if (request.chart && request.externalColours) notes[2] = ColourScaleFilesNote();
  if (data.sigma > 0) {
    if (!notes[2].empty()) notes[2] += ";   ";
    notes[2] += Format("sigma=%.3f     Npoints=%d", data.sigma, data.differences);
  }
  // A formula takes the whole third line, replacing the colour files and sigma put there above.
  if (const char* formula = PropertyPlotRowOf(code).formulaNote) notes[2] = formula;
  return notes;
}

struct CurvePlan {
  int fixed = 0;
  int dataSet = 0;
  int xmin = 0;
  int xmax = 0;  // one past the largest x with a nucleus; xmin when there is none
};

// For all methods the first listed value is used for each data set, and the curve's index becomes
// its data set. Otherwise each value is one curve of data set 1. A range that lists no values
// gives no plans.
std::vector<CurvePlan> PlanCurves(const PropertyPlotRequest& request, bool allMethods) {
  const AxisRange range{request.first, request.last, 0, request.parity};
  std::vector<int> values(std::max(AxisValueCount(range), 0));
  values.resize(ListAxisValues(range, values.data(), 1));
  if (allMethods && !values.empty()) values.assign(kMassDataSetCount, values.front());
  std::vector<CurvePlan> plans;
  for (std::size_t c = 0; c < values.size(); ++c) {
    ChartAxes axes{request.fixedKind, request.axisKind, 0, 0};
    FindChartAxisRange(axes, values[c], kStateTest, true);
    // A line without nuclei gets 0 for both ends, which the builder recognises by xmax not being
    // above xmin.
    const bool found = axes.upperBound > axes.lowerBound;
    plans.push_back({values[c], allMethods ? static_cast<int>(c) : request.dataSet1, found ? axes.lowerBound : 0,
                     found ? axes.upperBound : 0});
  }
  return plans;
}

}  // namespace

// In a chart the two ranges are those of the nucleus coordinates, and the value lives only in the
// cell. For curves the value itself sets the y range, and the fixed coordinate is not kept.
void LinePoints::Keep(bool chart, int fixed, int xValue, double value) {
  if (chart) {
    cells.push_back({static_cast<double>(fixed), static_cast<double>(xValue), value});
    x.Take(fixed);
    y.Take(xValue);
  } else {
    x.Take(xValue);
    y.Take(value);
  }
}

std::string ColourScaleFilesNote() {
  return Format("The color scale board is based on \"%s\" & \"%s\" files",
                ExtractFileName(gPaths[kNuclideChartFilePath], true).c_str(),
                ExtractFileName(gPaths[kDecayModeListFilePath], true).c_str());
}

std::string ChartLineNote(const ChartLines& lines) {
  return ChainRangeNote(lines.fixedKind, AxisRange{lines.first, lines.last, 0, lines.parity});
}

// A code outside the table gets the nearest end row, so the reference always points to a row.
const PropertyPlotRow& PropertyPlotRowOf(int code) { return kPropertyPlots[std::clamp(code, 0, kPropertyPlotCount - 1)]; }

bool IsMassDatabaseSet(int dataSet) { return dataSet == 0 || dataSet == 1; }

// Database sets leave the last two digits to the formula: set 1 with formula 3 gives 103, and
// without extrapolation 100. Formula numbers must therefore stay below 100. Sets 2, 3 and 4 give
// 100000, 100001 and 100002, and higher ones are held at the last.
int MassDataSetCode(int dataSet, bool extrapolate) {
  if (IsMassDatabaseSet(dataSet)) return dataSet * 100 + (extrapolate ? MassFormula() : 0);
  return 100000 + std::clamp(dataSet - 2, 0, 2);
}

std::string MassDataSetLegend(int dataSet, bool extrapolate) {
  const int set = std::clamp(dataSet, 0, kMassDataSetCount - 1);
  if (!IsMassDatabaseSet(set)) return std::string("Calculation: ") + gMassModelLabels[set];
  // The first four characters of the label are cut off, so a database label needs at least that
  // many; a shorter one would make substr throw.
  std::string legend = "Database: " + gMassModelLabels[set].substr(4);
  if (set == 1 && gMassModel) legend += Format(" (%s)", ExtractFileName(gMassModel->Path(), false).c_str());
  if (extrapolate) legend += Format(" + LDM%d", MassFormula());
  return legend;
}

PropertyPlotData BuildNuclearPropertyPlot(int code, const PropertyPlotRequest& request,
                                          const PropertyProgress& progress) {
  PropertyPlotData data;
  if (request.chart) data.y = {1e15, 0};
  // A difference always compares two given sets, so it rules out all methods.
  data.allMethods = request.dataSet1 == kAllMassDataSets && !request.difference;
  const bool withErrors = !request.chart && !request.difference && (IsMassDatabaseSet(request.dataSet1) || data.allMethods);
  // For all methods only the first two curves come from databases and get errors. The converted -1
  // is the largest size, so with a single database set no curve is left out.
  const std::size_t errorCurves = withErrors ? (data.allMethods ? 2 : std::size_t(-1)) : 0;
  const std::vector<CurvePlan> plans = PlanCurves(request, data.allMethods);
  double sumOfSquares = 0;
  for (std::size_t c = 0; c < plans.size(); ++c) {
    if (progress) progress(static_cast<int>(c * 100 / plans.size()));
    const CurvePlan& plan = plans[c];
    // With xmin 8 and xmax 12 there are 4 intervals and 5 points, 8 to 12. A plan without nuclei
    // still gets one interval, whose two points stay absent.
    const int intervals = std::max(plan.xmax - plan.xmin, 1);
    const double shift = static_cast<double>(c) * kNuclearPropertyCurveShift;
    distribution& curve = data.curves.emplace_back(plan.xmin + shift, plan.xmin + intervals + shift, intervals, "MeV");
    // Copied before any value is put in, to share the curve's grid. The pointer is good for this
    // pass only, as the next curve can make the vector move its elements.
    distribution* errors = c < errorCurves ? &data.errors.emplace_back(curve) : nullptr;
    data.fixedValues.push_back(plan.fixed);
    data.legends.push_back(data.allMethods ? MassDataSetLegend(plan.dataSet, request.extrapolate)
                                           : Format("%s=%d", gChartAxisSymbols[request.fixedKind], plan.fixed));
    for (int j = 0; j <= intervals; ++j) {
      const int x = plan.xmin + j;
      const int nucleusCode = plan.xmax > plan.xmin
                                  ? NucleusCodeFromAxes(request.fixedKind, request.axisKind, plan.fixed, x)
                                  : kAbsent;
      double value = kAbsentValue, error = kAbsentValue;
      Celement nucleus;
      if (nucleusCode != kAbsent) {
        nucleus.SetFromZNCode(nucleusCode);
        value = DataSetValue(nucleus, code, plan.dataSet, request.extrapolate, &error);
      }
      // Both sets must have a value for the point to be drawn and counted: 8.5 and 8.0 give 0.5
      // and add 0.25 to the sum. No error is asked of the second set, because differences have no
      // error curves.
      if (request.difference && value != kAbsentValue) {
        const double second = DataSetValue(nucleus, code, request.dataSet2, request.extrapolate, nullptr);
        value = second == kAbsentValue ? kAbsentValue : value - second;
        if (value != kAbsentValue) sumOfSquares += value * value, ++data.differences;
      }
      // An unknown error is stored as 0, so the absent mark is never taken for an error size.
      if (errors) errors->PutValue(j, value == kAbsentValue || error == kAbsentValue ? 0 : error);
      if (value != kAbsentValue && request.decayFilter > 0 && GetNuclideState(nucleus) != request.decayFilter - 1)
        value = kAbsentValue;
      curve.PutValue(j, value);
      if (value == kAbsentValue) continue;
      if (request.chart) {
        data.cells.push_back({static_cast<double>(plan.fixed), static_cast<double>(x), value});
        data.x.Take(plan.fixed);
        data.y.Take(x);
      } else {
        // Unlike LinePoints::Keep, this branch leaves very large values out of the upper limit, so
        // the two are not interchangeable.
        data.x.Take(x);
        data.y.low = std::min(data.y.low, value);
        if (value < kLargestRangedValue) data.y.high = std::max(data.y.high, value);
      }
    }
  }
  // One less than the number of pairs, but at least 1, so that a single pair does not divide by
  // zero.
  if (data.differences > 0) data.sigma = std::sqrt(sumOfSquares / std::max(data.differences - 1, 1));
  // Comes last, as the notes read allMethods, sigma and the number of differences.
  data.notes = PropertyNotes(code, request, data);
  return data;
}

}  // namespace zefa
