/*
 * Forms the charge-state probability row of one stage by following the fragment through the layers
 * ahead of the next field element. StageChargeStates seeds the program-wide gChargeStateFractions
 * when the layer-by-layer chain applies, takes the stripper or target at stage 0, lets WalkLayers
 * replace that layer with later ones while the energy falls, and copies the fractions into the
 * caller's row. The fractions are shared, so a row has to be copied out before another stage is
 * computed. Stages go in line order, because a stage reads the charge chosen for the one before
 * it.
 */
#include "engine/charge_state_stages.h"

#include <algorithm>
#include <optional>

#include "beamline/beam_line.h"
#include "beamline/matter_blocks.h"
#include "engine/block_result_slots.h"
#include "matter/charge_state_distribution.h"
#include "engine/line_layers.h"
#include "matter/residual_energy.h"
#include "foundation/calculated_fragment.h"
#include "foundation/mechanisms.h"
#include "foundation/projectile.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

namespace {

// Evolves the program-wide fractions through the layer in layer-by-layer mode.
void Evolve(const Ccalc& fragment, const Compound& material, double energy) {
  ChargeStateDistribution(fragment, energy, material, false);
}

// Stage 0: the stripper or the target; none when neither sets charge states.
std::optional<StageLayer> FirstStageLayer(const Ccalc& fragment, double energy, bool layerMode) {
  BLOCK_Compound* stripper = gStripperBlock;
  BLOCK_Compound* target = gTargetBlock;
  const bool isol = gOptions->MainMechanism == kIsolMethod;
  // The stripper is tested first because it lies behind the target, so its material has the last
  // word on the charge state.
  if (stripper && stripper->MaterialThickness() > 0 && !isol && stripper->GetUseForQStates()) {
    if (layerMode) {
      // The given energy is the one behind the stripper; the negative thickness runs the loss
      // backwards to the energy between target and stripper. The target must evolve first, since
      // the stripper starts from the fractions it leaves.
      const double before = ResidualEnergy(fragment, energy, stripper->Material(), -stripper->MaterialThickness());
      if (target) Evolve(fragment, target->Material(), before);
      Evolve(fragment, stripper->Material(), energy);
    }
    return StageLayer{&stripper->Material(), stripper, energy};
  }
  if (target && target->MaterialThickness() > 0 && target->GetUseForQStates()) {
    if (layerMode) Evolve(fragment, target->Material(), energy);
    return StageLayer{&target->Material(), target, energy};
  }
  return std::nullopt;
}

// Walks the layers between the start and the next field element (a gas-filled
// separator's gas counts before its own charge state); false when the fragment stops.
bool WalkLayers(const Ccalc& fragment, BLOCK* start, BLOCK* nextField, double& energy, bool layerMode,
                StageLayer& layer) {
  if (!start || !nextField) return true;
  for (BLOCK* b = start->NextEnabled(); b; b = b->NextEnabled()) {
    if (b->IsFaradayCup()) break;
    const bool last = b == nextField;
    if (last && !b->IsGasFilledSeparator()) break;
    const std::optional<LineLayer> l = LayerOf(b);
    // A layer slows the fragment whether or not it sets charge states. One that does overwrites
    // `layer`, so the last of them decides the stage.
    if (l && l->thickness > 0) {
      energy = ResidualEnergy(fragment, energy, *l->material, l->thickness);
      if (energy <= 0) return false;
      if (l->forChargeStates) {
        layer = {l->material, b, energy};
        if (layerMode) Evolve(fragment, *l->material, energy);
      }
    }
    if (last) break;
  }
  return true;
}

}  // namespace

bool LayerByLayer(const Ccalc& fragment) {
  const int model = gOptions->ChargeStateMethod;
  const bool evolving = model == 3 || (model == 4 && gOptions->MainMechanism != kIsolMethod);
  return evolving && gOptions->EquilibriumMode == 1 && fragment.GetZ() >= gOptions->MinZGlobal;
}

BLOCK* NextFieldElementAfter(BLOCK* b) {
  BLOCK* next = b ? b->NextEnabled() : nullptr;
  return next ? next->NextFieldElement(true) : nullptr;
}

bool StageChargeStates(int stage, const Ccalc& fragment, int freshElectrons, BLOCK* start, double& energy,
                       std::vector<double>& row, StageLayer& layer) {
  const int Z = std::min(fragment.GetZ(), ChargeStateCount(fragment.GetZ()));
  // Electrons still on the ion, which is also its row index: Z = 50 with charge 47 gives 3.
  const int carried = fragment.GetZ() - fragment.GetChargeState(stage > 0 ? stage - 1 : 0);
  const bool layerMode = LayerByLayer(fragment);
  if (layerMode) {
    int incoming = freshElectrons;
    if (stage > 0)
      incoming = carried;
    else if (gProjectile && fragment.IsSameNucleus(*gProjectile))
      incoming = gProjectile->GetZ() - gProjectile->GetQ();
    gChargeStateFractions.fill(0.0);
    // The chain starts from a single pure state; the clamp puts a neutral ion, with Z electrons,
    // on the last entry Z - 1.
    gChargeStateFractions[std::clamp(incoming, 0, Z - 1)] = 1.0;
  }
  layer = {nullptr, nullptr, energy};
  if (stage == 0) {
    if (const std::optional<StageLayer> first = FirstStageLayer(fragment, energy, layerMode)) layer = *first;
  }
  if (!WalkLayers(fragment, start, NextFieldElementAfter(start), energy, layerMode, layer)) return false;

  // In layer mode the walk has already evolved the fractions, so computing them afresh here would
  // discard the chain.
  if (layer.material) {
    if (gOptions->MainMechanism == kIsolMethod)
      IsolChargeStateFractions(fragment);
    else if (!layerMode)
      ChargeStateDistribution(fragment, layer.energy, *layer.material, true);
    std::copy_n(gChargeStateFractions.begin(), Z, row.begin());
  } else {
    std::fill(row.begin(), row.end(), 0.0);
    row[std::clamp(carried, 0, Z - 1)] = 1.0;
  }
  return true;
}

void PrepareCombinationSlots(Ccalc& fragment, const std::vector<double>& probabilities,
                             const std::vector<BLOCK*>& stageBlocks) {
  fragment.SetResult(kSlotIonProductionRate, 0);
  fragment.SetResult(kSlotTotalTransmission, 0);
  // This reset must come before the loop below, or it would wipe the charge ratios stored there.
  for (int i = kSlotEnergyAfterTarget; i < fragment.GetResultCount(); ++i) fragment.SetResult(i, 1.0);
  for (std::size_t i = 0; i < probabilities.size() && i < stageBlocks.size(); ++i)
    if (probabilities[i] != 1.0 && stageBlocks[i]) SetGroupSlot(fragment, *stageBlocks[i], kChargeRatioSlot, probabilities[i]);
}

}  // namespace zefa
