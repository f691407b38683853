#pragma once
// One charge-state stage of a fragment on its way down the line: the layer in
// which its charge state for the stage is formed (the stripper or the target
// for stage 0, else the last layer that sets charge states before the stage's
// field element), its energy there, and the row of charge-state probabilities
// over the number of electrons u = 0..Z-1 (charge Z - u). Shared by the rate
// driver's run over every combination and by the charge-state search.
//
// Energies in MeV/u.

#include <vector>

namespace zefa {

class BLOCK;
class Ccalc;
class Compound;

// The layer-by-layer ("GLOBAL") chain applies to the fragment: the
// distribution is carried from layer to layer under the non-equilibrium mode.
bool LayerByLayer(const Ccalc& fragment);

// The next field element after the block, not past a Faraday cup.
BLOCK* NextFieldElementAfter(BLOCK* b);

struct StageLayer {
  const Compound* material = nullptr;
  BLOCK* block = nullptr;  // none when the charge state is carried over
  double energy = 0;
};

// The stage's layer and probability row (Z entries used) for the fragment
// with the charge states of the earlier stages chosen. A stage without a layer
// keeps the previous stage's charge state (stage 0: the fragment's own) with
// probability 1. In the layer-by-layer chain the ion enters with the previous
// stage's charge state; at stage 0 with the projectile's for the beam nucleus,
// else with `freshElectrons`. The walk starts behind `start`; energy: in, at
// its start; out, after it. Returns false when the fragment stops in a layer.
bool StageChargeStates(int stage, const Ccalc& fragment, int freshElectrons, BLOCK* start, double& energy,
                       std::vector<double>& row, StageLayer& layer);

// Prepares the work record of one full combination: rate and total
// transmission 0, every slot from the energy after the target on 1.0, and each
// stage's probability (when not 1.0) in the charge ratio slot of its block.
void PrepareCombinationSlots(Ccalc& fragment, const std::vector<double>& probabilities,
                             const std::vector<BLOCK*>& stageBlocks);

}  // namespace zefa
