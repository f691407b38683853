/*
 * Lists the sampler cells of an identification run by cycling through the selected registry
 * entries, once or once per RF bunch, and scales each cell's rate by its peak's values. It also
 * limits the lower axis ends.
 */
#include "plot/ident_run_plan.h"

#include <algorithm>

#include "plot/identification_quantities.h"

namespace zefa {

IdentCellPlan PlanIdentCells(int entryCount, std::span<const PlotPeak> peaks, bool rfFolding, int periods,
                             const std::function<bool(int entry)>& selected,
                             const std::function<double(int entry)>& rate) {
  IdentCellPlan plan;
  const int peakCount = static_cast<int>(peaks.size());
  // Keeps the division by periods below valid.
  periods = std::max(periods, 1);
  const int n = rfFolding ? std::min(entryCount * periods, peakCount) / periods : std::min(entryCount, peakCount);
  if (n <= 0 || entryCount <= 0) return plan;
  int m = 0;
  for (int e = 0; e < entryCount; ++e) m += selected(e) ? 1 : 0;
  if (rfFolding) m *= periods;
  // i runs on through repeated passes, its remainder giving the entry and its quotient the bunch.
  // With three entries, 0 and 2 selected and two periods, the cells are 0, 2, 0, 2 in bunches 0,
  // 0, 1, 1. The loop ends only if selected answers the same on every pass.
  for (int i = 0; static_cast<int>(plan.entries.size()) < m; ++i) {
    const int entry = i % entryCount;
    if (!selected(entry)) continue;
    const double r = rate(entry);
    if (i < entryCount) plan.summedRate += r;
    const std::size_t k = plan.entries.size();
    plan.entries.push_back(entry);
    plan.bunches.push_back(i / entryCount);
    plan.rates.push_back(r);
    // Peaks are matched by cell number k, not by registry entry; cells beyond the last peak get
    // zero scaled weights.
    const PlotPeak* peak = k < peaks.size() ? &peaks[k] : nullptr;
    const bool scaled = peak && peak->values[0] > 1e-90;
    plan.weights[0].push_back(r);
    plan.weights[1].push_back(scaled ? r * peak->values[1] / peak->values[0] : 0);
    plan.weights[2].push_back(scaled ? r * peak->values[2] / peak->values[0] : 0);
  }
  return plan;
}

double IdentAxisLow(int code, double low) {
  switch (code) {
    case kIdTke:
    case kIdEnergyLoss:
    case kIdEnergyLoss2:
    case kIdTimeOfFlight:
    case kIdZ:
    case kIdMassOverQ:
    case kIdRange:
      return std::max(low, 0.0);
    default:
      return low;
  }
}

}  // namespace zefa
