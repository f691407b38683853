#pragma once
// The blocks the Monte Carlo dialogs list: from the stripper onward (enabled,
// Fit blocks skipped) up to and including the first Faraday cup.

#include <vector>

namespace zefa {

class BLOCK;

std::vector<BLOCK*> McLineBlocks();

}  // namespace zefa
