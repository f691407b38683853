#pragma once
// A Monte Carlo run of N events of one run object without a plot window (tests, benchmark,
// batch): passes and each loss code are counted, the progress is shown by a gauge and the
// run stops early on Escape, polled every few thousand events.
#include <map>
#include <string>

namespace zefa {

class MC_TransPlot;

struct MonteCarloRunCounts {
  long events = 0;  // events followed
  long passed = 0;
  std::map<int, long> losses;  // by loss code
  bool stopped = false;        // Escape ended the run early
};

inline constexpr long kEscapePollInterval = 4096;

MonteCarloRunCounts RunMonteCarloEvents(MC_TransPlot& run, long events, const std::string& caption);

}  // namespace zefa
