#pragma once
// Transmission characteristics (36299): one result row of the calculated
// nuclei in the registry along lines of the chart of nuclides, or as a chart.
// Nothing is computed anew. A nucleus without an entry gives 0, a point
// without a nucleus -777.

#include <array>
#include <string>
#include <vector>

#include "commands/nuclear_property_plot.h"

namespace zefa {

inline constexpr int kGlobalIsotopeTransmissionRow = 2;
inline constexpr int kIonTransmissionRow = 6;

struct TransmissionRequest : ChartLines {
  int row = 0;
  bool chart = false;
};

// "%02d  " and the row's text, as the request dialog lists them.
std::string TransmissionRowLabel(int row);
// "[%d] " and the row's text: the window title.
std::string TransmissionTitle(int row);
// "pps", "mb", "MeV/u" or "%".
const char* TransmissionRowUnit(int row);
bool IsPercentRow(int row);
// The y range of the curves: logarithmic rows 0..5 from half the smallest
// to 1.2 times the largest value, the others 0.1 beyond; a percent row
// never starts below 0.
struct YRange {
  double low = 0;
  double high = 0;
  bool log = false;
};
YRange TransmissionYRange(int row, double smallest, double largest);

struct TransmissionPlotData : LinePoints {
  std::string title;
  std::vector<int> fixedValues;  // of the curves: values with calculated nuclei
  std::vector<distribution> curves;
  std::array<std::string, 3> notes;
};

// The plot options "ChargeStates" and "Reaction" are set for the row while
// the registry is read and put back afterwards.
TransmissionPlotData BuildTransmissionPlot(const TransmissionRequest& request,
                                           const PropertyProgress& progress = nullptr);

}  // namespace zefa
