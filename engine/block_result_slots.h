#pragma once
// A fragment's result slots that belong to one block: the block's group of
// columns (beamline/calc_block.h) at fixed offsets from its first column.

namespace zefa {

class BLOCK;
class Ccalc;

// Offsets inside a block's group of result slots.
enum GroupSlot : int { kBlockTransmissionSlot = 0, kChargeRatioSlot = 6, kSecondaryReactionsSlot = 8 };

// True when the block's group has the offset and the fragment has that slot.
bool HasGroupSlot(const Ccalc& fragment, const BLOCK& block, int k);
// The slot's value; 1.0 when it does not exist.
double GetGroupSlot(const Ccalc& fragment, const BLOCK& block, int k);
// Writes the slot when it exists.
void SetGroupSlot(Ccalc& fragment, const BLOCK& block, int k, double value);

}  // namespace zefa
