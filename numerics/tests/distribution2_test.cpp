/*
 * Checks a point list that keeps an x for each value, so its spacing may be uneven. The tests
 * apply an operation and then read x and value back at the same index, because the two arrays have
 * to move together through sorting, mirroring, trimming and rebinning. The array helpers for
 * direction and sorting are checked on plain arrays with ties.
 */
#include "numerics/distribution2.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/constants.h"
#include "numerics/array_order.h"
#include "numerics/tests/distribution_fixtures.h"

namespace zefa {
namespace {

using testing_fixtures::Points;

TEST(Distribution2, ConstructionFollowsTheBaseGrid) {
  // Equal limits still give a usable grid, 1e-5 per interval centred on the limit: 4 intervals run
  // from -2e-5 to 2e-5.
  distribution2 d(0, 0, 4);
  EXPECT_DOUBLE_EQ(d.GetXAt(0), -2e-5);
  EXPECT_DOUBLE_EQ(d.GetXAt(4), 2e-5);
  distribution plain(1, 3, 2);
  plain.PutValue(1, 7);
  distribution2 copy(plain);
  EXPECT_DOUBLE_EQ(copy.GetXAt(1), 2.0);
  EXPECT_EQ(copy.GetValue(1), 7.0);
}

TEST(Distribution2, ArrayDirectionTable) {
  struct Case {
    std::vector<double> values;
    int expected;
  };
  // Ties do not break a direction, a constant or single-element array counts as rising, and 0
  // means mixed order.
  const Case cases[] = {
      {{0, 1, 1, 2}, 1}, {{0, 2, 1}, 0}, {{3, 3, 3}, 1}, {{3, 2, 2, 0}, -1}, {{5}, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ArrayDirection(c.values.data(), static_cast<int>(c.values.size())), c.expected);
  }
}

TEST(Distribution2, SortingFunctions) {
  double values[4] = {3, 1, 2, 1};
  int index[4];
  SortAscending(4, values, index);
  EXPECT_EQ(std::vector<double>(values, values + 4), (std::vector<double>{1, 1, 2, 3}));
  EXPECT_EQ(std::vector<int>(index, index + 4), (std::vector<int>{1, 3, 2, 0}));
  double again[4] = {3, 1, 2, 1};
  // Here index[i] is the sorted place of element i, so the leading 3 gets rank 3; SortAscending
  // gives the reverse map, the original position of each sorted element.
  SortAscendingRank(4, again, index);
  EXPECT_EQ(std::vector<int>(index, index + 4), (std::vector<int>{3, 0, 2, 1}));
}

TEST(Distribution2, SortByX) {
  distribution2 falling = Points({{3, 30}, {2, 20}, {1, 10}});
  int index[2] = {9, 9};
  EXPECT_EQ(falling.SortByX(index), 0);
  EXPECT_EQ(falling.GetXAt(0), 1.0);
  EXPECT_EQ(falling.GetValue(0), 10.0);
  EXPECT_EQ(index[1], 1);

  distribution2 mixed = Points({{2, 20}, {0, 0}, {1, 10}});
  EXPECT_EQ(mixed.SortByX(), 1);
  for (int i = 0; i <= 2; ++i) {
    EXPECT_EQ(mixed.GetXAt(i), i);
    EXPECT_EQ(mixed.GetValue(i), 10.0 * i);
  }
  EXPECT_EQ(mixed.GetXmin(), 0.0);
}

TEST(Distribution2, ScaleX) {
  distribution2 d(0, 1, 10);
  d.PutValue(0, 5);
  // The scaled range is too narrow to keep, so the grid becomes -1e-5 to 1e-5 with a unit spike in
  // the middle, and the 5 stored at point 0 is lost.
  d.ScaleX(1e-6, false);
  EXPECT_DOUBLE_EQ(d.GetXAt(0), -1e-5);
  EXPECT_DOUBLE_EQ(d.GetXAt(10), 1e-5);
  EXPECT_EQ(d.GetValue(5), 1.0);
  EXPECT_EQ(d.GetValue(0), 0.0);

  distribution2 r = Points({{0, 1}, {1, 2}, {2, 3}});
  r.ScaleX(-1, true);
  EXPECT_EQ(r.GetXAt(0), -2.0);
  EXPECT_EQ(r.GetValue(0), 3.0);
  EXPECT_EQ(r.Direction(), 1);
}

TEST(Distribution2, RangesAndValidPoints) {
  distribution2 d = Points({{kAbsentValue, 1}, {5, 0}, {3, 2}});
  EXPECT_EQ(d.MinValidX(), 3.0);
  EXPECT_EQ(d.MaxValidX(), 5.0);
  EXPECT_EQ(d.LowX(), kAbsentValue);
  EXPECT_EQ(d.LowestXWithValue(), kAbsentValue);
  EXPECT_EQ(d.HighestXWithValue(), 3.0);
  // Weights replace the values in deciding which points count: only point 1 has one, so its x of 5
  // is returned although its value is 0.
  const double weights[3] = {0, 1, 0};
  EXPECT_EQ(d.LowestXWithValue(weights), 5.0);

  distribution2 plain(0, 1, 4);
  distribution other(2, 4, 2);
  plain.Assign(other);
  EXPECT_EQ(plain.GetN(), 2);
  EXPECT_EQ(plain.GetXAt(2), 4.0);
}

TEST(Distribution2, BaseOperationsKeepTheXArrayInStep) {
  distribution2 d = Points({{0, 0}, {1, 1}, {2, 5}, {3, 6}, {4, 0}});
  d.TrimZeroEnds();
  EXPECT_EQ(d.GetN(), 2);
  EXPECT_EQ(d.GetXAt(0), 1.0);
  EXPECT_EQ(d.GetXAt(2), 3.0);
  d.Rebin(1.5, 2.5, 2, false);
  EXPECT_EQ(d.GetN(), 2);
  EXPECT_DOUBLE_EQ(d.GetXAt(2), 2.5);
  distribution2 e = Points({{0, 1}, {1, 2}, {2, 3}});
  e.ScaleX(-1, false);
  // Reversal through the base type must also turn the x array, or GetXAt(0) would stay at 0.
  distribution& base = e;
  base.MakeRising();
  EXPECT_EQ(e.GetXAt(0), -2.0);
  EXPECT_EQ(e.GetValue(0), 3.0);
}

TEST(Distribution2, SwapExtractAndTrend) {
  distribution2 d = Points({{0, 5}, {1, 6}, {3, 7}});
  std::vector<double> x(3);
  // Extracting also respaces the list evenly: x was 0, 1, 3, and the middle point then lies at
  // 1.5.
  d.ExtractX(x.data());
  EXPECT_EQ(x[2], 3.0);
  EXPECT_DOUBLE_EQ(d.GetXAt(1), 1.5);
  d.SwapXAndValues();
  EXPECT_EQ(d.GetXAt(0), 5.0);
  EXPECT_EQ(d.XTrend(), 1);
  d.ScaleX(-1, false);
  EXPECT_EQ(d.XTrend(), -1);
}

}  // namespace
}  // namespace zefa
