/*
 * Reverses, classifies and sorts plain arrays of doubles in place; SortAscendingRank builds on
 * SortAscending and inverts its index.
 */
#include "numerics/array_order.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>
#include <vector>

namespace zefa {

void ReverseArray(int count, double* values) { std::reverse(values, values + count); }

int ArrayDirection(const double* values, int count) {
  double sum = 0.0, total = 0.0;
  for (int k = 0; k + 1 < count; ++k) {
    const double d = values[k + 1] - values[k];
    sum += d;
    total += std::fabs(d);
  }
  if (total == 0) return 1;
  // Net change over total change: 1, 3, 2 gives 1/3, hence 0. The tolerance forgives counter-moves
  // below about 5e-8 of the total.
  const double ratio = sum / total;
  if (1 - ratio < 1e-7) return 1;
  if (ratio + 1 < 1e-7) return -1;
  return 0;
}

void SortAscending(int count, double* values, int* index) {
  if (index != nullptr) std::iota(index, index + count, 0);
  for (int i = 0; i + 1 < count; ++i) {
    const int smallest = static_cast<int>(std::min_element(values + i, values + count) - values);
    if (smallest == i) continue;
    std::swap(values[i], values[smallest]);
    if (index != nullptr) std::swap(index[i], index[smallest]);
  }
}

void SortAscendingRank(int count, double* values, int* index) {
  std::vector<int> order(count);
  SortAscending(count, values, order.data());
  if (index == nullptr) return;
  // Values 30, 10, 20 give order 1, 2, 0 and thus the ranks 2, 0, 1.
  for (int k = 0; k < count; ++k) index[order[k]] = k;
}

}  // namespace zefa
