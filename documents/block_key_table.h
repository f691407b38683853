#pragma once
// The key table of one block's part of an experiment document or
// configuration: its sections chosen by the block's kind and category, named
// with the block's code ("D1_General"), their keys bound to the block.

#include <string>

#include "documents/document_key.h"

namespace zefa {

class BLOCK;

// At most this many high-order (third-order) lines per block.
inline constexpr int kMaxHighOrderLines = static_cast<int>(kHighOrderCountRange.hi);

// "%c%d_" of the block's letter and its ordinal among the blocks of its kind,
// counted from `first` (from the start of the line when null).
std::string BlockSectionPrefix(const BLOCK* block, const BLOCK* first);

// The block's sections. Writing leaves out the second-order section of a
// block without second order, the high-order section of one without
// high-order lines and the profile sections of profiles not kept inside the
// document; reading offers them all, the high-order lines up to the count
// the key "ThirdOrder" gave.
KeyTable BuildBlockKeyTable(BLOCK* block, const BLOCK* first, bool writing);

// Whether the part of a block of the kind holds its transfer matrices (the optics sections).
bool HoldsMatrices(int kind);

}  // namespace zefa
