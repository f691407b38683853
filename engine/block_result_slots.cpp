/*
 * Reads and writes a block's result slots in a fragment's row, where slot k lies k columns after
 * the block's first; both accessors ask HasGroupSlot before touching the row.
 */
#include "engine/block_result_slots.h"

#include "beamline/block.h"
#include "foundation/calculated_fragment.h"

namespace zefa {

bool HasGroupSlot(const Ccalc& fragment, const BLOCK& block, int k) {
  const int column = block.FirstResultColumn();
  return column >= 0 && k < block.ResultColumns() && column + k < fragment.GetResultCount();
}

// A missing slot reads as 1.0, which leaves a product unchanged.
double GetGroupSlot(const Ccalc& fragment, const BLOCK& block, int k) {
  return HasGroupSlot(fragment, block, k) ? fragment.GetResult(block.FirstResultColumn() + k) : 1.0;
}

void SetGroupSlot(Ccalc& fragment, const BLOCK& block, int k, double value) {
  if (HasGroupSlot(fragment, block, k)) fragment.SetResult(block.FirstResultColumn() + k, value);
}

}  // namespace zefa
