/*
 * Finds the secondary targets that a run's nuclei start in, then checks the line and the
 * distribution lists against them. SecondaryProductionOf comes first, since the other two
 * functions read its target flags and reference.
 */
#include "montecarlo/secondary_production_runs.h"

#include "beamline/beam_line.h"
#include "beamline/line_calculations.h"
#include "foundation/mechanisms.h"
#include "montecarlo/monte_carlo_gate.h"
#include "montecarlo/parameter_names.h"

namespace zefa {

namespace {

int TargetOf(int mechanism) { return mechanism - kSecondaryTarget1; }

// Ranks nuclei for the choice of the reference: (50, 82) gives 5082 and (20, 30) gives 2030, so
// the second is preferred.
int Key(const Celement& nucleus) { return nucleus.GetZ() * 100 + nucleus.GetN(); }

BLOCK* AxisBlock(const TransPlot_component& axis) {
  if (axis.type == kMCTimeOfFlight || axis.type == kMCFlightLength) return UpstreamOf(axis.start, axis.stop);
  return axis.block;
}

}  // namespace

SecondaryProduction SecondaryProductionOf(const std::vector<McFollowedNucleus>& followed) {
  SecondaryProduction production;
  for (const McFollowedNucleus& f : followed) {
    const int k = TargetOf(f.mechanism);
    if (k < 0 || k >= kProductionBlockCount) continue;
    production.targets[k] = true;
    // Any() is false until a first reference is set, so the default nucleus is never compared.
    if (production.Any() && Key(f.nucleus) >= Key(production.reference)) continue;
    production.reference = Celement(f.nucleus.GetZ(), f.nucleus.GetN());
    production.referenceTarget = k;
  }
  return production;
}

SecondaryBlocks CheckSecondaryBlocks(const SecondaryProduction& production, const TransPlot_component& x,
                                     const TransPlot_component& y) {
  for (int k = 0; k < kProductionBlockCount; ++k) {
    if (!production.targets[k]) continue;
    BLOCK* target = MatterBlockAt(k);
    if (target == nullptr) return SecondaryBlocks::kMissing;
    // An axis passes only when the target is the upstream block of the pair.
    for (const TransPlot_component* axis : {&x, &y})
      if (UpstreamOf(AxisBlock(*axis), target) != target) return SecondaryBlocks::kAxisBefore;
  }
  return SecondaryBlocks::kFine;
}

bool HasReferenceDistribution(const SecondaryProduction& production) {
  // Any() must be tested first: without a reference the index would be -1.
  return production.Any() && gD2calcLists[production.referenceTarget].Find(production.reference) != nullptr;
}

}  // namespace zefa
