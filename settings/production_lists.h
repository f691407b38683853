#pragma once
// The distribution records of the fragments made in the matter production
// blocks behind the stripper: one list per production block (0, 1, 2).

#include <array>

#include "foundation/production_records.h"

namespace zefa {

inline constexpr int kProductionBlockCount = 3;

inline std::array<D2calcArray, kProductionBlockCount> gD2calcLists;

}  // namespace zefa
