#pragma once
// Nuclear properties computed from masses (property codes 0..31 of
// NuclearProperty) over the chart of nuclides: one curve per value of a fixed
// axis against a second axis, or a chart whose cells carry the value. A data
// set is the mass database, the user's mass file or one of three liquid-drop
// calculations; "All methods" draws every data set for the first fixed value,
// and a difference plots data set 1 minus data set 2 with the spread of the
// differences. -777 marks a point without a nucleus or a value.

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "deexcitation/data_set_labels.h"
#include "numerics/distribution.h"

namespace zefa {

inline constexpr int kAllMassDataSets = kMassDataSetCount;  // "All methods"

inline constexpr int kPropertyPlotCount = 32;
// Window title (and y-axis title before ", MeV") of a property code; the
// formula note replaces note line 2 when there is one.
struct PropertyPlotRow {
  const char* title;
  const char* formulaNote;  // null: none
};
const PropertyPlotRow& PropertyPlotRowOf(int code);

// The mass code and the database-only flag NuclearProperty is asked with.
int MassDataSetCode(int dataSet, bool extrapolate);
bool IsMassDatabaseSet(int dataSet);
// "Database: ..." or "Calculation: ..."; the user's file with its name.
std::string MassDataSetLegend(int dataSet, bool extrapolate);

// Lines of the chart: the fixed axis (kind, values first..last with a
// parity filter) against the axis kind.
struct ChartLines {
  int fixedKind = 0;
  int axisKind = 1;
  int first = 0;
  int last = 0;
  int parity = 0;  // 0 all, 1 odd, 2 even
};
// "Z=50", or "Z=50-60" with " odd" or " even" for the parity filter.
std::string ChartLineNote(const ChartLines& lines);
// The note of a chart coloured from the ISO and ISOLIST files, by their names.
std::string ColourScaleFilesNote();

// What to plot: the lines; data sets; filters; curves or a chart.
struct PropertyPlotRequest : ChartLines {
  bool difference = false;
  int dataSet1 = 0;  // 0..4, or kAllMassDataSets
  int dataSet2 = 0;
  bool extrapolate = false;
  int decayFilter = 0;  // 0 all, else nuclide state + 1
  bool chart = false;
  bool externalColours = false;  // the chart's colour scale from the ISO and ISOLIST files
};

struct PropertyCell {
  double fixed = 0;  // the fixed axis's value: the cell's x
  double x = 0;      // the second axis's value: the cell's y
  double value = 0;
};

// Extremes of what was stored.
struct ValueSpan {
  double low = 0;
  double high = 0;
  void Take(double v) { low = std::min(low, v), high = std::max(high, v); }
};

// The points of chart lines kept for a plot: the cells of a chart with their
// ranges, or the ranges of x and value of curves.
struct LinePoints {
  std::vector<PropertyCell> cells;
  ValueSpan x{1000, -1000};  // curves: x; chart: the fixed axis
  ValueSpan y{1e45, -1e45};  // curves: the value; chart: x
  void Keep(bool chart, int fixed, int x, double value);
};

struct PropertyPlotData : LinePoints {
  bool allMethods = false;
  std::vector<int> fixedValues;      // of the curves
  std::vector<distribution> curves;
  std::vector<distribution> errors;  // of the first curves that get one
  std::vector<std::string> legends;
  int differences = 0;
  double sigma = 0;
  std::array<std::string, 3> notes;
};

// Percent done, for the window's gauge.
using PropertyProgress = std::function<void(int percent)>;

PropertyPlotData BuildNuclearPropertyPlot(int code, const PropertyPlotRequest& request,
                                          const PropertyProgress& progress = nullptr);

}  // namespace zefa
