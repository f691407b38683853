#include "reactions/secondary_reaction_filter.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

SecondaryReactionFilter WithModes(int mode) {
  SecondaryReactionFilter filter;
  filter.FilterUse[0] = filter.FilterUse[1] = filter.FilterUse[2] = mode;
  return filter;
}

TEST(SecondaryReactionFilter, DefaultsCopyAndCompare) {
  SecondaryReactionFilter a;
  EXPECT_EQ(a.FilterUse[0], 0);
  EXPECT_EQ(a.ellipse, 4);
  EXPECT_EQ(a.ZdeltaBot, 5);
  SecondaryReactionFilter b;
  EXPECT_EQ(a.Compare(b), 1);
  b.FilterUse[2] = 1;
  EXPECT_EQ(a.Compare(b), -3);
  b.CopyFrom(a);
  b.ZdeltaBot = 9;
  EXPECT_EQ(a.Compare(b), -8);
  a.CopyFrom(b);
  EXPECT_EQ(a.Compare(b), 1);
}

TEST(SecondaryReactionFilter, ModesAndStages) {
  SecondaryReactionFilter filter;  // every box half-width 5, band 4
  filter.FilterUse[0] = SecondaryReactionFilter::kNone;
  filter.FilterUse[2] = SecondaryReactionFilter::kBox;
  // Reference nuclei (50, 82) and (40, 60); candidate far from both.
  EXPECT_TRUE(filter.Passes(10, 10, 50, 82, 40, 60, 0));
  EXPECT_TRUE(filter.Passes(10, 10, 50, 82, 40, 60, -1));   // stage 0
  EXPECT_FALSE(filter.Passes(10, 10, 50, 82, 40, 60, 5));   // stage 2
  EXPECT_TRUE(filter.Passes(45, 65, 50, 82, 40, 60, 5));    // box border included
  EXPECT_FALSE(filter.Passes(46, 65, 50, 82, 40, 60, 5));
}

TEST(SecondaryReactionFilter, LineBand) {
  const SecondaryReactionFilter line = WithModes(SecondaryReactionFilter::kLine);
  // Both references equal: distance |N - N_top|.
  EXPECT_TRUE(line.Passes(10, 53, 50, 50, 50, 50, 0));
  EXPECT_FALSE(line.Passes(10, 54, 50, 50, 50, 50, 0));  // the band edge is excluded
  // Same N, different Z: slope 0 in case 1, distance |Z - Z_top|.
  EXPECT_TRUE(line.Passes(47, 0, 50, 60, 40, 60, 0));
  EXPECT_FALSE(line.Passes(46, 0, 50, 60, 40, 60, 0));
  // A diagonal line N = Z + 10 from (40, 50) to (50, 60).
  EXPECT_TRUE(line.Passes(45, 58, 50, 60, 40, 50, 0));   // |58 - 55| = 3
  EXPECT_FALSE(line.Passes(45, 59, 50, 60, 40, 50, 0));  // 4
  // Box or line.
  const SecondaryReactionFilter either = WithModes(SecondaryReactionFilter::kBoxOrLine);
  EXPECT_TRUE(either.Passes(30, 40, 50, 60, 40, 50, 1));   // on the line, outside the boxes
  EXPECT_TRUE(either.Passes(50, 65, 50, 60, 40, 50, 1));   // in the upper box, off the line
  EXPECT_FALSE(either.Passes(20, 60, 50, 60, 40, 50, 1));
}

}  // namespace
}  // namespace zefa
