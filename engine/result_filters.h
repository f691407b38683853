#pragma once
// Which entries of the result registry (gResults) a plot or list shows, and
// how the entries of one nucleus are merged into groups, by the plot options
// "ChargeStates" (0 default charge states only, 1 each separately, 2 merged)
// and "Reaction" (0 main mechanism only, 1 each separately, 2 merged).

#include <cstdint>
#include <memory>
#include <span>

#include "foundation/calculated_fragment.h"

namespace zefa {

// True when the charge-state option is off, the "ChargeStates" plot option is
// 1, or every stage i holds Z - electrons(i) of the options.
bool HasDefaultChargeStates(const Creglage& setting);
// HasDefaultChargeStates of gResults[i mod n]; false for n <= 0 or no entry there.
bool ResultHasDefaultChargeStates(int i, int n);

// Unless anyNucleus, the entry must be the nucleus (Z, A) of gResults[0]; with
// chargeFilter its stages must hold Z - electrons(i); with mechanismFilter its
// mechanism must be the main mechanism.
bool MatchesResultFilter(const Ccalc& entry, bool chargeFilter, bool mechanismFilter, bool anyNucleus);
// MatchesResultFilter of gResults[i mod (gLastResultIndex + 1)]; false for
// n <= 0 or an empty registry.
bool ResultMatchesFilter(int i, bool chargeFilter, bool mechanismFilter, int n, bool anyNucleus);
// The number of registry entries 0..gLastResultIndex that ResultMatchesFilter passes.
int CountMatchingResults(bool chargeFilter, bool mechanismFilter, int n, bool anyNucleus);
// The number of i < count whose entry entries[i mod (gLastResultIndex + 1)]
// exists and passes MatchesResultFilter; 0 for an empty registry.
int CountMatchingEntries(int count, std::span<const std::unique_ptr<Ccalc>> entries, bool chargeFilter,
                         bool mechanismFilter, bool anyNucleus);

// One record per entry. For entry j: its group, -1 when it is filtered out.
// For group g: its first entry and its number of entries.
struct ResultGroup {
  int32_t group = -1;
  int32_t first = -1;
  int32_t members = 0;
};

// Groups entries 0..count-1 (missing entries are filtered out) by the plot
// options and fills out[j]; count is limited to the sizes of both spans.
// Returns the number of groups.
int GroupResults(int count, std::span<const std::unique_ptr<Ccalc>> entries, std::span<ResultGroup> out);

}  // namespace zefa
