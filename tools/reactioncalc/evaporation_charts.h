#pragma once
// The charts of nuclides of an evaporation-calculator run: one cell per
// nucleus (N +- 0.5 by Z +- 0.5) coloured by one quantity of its record, the
// ranges starting at the initial nucleus +- 1, and the three note lines that
// every plot window of the calculator carries.

#include <array>
#include <string>
#include <vector>

#include "foundation/nucleus.h"
#include "reactions/csev_file.h"

namespace zefa {

class ManagementAbrationAblation;
class AbraAbla;
struct DecayChannelSelection;

enum EvaporationChartKind : int {
  kResidueChart = 0,
  kTemperatureChart,
  kFissionExcitationChart,
  kFissionChannelChart,
  kBreakupChannelChart,
};
inline constexpr int kEvaporationChartKinds = 5;

struct EvaporationChartStyle {
  const char* title;
  const char* unit;
  bool logarithmic;
};
const EvaporationChartStyle& ChartStyle(int kind);

struct EvaporationChart {
  std::vector<double> n, z, values;  // cell centres and values; -777 is not drawn
  double nLow = 0, nHigh = 0, zLow = 0, zHigh = 0;  // axis ranges
  double nInitial = 0, zInitial = 0;                // marker bands of half-width 0.5
};

// The cells of the records whose tested quantity is above 0.
EvaporationChart EvaporationRunChart(ManagementAbrationAblation& run, int kind, const Celement& initial);
// A cell for every record: the selected quantity, as a ratio when asked.
EvaporationChart DecayChannelChart(ManagementAbrationAblation& run, const DecayChannelSelection& selection,
                                   const Celement& initial);

// What the notes describe.
struct EvaporationRunSummary {
  int mode = 0;
  Celement initial;
  std::string targetName;  // the target material's fusion component
  std::string csevName;    // file name with extension
  double excitationLower = 0, excitationUpper = 0, initialCrossSection = 0;
  InitialSetStatistics statistics;
};
std::array<std::string, 3> EvaporationSummaryNotes(const EvaporationRunSummary& summary);

}  // namespace zefa
