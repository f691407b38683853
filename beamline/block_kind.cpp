/*
 * Gives a kind's result column count from a table indexed by kind number, or 0 outside 0..17.
 */
#include "beamline/block_kind.h"

namespace zefa {

int ResultColumnCount(int kind) {
  static constexpr std::array<int, kBlockKindCount> kCounts = {9, 8, 8, 8, 2, 5, 5, 5, 5,
                                                               5, 5, 8, 5, 5, 5, 5, 8, 5};
  return IsBlockKind(kind) ? kCounts[kind] : 0;
}

}  // namespace zefa
