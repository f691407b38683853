// The TRANSPORT card of a fitting constraint and the aberration status.
#include <gtest/gtest.h>

#include "beamline/fit_constraint_line.h"

namespace zefa {
namespace {

// Constraints 0 and 35 give a negative first number (-1 and -6), 36 and 42 an equal positive pair.
// Code 123 under constraint 43 ends up as 23.
TEST(FitConstraintLineTest, CardNumbers) {
  EXPECT_EQ(FitTransportLine(0, 1, 111, 0, 0.001, "FIT1"), "10.0   -1.  2.   0   0.001   \"FIT1\"");
  const struct {
    int constraint, code, b, c;
  } cases[] = {{0, 111, -1, 1}, {35, 111, -6, 6}, {36, 111, 1, 1}, {42, 111, 7, 7}, {43, 123, -1, 23}};
  for (const auto& c : cases) {
    EXPECT_EQ(FitTransportNumbers(c.constraint, c.code), std::make_pair(c.b, c.c)) << c.constraint;
  }
}

// The sign of the second argument is ignored, so -2 still counts. Below the threshold, or at rank
// 0, the status is one space, not an empty string.
TEST(FitConstraintLineTest, AberrationStatus) {
  EXPECT_STREQ(AberrationStatus(1, 3), "VERY Critical");
  EXPECT_STREQ(AberrationStatus(2, -2), "Critical");
  EXPECT_STREQ(AberrationStatus(3, 1.5), "attention");
  EXPECT_STREQ(AberrationStatus(3, 0.9), " ");
  EXPECT_STREQ(AberrationStatus(0, 5), " ");
}

}  // namespace
}  // namespace zefa
