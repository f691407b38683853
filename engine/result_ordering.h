#pragma once
// The registry's order before a plot draws every registered fragment at a
// block: the selected nucleus first, then by decreasing rate at the block.

namespace zefa {

class BLOCK;

// Reorders the registry in place: the entries of gSelectedNucleus (nucleus,
// beam answer and charge states) under the main mechanism, then its other
// entries, each group in index order; then every other entry by decreasing
// rate entering the block (equal rates in index order). With
// useSettingNucleus, gSelectedNucleus first becomes a copy of gSettingNucleus.
void SortResults(const BLOCK* block, bool useSettingNucleus);

}  // namespace zefa
