/*
 * Drives a slit range, two edges inside two outer bounds, through its setters and reads back both
 * pairs and the flag each setter returns. The range tests start from Fresh() and then apply calls
 * in a fixed order, since a later expectation often rests on the state left by the earlier ones.
 * The mode passed to a setter decides whether an inverted or out-of-bounds pair is repaired and
 * how.
 */
#include "beamline/slit_range.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

SlitRange Fresh() {
  SlitRange range;
  range.Init(-20, 20, true);
  return range;
}

TEST(SlitRangeTest, InitGivesDefaultBounds) {
  const SlitRange range = Fresh();
  EXPECT_EQ(range.LowerBound(), -50.0);
  EXPECT_EQ(range.UpperBound(), 50.0);
  EXPECT_EQ(range.Lower(), -20.0);
  EXPECT_EQ(range.Upper(), 20.0);
  EXPECT_TRUE(range.IsEnabled());
  EXPECT_TRUE(range.IsShown());
  EXPECT_TRUE(range.IsBoundsEnabled());
  EXPECT_FALSE(range.IsSymmetric());
}

TEST(SlitRangeTest, InvertedLimitsAreRepairedByMode) {
  struct Case {
    int mode;
    double lower, upper;
  };
  const Case cases[] = {
      {kSwapInverted, -10, 30},
      {kKeepAsGiven, 30, -10},
      {kLowerBelowUpper, -11, -10},
      {kUpperAboveLower, 30, 31},
  };
  // For the pair 30, -10 the modes give a swap to -10, 30, a lower edge moved to upper - 1 = -11,
  // an upper edge moved to lower + 1 = 31, or the inverted pair untouched. A new range for each
  // case keeps one repair from feeding the next.
  for (const auto& c : cases) {
    SlitRange range = Fresh();
    const bool changed = range.SetLimits(30, -10, false, c.mode);
    EXPECT_EQ(range.Lower(), c.lower) << c.mode;
    EXPECT_EQ(range.Upper(), c.upper) << c.mode;
    EXPECT_EQ(changed, c.mode != kKeepAsGiven) << c.mode;
  }
}

TEST(SlitRangeTest, EdgesAreClampedIntoBoundsExceptInMode1) {
  SlitRange range = Fresh();
  EXPECT_TRUE(range.SetLimits(-60, 60, true, kSwapInverted));
  EXPECT_EQ(range.Lower(), -50.0);
  EXPECT_EQ(range.Upper(), 50.0);
  EXPECT_TRUE(range.IsSymmetric());
  EXPECT_FALSE(range.SetLimits(-60, 60, true, kKeepAsGiven));
  EXPECT_EQ(range.Upper(), 60.0);
  // Outside mode 1 every asymmetric range counts as changed and is not symmetric.
  EXPECT_TRUE(range.SetLimits(-5, 10, true, kSwapInverted));
  EXPECT_FALSE(range.IsSymmetric());
}

TEST(SlitRangeTest, SymmetricSetters) {
  SlitRange range = Fresh();
  range.SetSymmetric(true, kSwapInverted);
  // While the range is symmetric only the size of the value counts: 5 for the lower edge becomes
  // half width 5, so the edges are -5 and 5, and the altered sign is reported as a change.
  EXPECT_TRUE(range.SetLower(5, kSwapInverted));
  EXPECT_EQ(range.Lower(), -5.0);
  EXPECT_EQ(range.Upper(), 5.0);
  EXPECT_FALSE(range.SetUpper(7, kSwapInverted));
  EXPECT_EQ(range.Lower(), -7.0);
  // A half width of 0 becomes 1, so the two edges do not collapse onto each other.
  EXPECT_TRUE(range.SetHalfWidth(0, kSwapInverted));
  EXPECT_EQ(range.Upper(), 1.0);
  EXPECT_TRUE(range.SetSymmetricBounds(-5, kSwapInverted));
  EXPECT_EQ(range.LowerBound(), -10.0);
  EXPECT_EQ(range.UpperBound(), 10.0);
}

TEST(SlitRangeTest, SetSymmetricWidensTheBounds) {
  SlitRange range = Fresh();
  range.SetLowerBound(-30, kSwapInverted);
  range.SetLimits(-10, 20, false, kSwapInverted);
  // The larger bound wins, max(30, 50) = 50, while the edges keep their width: (20 + 10) / 2 = 15
  // on each side.
  EXPECT_TRUE(range.SetSymmetric(true, kSwapInverted));
  EXPECT_EQ(range.LowerBound(), -50.0);
  EXPECT_EQ(range.UpperBound(), 50.0);
  EXPECT_EQ(range.Lower(), -15.0);
  EXPECT_EQ(range.Upper(), 15.0);
  EXPECT_FALSE(range.SetSymmetric(false, kSwapInverted));
}

TEST(SlitRangeTest, BoundChangesRepairAndReclamp) {
  SlitRange range = Fresh();
  EXPECT_TRUE(range.SetUpperBound(10, kSwapInverted));  // edges follow the new bound
  EXPECT_EQ(range.Upper(), 10.0);
  EXPECT_TRUE(range.SetLowerBound(10, kSwapInverted));  // equal bounds: upper = lower + 1
  EXPECT_EQ(range.UpperBound(), 11.0);
  EXPECT_TRUE(range.SetLowerBound(20, kSwapInverted));  // above: swapped
  EXPECT_EQ(range.LowerBound(), 11.0);
  EXPECT_EQ(range.UpperBound(), 20.0);
  SlitRange symmetric = Fresh();
  symmetric.SetSymmetric(true, kSwapInverted);
  symmetric.SetLowerBound(-30, kSwapInverted);
  EXPECT_EQ(symmetric.UpperBound(), 30.0);
  symmetric.SetUpperBound(0, kSwapInverted);  // below 1e-7: 1
  EXPECT_EQ(symmetric.UpperBound(), 1.0);
  EXPECT_EQ(symmetric.LowerBound(), -1.0);
}

TEST(SlitRangeTest, CentreWidthMirrorAndReflect) {
  SlitRange range = Fresh();
  range.CentreAt(10);
  EXPECT_EQ(range.Lower(), -10.0);
  EXPECT_EQ(range.Upper(), 30.0);
  // The centre 10 is kept and the sign of the width dropped: 10 - 4 = 6 and 10 + 4 = 14.
  range.SetWidth(-8);
  EXPECT_EQ(range.Lower(), 6.0);
  EXPECT_EQ(range.Upper(), 14.0);
  range.SetUpperBound(40, kSwapInverted);
  range.Mirror();
  EXPECT_EQ(range.LowerBound(), -40.0);
  EXPECT_EQ(range.UpperBound(), 50.0);
  EXPECT_EQ(range.Lower(), -14.0);
  EXPECT_EQ(range.Upper(), -6.0);
  // Reflection is about the middle of the bounds: -40 + 50 - 0 = 10.
  EXPECT_EQ(range.ReflectInBounds(0), 10.0);
  EXPECT_EQ(range.Width(), 8.0);
  EXPECT_EQ(range.BoundsHalfWidth(), 45.0);
}

TEST(BlockApertureTest, Defaults) {
  SlitRange x, y;
  BlockAperture aperture;
  aperture.Init(&x, &y);
  EXPECT_EQ(aperture.X(), &x);
  EXPECT_EQ(aperture.SlitShape(), kShapeSlits);
  EXPECT_EQ(aperture.ApertureShape(), kShapeEllipse);
}

}  // namespace
}  // namespace zefa
