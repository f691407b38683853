/*
 * Turns event counts into colour classes and paces the rate samples. Add raises a cell and the top
 * count but compares against the stored levels, so classes stay consistent between relevels.
 * FollowTopCount later derives new levels from the top count and repaints through the caller's
 * function.
 */
#include "plot/mc_counting.h"

#include <algorithm>
#include <cmath>

namespace zefa {

CountLevels ComputeCountLevels(int topCount) {
  CountLevels levels{};
  const double r = std::pow(static_cast<double>(topCount), 1.0 / (kCountLevelCount - 1));
  double v = 1;
  for (int& level : levels) {
    const double floor = std::floor(v);
    // Rounds up, except that a value within 0.0001 above an integer keeps it, so drift from
    // repeated multiplication cannot push the last level past the top count. A top count of 500
    // gives r of about 1.559 and levels 1, 2, 3, 4, 6 and so on.
    level = static_cast<int>(v <= floor + 0.0001 ? floor : floor + 1);
    v *= r;
  }
  return levels;
}

int CountClass(const CountLevels& levels, int count, bool strict) {
  for (int i = kCountLevelCount - 1; i >= 0; --i)
    if (strict ? levels[i] < count : levels[i] <= count) return i;
  return strict ? 0 : -1;
}

McCheckRule CheckRule(int plotMode) {
  switch (plotMode) {
    case 27:
    case 28: return {40, 160, 800};
    case 29: return {10, 40, 800};
    case 30: return {40, 160, 1500};
    default: return {5000, 160, 800};
  }
}

int InitialCheckInterval(int plotMode) { return CheckRule(plotMode).initial; }

int NextCheckInterval(int interval, long currentRate, const McCheckRule& rule) {
  // With the rule {40, 160, 800}, interval 160 at rate 100 drops to 40, and interval 640 at rate
  // 900 grows to 2560.
  if (interval >= rule.divideFrom && currentRate <= interval) return interval / 4;
  if (currentRate > interval && interval < rule.multiplyBelow) return interval * 4;
  return interval;
}

void McCounters::Fold() {
  auto fold = [](std::int32_t& counter, double& overflow) {
    if (counter <= kCounterFoldLimit) return;
    // One event stays in the counter, so only counter - 1 moves and the total is unchanged.
    overflow += counter - 1.0;
    counter = 1;
  };
  fold(tried, triedOverflow);
  fold(passed, passedOverflow);
}

double McCounters::Efficiency() const { return PassedTotal() * 100 / std::max(TriedTotal(), 1.0); }

void McCellMatrix::Reset(int columns, int rows) {
  columns_ = std::max(columns, 0);
  rows_ = std::max(rows, 0);
  counts_.assign(static_cast<std::size_t>(columns_) * rows_, 0);
  topCount_ = kInitialTopCount;
  UpdateLevels();
}

bool McCellMatrix::UpdateLevels() {
  const CountLevels levels = ComputeCountLevels(topCount_);
  if (levels == levels_) return false;
  levels_ = levels;
  return true;
}

int McCellMatrix::Add(int index) {
  if (counts_.empty()) return -1;
  // Only the upper end is limited; the caller must filter out negative indices.
  std::uint16_t& count = counts_[std::min(index, CellCount() - 1)];
  if (count >= kCellCountLimit) return -1;
  const int before = count++;
  topCount_ = std::max(topCount_, static_cast<int>(count));
  const int rising = CountClass(levels_, count, false);
  // With levels 1, 2, 3, 4, 6, a third event lifts the class from 1 to 2 and returns 2, while a
  // fifth stays in class 3 and returns -1.
  return CountClass(levels_, before, false) < rising ? rising : -1;
}

void McCellMatrix::RepaintCounted(const std::function<void(int index, int k)>& paint) const {
  for (int i = 0; i < CellCount(); ++i)
    if (counts_[i]) paint(i, CountClass(levels_, counts_[i], true));
}

void McCellMatrix::FollowTopCount(const std::function<void(int index, int k)>& paint) {
  // Levels ending at 500 are kept until the top count reaches 503, which spares a full repaint for
  // each small rise.
  if (levels_.back() + 2 < topCount_ && UpdateLevels()) RepaintCounted(paint);
}

}  // namespace zefa
