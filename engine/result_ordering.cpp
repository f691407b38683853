/*
 * Builds a permutation of registry indexes in three passes, each taking what earlier passes left,
 * then moves the owned entries into that order. Rates are read up front, while index i still names
 * its entry, and only the tail past the selected nucleus is sorted by them.
 */
#include "engine/result_ordering.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/rate_at_block.h"
#include "engine/result_registry.h"
#include "settings/global_objects.h"
#include "settings/program_options.h"

namespace zefa {

void SortResults(const BLOCK* block, bool useSettingNucleus) {
  if (useSettingNucleus) gSelectedNucleus->Assign(*gSettingNucleus);
  const int count = gLastResultIndex + 1;
  if (count <= 0) return;

  // Rates entering the block; one that is not a number sorts last.
  std::vector<double> rate(count);
  for (int i = 0; i < count; ++i) {
    const double r = RateAtBlock(block, i, false);
    // Minus infinity keeps the comparison a strict ordering, which std::stable_sort requires; a
    // NaN would compare false both ways against every rate.
    rate[i] = std::isnan(r) ? -std::numeric_limits<double>::infinity() : r;
  }

  const Creglage& selected = *gSelectedNucleus;
  const int mechanism = gOptions->MainMechanism;
  std::vector<int> order;
  order.reserve(count);
  std::vector<bool> placed(count, false);
  const auto placeWhere = [&](auto&& wanted) {
    for (int i = 0; i < count; ++i)
      if (!placed[i] && wanted(*gResults[i])) {
        order.push_back(i);
        placed[i] = true;
      }
  };
  placeWhere([&](const Ccalc& e) { return e.IsSame(selected) && e.GetMechanism() == mechanism; });
  placeWhere([&](const Ccalc& e) { return e.IsSameNucleus(selected); });

  // The rest by decreasing rate, equal rates in index order.
  const auto rest = std::ssize(order);
  placeWhere([](const Ccalc&) { return true; });
  std::stable_sort(order.begin() + rest, order.end(), [&](int a, int b) { return rate[a] > rate[b]; });

  std::vector<std::unique_ptr<Ccalc>> sorted(count);
  // Entries pass through a second vector because moving directly within gResults would overwrite
  // ones not yet placed.
  for (int i = 0; i < count; ++i) sorted[i] = std::move(gResults[order[i]]);
  std::move(sorted.begin(), sorted.end(), gResults.begin());
}

}  // namespace zefa
