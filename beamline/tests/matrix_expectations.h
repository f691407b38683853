#pragma once
// Element-wise comparison of two 6 x 6 transfer matrices for tests.

#include <gtest/gtest.h>

#include "beamline/matrix.h"

namespace zefa::testing {

inline void ExpectMatrixNear(const MATRIX& actual, const MATRIX& expected, double tolerance) {
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    for (int j = 0; j < kPhaseSpaceSize; ++j)
      EXPECT_NEAR(actual(i, j), expected(i, j), tolerance) << "(" << i << "|" << j << ")";
}

}  // namespace zefa::testing
