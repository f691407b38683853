#pragma once
// Half-lives (seconds) of many nuclei along chart lines or as a chart: from
// the four calculation methods (database, beta table, alpha model, proton
// emission) or the four compilation modes. "All methods" draws every method
// or mode for the first fixed value. Values above 1e20 s are drawn as 1e20 s;
// -777 marks a point without a nucleus or a value.

#include <array>
#include <string>
#include <vector>

#include "commands/nuclear_property_plot.h"

namespace zefa {

inline constexpr int kHalfLifeDataSetCount = 4;
inline constexpr int kAllHalfLifeDataSets = kHalfLifeDataSetCount;  // "All methods"
// Short names of the sources and modes for the curves.
inline constexpr std::array<const char*, kHalfLifeDataSetCount> gHalfLifeSourceNames = {
    "Experiment", "Beta decay", "Alpha decay", "Proton decay"};
inline constexpr std::array<const char*, kHalfLifeDataSetCount> gHalfLifeCombinationNames = {
    "Experiment", "Min(Beta,Alpha,Proton)", "Compilation", "Experiment+Notes"};

struct HalfLifePlotRequest : ChartLines {
  bool compilation = false;  // the compilation modes (data set 2) instead of the methods (data set 1)
  int dataSet1 = 0;
  int dataSet2 = 0;
  bool includeUnbound = false;
  int decayFilter = 0;  // 0 all, else nuclide state + 1
  bool chart = false;
};

struct HalfLifePlotData : LinePoints {
  bool allMethods = false;
  std::vector<int> fixedValues;      // of the curves
  std::vector<distribution> curves;
  std::vector<distribution> errors;  // of the first curve, when it has them
  std::vector<std::string> legends;
  std::array<std::string, 3> notes;
};

HalfLifePlotData BuildHalfLifePlot(const HalfLifePlotRequest& request, const PropertyProgress& progress = nullptr);

}  // namespace zefa
