#include "reactions/chi_square_sums.h"

#include <gtest/gtest.h>

namespace zefa {
namespace {

TEST(ChiSquareSums, UserFileAgainstModelByHand) {
  // File 10 and 100 mb, model 12 and 80 mb: (2^2 / 10) + (20^2 / 100) = 4.4;
  // (|log10 1.2| + |log10 0.8|) / 2 = (0.07918 + 0.09691) / 2 = 0.0880.
  ChiSquareSums sums;
  EXPECT_EQ(sums.MeanLod(), 0.0);
  sums.Add(12, 10);
  sums.Add(80, 100);
  EXPECT_EQ(sums.count, 2);
  EXPECT_NEAR(sums.chi2, 4.4, 1e-12);
  EXPECT_NEAR(sums.MeanLod(), 0.0880, 5e-5);
}

}  // namespace
}  // namespace zefa
