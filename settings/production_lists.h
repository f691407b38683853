#pragma once
// The production and distribution lists of the three matter production blocks
// (secondary targets 1 to 3), index 0..2; emptied when the calculations are cleared.

#include <array>

#include "foundation/production_records.h"

namespace zefa {

inline constexpr int kProductionBlockCount = 3;
inline std::array<P2calcArray, kProductionBlockCount> gP2calcLists;
inline std::array<D2calcArray, kProductionBlockCount> gD2calcLists;

}  // namespace zefa
