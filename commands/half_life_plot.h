#pragma once
// Half-lives (seconds) of many nuclei along chart lines or as a chart: from
// the four calculation methods (database, beta table, alpha model, proton
// emission) or the four compilation modes, or from the alpha-decay or
// spontaneous-fission models with the difference of two of them. "All
// methods" draws every method, mode or model for the first fixed value. The
// methods' and modes' values above 1e20 s are drawn as 1e20 s; -777 marks a
// point without a nucleus or a value.

#include <array>
#include <string>
#include <vector>

#include "commands/nuclear_property_plot.h"
#include "plot/data_base_plot_choice.h"

namespace zefa {

inline constexpr int kHalfLifeDataSetCount = 4;
inline constexpr int kAllHalfLifeDataSets = kHalfLifeDataSetCount;  // "All methods"
// Short names of the sources and modes for the curves.
inline constexpr std::array<const char*, kHalfLifeDataSetCount> gHalfLifeSourceNames = {
    "Experiment", "Beta decay", "Alpha decay", "Proton decay"};
inline constexpr std::array<const char*, kHalfLifeDataSetCount> gHalfLifeCombinationNames = {
    "Experiment", "Min(Beta,Alpha,Proton)", "Compilation", "Experiment+Notes"};

// The source of the values: the data-base plot mode that asks for them.
inline constexpr int kHalfLifeMethods = kHalfLifeDataBasePlot;
inline constexpr int kAlphaDecayModels = kAlphaHalfLifeDataBasePlot;
inline constexpr int kFissionModels = kSfHalfLifeDataBasePlot;

struct HalfLifePlotRequest : ChartLines {
  int source = kHalfLifeMethods;
  bool compilation = false;  // methods: the compilation modes (data set 2) instead of the methods (data set 1)
  bool difference = false;   // models: data set 1 less data set 2
  int dataSet1 = 0;
  int dataSet2 = 0;
  bool includeUnbound = false;
  int decayFilter = 0;  // 0 all, else nuclide state + 1
  bool chart = false;
  bool externalColours = false;  // the chart's colour scale from the ISO and ISOLIST files
};

struct HalfLifePlotData : LinePoints {
  bool allMethods = false;
  std::vector<int> fixedValues;      // of the curves
  std::vector<distribution> curves;
  std::vector<distribution> errors;  // of the first curve, when it has them
  std::vector<std::string> legends;
  std::vector<std::string> cellLabels;  // of the chart's cells: the compilation's short notes
  std::vector<double> cellAbundances;   // of the chart's cells: the database's number given with "stable", else 0
  int differences = 0;
  double sigma = 0;
  std::array<std::string, 3> notes;
};

// The number of data sets of the source; this index is "All methods".
int HalfLifeDataSetCount(int source);

HalfLifePlotData BuildHalfLifePlot(const HalfLifePlotRequest& request, const PropertyProgress& progress = nullptr);

}  // namespace zefa
