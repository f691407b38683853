/*
 * Builds the two charts of the search for initial fissile nuclei. RegionChart takes its cells from
 * the records of the run, GatedChart from the search's list of elements after adding up those of
 * the same nucleus. Both then call FrameIfnChart, which must come last because it derives the axis
 * ranges from the finished cells.
 */
#include "tools/reactioncalc/initial_fissile_charts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "deexcitation/abra_abla.h"
#include "deexcitation/evaporation_run.h"
#include "foundation/projectile.h"
#include "tools/reactioncalc/initial_fissile_nuclei.h"

namespace zefa {
namespace {

// Ranges around the beam widened to every cell, and the bands from the beam to the stop numbers.
void FrameIfnChart(IfnChart& chart, const InitialFissileNucleiSearch& search) {
  // Without a projectile the frame is laid around Z 0 and N 0.
  const int Zb = gProjectile ? gProjectile->GetZ() : 0;
  const int Nb = gProjectile ? gProjectile->GetN() : 0;
  double nLow = Nb - 1, nHigh = Nb + 1, zLow = Zb - 1, zHigh = Zb + 1;
  for (std::size_t i = 0; i < chart.values.size(); ++i) {
    nLow = std::min(nLow, chart.n[i] - 0.5);
    nHigh = std::max(nHigh, chart.n[i] + 0.5);
    zLow = std::min(zLow, chart.z[i] - 0.5);
    zHigh = std::max(zHigh, chart.z[i] + 0.5);
  }
  chart.nLow = nLow - 0.5;
  chart.nHigh = nHigh + 0.5;
  // The lower Z end gets a full unit of margin but does not go below 0.
  chart.zLow = std::max(zLow - 1, 0.0);
  chart.zHigh = zHigh + 0.2;
  chart.nCentre = (Nb + search.Nstop()) / 2.0;
  // The extra unit makes the band cover both end cells whole: N 146 and a stop at 100 give centre
  // 123 and half-width 23.5, so 99.5 to 146.5.
  chart.nHalfWidth = (std::abs(Nb - search.Nstop()) + 1) / 2.0;
  chart.zCentre = (Zb + search.Zstop()) / 2.0;
  chart.zHalfWidth = (std::abs(Zb - search.Zstop()) + 1) / 2.0;
}

}  // namespace

IfnChart RegionChart(const InitialFissileNucleiSearch& search) {
  IfnChart chart;
  if (ManagementAbrationAblation* run = search.Run()) {
    for (AbraAbla* a = run->First(); a != nullptr; a = run->Next()) {
      const double cs = InitialFissileNucleiSearch::FissionCrossSection(*a);
      // Nuclei without a fission cross section get no cell and do not affect the ranges.
      if (cs <= 0) continue;
      chart.n.push_back(a->GetN());
      chart.z.push_back(a->GetZ());
      chart.values.push_back(cs);
    }
  }
  FrameIfnChart(chart, search);
  return chart;
}

IfnChart GatedChart(const InitialFissileNucleiSearch& search) {
  std::map<int, double> sums;  // by nucleus code
  // The map sorts by code, so this list keeps the order in which the nuclei first appear.
  std::vector<int> order;
  for (const IFN_element& e : search.Elements()) {
    auto [it, added] = sums.try_emplace(e.GetZNCode(), 0.0);
    if (added) order.push_back(e.GetZNCode());
    it->second += e.finalCS;
  }
  IfnChart chart;
  for (const int code : order) {
    // The code is taken apart as 1000 Z + N: 92143 gives N 143 and Z 92.
    chart.n.push_back(code % 1000);
    chart.z.push_back(code / 1000);
    // The limit applies to the sum, so several samples that are each too small can still make a
    // drawn cell together.
    chart.values.push_back(sums[code] < kIfnLeastChartValue ? -777 : sums[code]);
  }
  FrameIfnChart(chart, search);
  return chart;
}

}  // namespace zefa
