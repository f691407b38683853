#include "engine/object_slits.h"

#include "beamline/block.h"
#include "engine/transport_state.h"
#include "numerics/distribution.h"

namespace zefa {

double SlitStep(BLOCK& block, Ccalc& /*nucleus*/) {
  BLOCK* upstream = block.PrevEnabled();
  if (upstream) {
    block.MomentumSpread() = upstream->MomentumSpread();
    for (int p = 0; p < 2; ++p) {
      BLOCK_Component& plane = block.Plane(p);
      const BLOCK_Component& source = upstream->Plane(p);
      if (!source.centredPositions) continue;
      if (!plane.positions) plane.CreateDistributions();
      *plane.positions = *source.centredPositions;
      *plane.centredPositions = *source.centredPositions;
      plane.spread = source.spread;
      plane.beamSize = source.beamSize;
    }
  }
  if (!gTransportActive) return 0;
  for (int p = 0; p < 2; ++p) {
    BLOCK_Component& plane = block.Plane(p);
    if (!plane.slits.IsEnabled() || !plane.positions) continue;
    plane.spaceFactor = plane.positions->FractionBetween(plane.slits.Lower(), plane.slits.Upper());
    if (plane.spaceFactor <= 0) return 0;
    distribution& kept = *plane.centredPositions;
    for (int i = 0; i <= kept.GetN(); ++i)
      if (kept.GetX(i) < plane.slits.Lower() || kept.GetX(i) > plane.slits.Upper()) kept.PutValue(i, 0);
  }
  return block.Transmission(nullptr);
}

}  // namespace zefa
