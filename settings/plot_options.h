#pragma once
// The program-wide plot options that the core reads, and the global time offset
// edited with them.

namespace zefa {

struct PlotOptions {
  // 1: times of flight are folded into the RF period.
  int TimeAxisMode = 0;
};

inline PlotOptions* gPlotOptions = nullptr;
// Added to a time of flight before the folding, ns.
inline double gTimeOffset = 0;

}  // namespace zefa
