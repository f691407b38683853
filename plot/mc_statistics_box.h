#pragma once
// The lines of the run statistics box of a Monte Carlo plot: passed events,
// event rate, by plot mode the beam or the efficiency, and for rate-weighted
// isotope runs the transmitted rate; catcher runs add a second box.

#include <string>
#include <vector>

#include "plot/mc_counting.h"

namespace zefa {

// The efficiency shown last (passed x 100 / tried).
inline double gLastMCEfficiency = 0;

enum class McStatisticsColour {
  kLightRed, kBlack, kLightBlue, kWhite, kRateTitle, kRateValue, kRateBeam, kCatcherKind, kCatcherSurvived
};

struct McStatisticsLine {
  std::string text;
  McStatisticsColour colour;
  bool secondBox = false;  // drawn in the box below the first (catcher runs)
};

struct McRates {
  long current = 0;     // passed events per second over the last interval
  double average = 0;   // since the run went on
  double beamPerEvent = 0;  // beam intensity over the summed rate of what is drawn
  double summedRate = 0;    // modes 28-30: the summed production rate of the isotopes (pps)
  bool crossSections = false;  // modes 28-30: the isotopes are weighted by their rates
  bool beamLine = true;        // the beam intensity means something for the counted ions
  // Mode 27 (catcher runs): what is counted (the place mode: 0 reactions,
  // 1 fragments, 2 projectiles stopped in the catcher), the efficiency with and
  // without the geometric bounds (%) and the rate of what is counted (pps).
  int catcherKind = 0;
  double boundedEfficiency = 0;
  double survived = 0;
  double stoppedRate = 0;
};

// Five lines; the fifth is empty for modes without beam or efficiency. Modes
// 28-30 with a summed rate, tried events and rate weighting add the rate
// ("Rate (pps)" and its value) and, with the beam line, the beam. Mode 27
// shows the bounded efficiency fifth and adds four lines for the second box:
// what is counted, its rate, "Survived (no bounds)" and that percentage. Sets
// gLastMCEfficiency where the efficiency is shown.
std::vector<McStatisticsLine> McStatisticsLines(int plotMode, const McCounters& counters, const McRates& rates);

}  // namespace zefa
