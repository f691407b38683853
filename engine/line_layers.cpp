/*
 * Finds the energy-changing layer of a block and carries a nucleus's momentum through it by
 * converting to energy, applying the layer and converting back.
 */
#include "engine/line_layers.h"

#include "beamline/gas_filled_separator_block.h"
#include "beamline/matter_blocks.h"
#include "matter/residual_energy.h"
#include "foundation/kinematics.h"

namespace zefa {

std::optional<LineLayer> LayerOf(BLOCK* block) {
  if (block->IsMatter()) {
    auto* matter = dynamic_cast<BLOCK_Compound*>(block);
    // A matter block that is not a BLOCK_Compound has no material to offer and counts as no layer.
    if (!matter) return std::nullopt;
    return LineLayer{&matter->Material(), matter->MaterialThickness(), matter->GetUseForQStates() != 0};
  }
  if (block->IsGasFilledSeparator()) {
    auto* separator = static_cast<BLOCK_GFS*>(block);
    if (!separator->IsGasFilled()) return std::nullopt;
    return LineLayer{separator, separator->GetEffectiveMassThickness(), true};
  }
  return std::nullopt;
}

double MomentumThroughLayer(const Celement& nucleus, double momentum, const LineLayer& layer, bool backwards) {
  if (momentum <= 0) return 0;
  // Returned unchanged, without a round trip through energy.
  if (layer.thickness == 0) return momentum;
  const double energy = NucleusEnergyFromMomentum(nucleus, momentum, 0);
  // A negative thickness asks for the energy before the layer.
  const double after =
      ResidualEnergy(nucleus, energy, *layer.material, backwards ? -layer.thickness : layer.thickness);
  return after > 0 ? NucleusMomentumFromEnergy(nucleus, after, 0) : 0;
}

}  // namespace zefa
