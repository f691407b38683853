/*
 * Walks the enabled blocks after gStripperBlock and copies the quadrupole field of
 * magnetic-multipole drifts into their scratch field; without a stripper block nothing is copied.
 */
#include "beamline/quad_field_scratch.h"

#include "beamline/beam_line.h"
#include "beamline/drift_block.h"
#include "beamline/matter_blocks.h"

namespace zefa {

void CopyQuadFieldsToScratch() {
  for (BLOCK* b = gStripperBlock ? gStripperBlock->NextEnabled() : nullptr; b; b = b->NextEnabled()) {
    if (b->GetKind() == kDriftBlock) {
      auto* drift = static_cast<BLOCK_Drift*>(b);
      if (drift->DriftType() == kMagneticMultipole) drift->SetScratchQuadField(drift->QuadrupoleField());
    }
    if (b->IsFaradayCup()) break;
  }
}

}  // namespace zefa
