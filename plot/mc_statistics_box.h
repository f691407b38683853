#pragma once
// The lines of the run statistics box of a Monte Carlo plot: passed events,
// event rate and, by plot mode, the beam or the efficiency.

#include <string>
#include <vector>

#include "plot/mc_counting.h"

namespace zefa {

// The efficiency shown last (passed x 100 / tried).
inline double gLastMCEfficiency = 0;

enum class McStatisticsColour { kLightRed, kBlack, kLightBlue, kWhite };

struct McStatisticsLine {
  std::string text;
  McStatisticsColour colour;
};

struct McRates {
  long current = 0;     // passed events per second over the last interval
  double average = 0;   // since the run went on
  double beamPerEvent = 0;  // mode 20
};

// Five lines; the fifth is empty for modes without beam or efficiency. Sets
// gLastMCEfficiency where the efficiency is shown.
std::vector<McStatisticsLine> McStatisticsLines(int plotMode, const McCounters& counters, const McRates& rates);

}  // namespace zefa
