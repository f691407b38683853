#include "montecarlo/tabulated_function.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zefa {
namespace {

TEST(TabulatedFunction, InterpolatesInsideAndCallsTheFunctionOutside) {
  int calls = 0;
  TabulatedFunction f([&calls](double x) {
    ++calls;
    return std::sqrt(x);
  });
  EXPECT_DOUBLE_EQ(f(2), std::sqrt(2.0));  // no grid yet
  f.Tabulate(1, 3, 201);
  calls = 0;
  for (double x : {1.0, 1.2345, 2.0, 2.99, 3.0}) {
    EXPECT_NEAR(f(x), std::sqrt(x), 3.2e-6) << x;  // h^2 max|f"| / 8 with h = 0.01
  }
  EXPECT_EQ(calls, 0);
  EXPECT_DOUBLE_EQ(f(0.5), std::sqrt(0.5));
  EXPECT_DOUBLE_EQ(f(3.5), std::sqrt(3.5));
  EXPECT_EQ(calls, 2);
  f.Clear();
  EXPECT_DOUBLE_EQ(f(1.2345), std::sqrt(1.2345));
  f.Tabulate(3, 3, 10);  // an empty range keeps no grid
  EXPECT_DOUBLE_EQ(f(3), std::sqrt(3.0));
}

}  // namespace
}  // namespace zefa
