/*
 * Scans every Z and N of the chart and switches cells between the states Unknown and Doesn't
 * exist. MarkParticleBoundNuclei raises absent cells that pass CountsAsBound, and
 * TransformUnknownToAbsent lowers all Unknown ones, so running it first clears the marks of an
 * earlier search.
 */
#include "tools/nucleardata/nuclide_state_search.h"

#include <algorithm>

#include "deexcitation/decay_half_lives.h"
#include "foundation/chart_tables.h"
#include "foundation/nuclear_properties.h"
#include "foundation/nucleus.h"
#include "platform/system/progress_gauge.h"

namespace zefa {

namespace {

constexpr int kOneProtonBelowBarrier = 5;
constexpr int kTwoProtonsBelowBarrier = 6;

bool CountsAsBound(const Celement& nucleus, bool includeUnbound, double threshold) {
  DecayData data{};
  // DecayModes fills data, which ProtonEmissionHalfLife needs, so it has to run first.
  int code = DecayModes(nucleus, nullptr, &data);
  if ((code == kOneProtonBelowBarrier || code == kTwoProtonsBelowBarrier) && includeUnbound &&
      ProtonEmissionHalfLife(nucleus, data) >= threshold)
    code = 0;
  return code == 0 || code >= kDecayAlpha;
}

}  // namespace

double UnboundThresholdFromTyped(double typed) { return std::max(typed, kSmallestUnboundThreshold); }

int TransformUnknownToAbsent() {
  int changed = 0;
  for (int Z = 0; Z <= kChartMaxZ; ++Z)
    for (int N = 0; N <= kChartMaxN; ++N)
      if (NuclideStateAt(Z, N) == kStateUnknown) {
        SetNuclideState(Celement(Z, N), kStateAbsent);
        ++changed;
      }
  return changed;
}

int MarkParticleBoundNuclei(bool includeUnbound, double threshold, TMyGauge* gauge) {
  int marked = 0;
  for (int Z = 0; Z <= kChartMaxZ; ++Z) {
    // Integer division gives half of Z + 1, rounded down: Z = 99 shows 50.
    if (gauge != nullptr) gauge->SetValue((100 * Z + 100) / 200);
    for (int N = 0; N <= kChartMaxN; ++N) {
      // Cells in other states keep them, and their decay modes are not computed.
      if (NuclideStateAt(Z, N) != kStateAbsent) continue;
      const Celement nucleus(Z, N, Z);
      if (!CountsAsBound(nucleus, includeUnbound, threshold)) continue;
      SetNuclideState(nucleus, kStateUnknown);
      ++marked;
    }
  }
  return marked;
}

}  // namespace zefa
