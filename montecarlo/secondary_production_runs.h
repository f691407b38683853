#pragma once
// Monte Carlo runs of nuclei made in the matter blocks behind the stripper
// (mechanisms 9 to 11): the secondary targets they start in, the reference
// nucleus whose distribution record a run needs, and whether the plot axes lie
// at or after those targets.

#include <array>
#include <vector>

#include "foundation/nucleus.h"
#include "settings/production_lists.h"

namespace zefa {

struct TransPlot_component;

// A nucleus a run follows and the mechanism it is made by.
struct McFollowedNucleus {
  Celement nucleus;
  int mechanism = 0;
};

struct SecondaryProduction {
  std::array<bool, kProductionBlockCount> targets{};  // a run starts in secondary target k
  Celement reference;       // the one with the smallest Z*100+N (the first of equal keys)
  int referenceTarget = -1;  // the reference's secondary target; -1: none is made there

  bool Any() const { return referenceTarget >= 0; }
};
SecondaryProduction SecondaryProductionOf(const std::vector<McFollowedNucleus>& followed);

enum class SecondaryBlocks {
  kFine,
  kMissing,     // a secondary target has no block in the line
  kAxisBefore,  // an axis is measured before a secondary target
};
// An axis lies at its block, a time of flight or length at the upstream one
// of its start and stop blocks.
SecondaryBlocks CheckSecondaryBlocks(const SecondaryProduction& production, const TransPlot_component& x,
                                     const TransPlot_component& y);

// The reference nucleus has a record in its target's distribution list.
bool HasReferenceDistribution(const SecondaryProduction& production);

}  // namespace zefa
