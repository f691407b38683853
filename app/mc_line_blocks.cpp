/*
 * Collects the blocks by walking from gStripperBlock; a null start gives an empty list.
 */
#include "app/mc_line_blocks.h"

#include "beamline/beam_line.h"
#include "beamline/block.h"
#include "beamline/matter_blocks.h"

namespace zefa {

std::vector<BLOCK*> McLineBlocks() {
  std::vector<BLOCK*> blocks;
  for (BLOCK* b = gStripperBlock; b; b = b->NextEnabledNotFit()) {
    blocks.push_back(b);
    if (b->IsFaradayCup()) break;
  }
  return blocks;
}

}  // namespace zefa
