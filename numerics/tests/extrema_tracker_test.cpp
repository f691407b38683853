#include "numerics/extrema_tracker.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

TEST(ExtremaTracker, KeepsTheEarlierPointOnTiesAndFloorsTheRelativeRange) {
  ExtremaTracker tracker;
  EXPECT_EQ(tracker.minimumIndex, -1);
  tracker.Update(2, 10, 1, 0);
  tracker.Update(5, 20, 2, 1);
  tracker.Update(5, 30, 3, 2);  // tie of the maximum: the first stays
  tracker.Update(2, 40, 4, 3);  // tie of the minimum
  EXPECT_EQ(tracker.maximumIndex, 1);
  EXPECT_DOUBLE_EQ(tracker.maximumX, 20);
  EXPECT_DOUBLE_EQ(tracker.maximumY, 2);
  EXPECT_EQ(tracker.minimumIndex, 0);
  EXPECT_DOUBLE_EQ(tracker.minimumX, 10);
  EXPECT_DOUBLE_EQ(tracker.range, 3);
  EXPECT_DOUBLE_EQ(tracker.relativeRange, 1.5);

  tracker.Update(0, 0, 0, 4);  // a minimum of 0 counts as 1e-5
  EXPECT_DOUBLE_EQ(tracker.relativeRange, 5 / 1e-5);
  tracker.Reset();
  EXPECT_EQ(tracker.maximumIndex, -1);
  EXPECT_EQ(tracker.minimum, 1e50);
  EXPECT_EQ(tracker.maximum, -1e50);
}

}  // namespace
}  // namespace zefa
