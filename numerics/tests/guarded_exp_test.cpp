/*
 * Checks that SoftExp equals exp at 1 and 200 and holds an exponent of 1e6 to 300, while SafeExp
 * cuts 800 to 709, just below double overflow.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/guarded_exp.h"

namespace zefa {
namespace {

TEST(GuardedExp, SoftExpCompressesLargeExponents) {
  EXPECT_DOUBLE_EQ(SoftExp(1.0), std::exp(1.0));
  EXPECT_DOUBLE_EQ(SoftExp(200.0), std::exp(200.0));
  EXPECT_DOUBLE_EQ(SoftExp(201.0), std::exp(202.01));
  EXPECT_DOUBLE_EQ(SoftExp(1e6), std::exp(300.0));
  EXPECT_DOUBLE_EQ(SafeExp(800.0), std::exp(709.0));
  EXPECT_DOUBLE_EQ(SafeExp(-3.0), std::exp(-3.0));
}

}  // namespace
}  // namespace zefa
