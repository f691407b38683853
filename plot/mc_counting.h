#pragma once
// Counting of a Monte Carlo plot: the square cells of the plot frame with
// their 16-bit counts, the 15 count levels and classes that colour them, the
// passed and tried counters with their overflow accumulators, and the check
// interval that paces the rate samples.

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace zefa {

inline constexpr int kCountLevelCount = 15;
inline constexpr int kInitialTopCount = 500;
inline constexpr int kCellCountLimit = 32000;
inline constexpr int kCounterFoldLimit = 2047483647;

using CountLevels = std::array<int, kCountLevelCount>;
// L0 = 1 .. L14 close to the top count, geometrically spaced.
CountLevels ComputeCountLevels(int topCount);
// The highest class i with L_i <= count (live updates, -1 when none) or, when
// strict, with L_i < count (repaints, 0 when none).
int CountClass(const CountLevels& levels, int count, bool strict);

// Check intervals of a plot mode: the first one; a slow sample (rate at most
// the interval) divides an interval from divideFrom up by 4, a fast one
// multiplies an interval below multiplyBelow by 4.
struct McCheckRule {
  int initial;
  int divideFrom;
  int multiplyBelow;
};
McCheckRule CheckRule(int plotMode);
int InitialCheckInterval(int plotMode);
// The next interval after a rate sample of currentRate events per second.
int NextCheckInterval(int interval, long currentRate, const McCheckRule& rule);

// Passed and tried events: a counter above kCounterFoldLimit folds into its
// accumulator (counter - 1) and restarts at 1.
struct McCounters {
  std::int32_t passed = 0;
  std::int32_t tried = 0;
  double passedOverflow = 0;
  double triedOverflow = 0;

  void Fold();
  double PassedTotal() const { return passed + passedOverflow; }
  double TriedTotal() const { return tried + triedOverflow; }
  // passed total x 100 / max(tried total, 1).
  double Efficiency() const;
};

// The cell matrix, row after row, and the top count with its levels.
class McCellMatrix {
 public:
  // Sets the size and zeroes every count; the top count restarts at 500.
  void Reset(int columns, int rows);
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int CellCount() const { return static_cast<int>(counts_.size()); }
  int Count(int index) const { return counts_[index]; }
  std::span<const std::uint16_t> Counts() const { return counts_; }
  int TopCount() const { return topCount_; }
  const CountLevels& Levels() const { return levels_; }
  // Recomputes the levels from the top count; true when they changed.
  bool UpdateLevels();
  // Adds one event to the cell (index limited to the last cell); a cell at the
  // limit counts no further. Returns the class to repaint the cell with, or -1
  // when its class did not rise.
  int Add(int index);
  // Paints every counted cell with its strict class (a resumed run's repaint).
  void RepaintCounted(const std::function<void(int index, int k)>& paint) const;
  // When the top count has grown 2 past the highest level: new levels and the
  // counted cells repainted.
  void FollowTopCount(const std::function<void(int index, int k)>& paint);

 private:
  int columns_ = 0;
  int rows_ = 0;
  std::vector<std::uint16_t> counts_;
  int topCount_ = kInitialTopCount;
  CountLevels levels_ = ComputeCountLevels(kInitialTopCount);
};

}  // namespace zefa
