#pragma once
// What a plot of a nuclear data base over the chart of nuclides shows, beside
// the plot type: one data set or the difference of two, an extra option, a
// decay-mode filter and where the chart's colour scale comes from. Remembered
// per data-base mode for the program run.

#include <array>

namespace zefa {

enum DataBasePlotMode : int {
  kMassDataBasePlot = 0,  // masses and derived properties
  kFissionBarrierDataBasePlot = 1,
  kHalfLifeDataBasePlot = 2,
  kAlphaHalfLifeDataBasePlot = 3,
  kSfHalfLifeDataBasePlot = 4,
  kDataBasePlotModeCount = 5,
};

// PlotRangeChoice::extraOption on entry: the option is not offered.
inline constexpr int kNoExtraOption = -777;

// PlotRangeChoice::colourScaleSource.
enum ColourScaleSource : int {
  kInternalColourScale = 0,
  kExternalColourScale = 1,  // the ISO and ISOLIST files
};

struct DataBasePlotMemory {
  int dataSetMode;
  int dataSet1;
  int dataSet2;
  int extraOption;
  int decayFilter;
};

inline std::array<DataBasePlotMemory, kDataBasePlotModeCount> gDataBasePlotMemory = {{
    {0, 0, 2, 1, 0},
    {0, 0, 2, 0, 0},
    {0, 0, 1, 0, 0},
    {0, 0, 1, 0, 0},
    {0, 0, 1, 0, 0},
}};
inline int gColourScaleSource = kInternalColourScale;

}  // namespace zefa
