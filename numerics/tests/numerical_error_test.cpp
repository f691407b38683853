/*
 * Checks the error report, the small scalar helpers and the arrays addressed through caller-chosen
 * bounds. The report writes to the error stream and raises a global flag but returns to its
 * caller, so execution goes on after it. The array cases allocate, write through the shifted
 * indices, and release with the same bounds.
 */
#include "numerics/numerical_error.h"

#include <gtest/gtest.h>

#include <cmath>

#include "numerics/offset_arrays.h"
#include "numerics/scalar_functions.h"

namespace zefa {
namespace {

TEST(NumericalError, WritesTwoLinesEveryTimeAndRaisesTheFlag) {
  // The second pass shows that a repeated message is not suppressed; the flag still reads 1
  // afterwards, so it is no counter.
  for (int call = 0; call < 2; ++call) {
    ::testing::internal::CaptureStderr();
    NumericalError("bad step");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Numerical Recipes run-time error...\nbad step\n");
  }
  EXPECT_EQ(gNumericalErrorRaised, 1);
  EXPECT_EQ(gIntegrationWorkLimit, 50000);
}

TEST(ScalarFunctions, SignsAndExtremes) {
  EXPECT_EQ(SignOf(0.0), 1.0);
  // Negative zero counts as positive, so the sign bit alone does not decide the result.
  EXPECT_EQ(SignOf(-0.0), 1.0);
  EXPECT_EQ(SignOf(-2.0), -1.0);
  EXPECT_EQ(IntSignOf(0), 1);
  EXPECT_EQ(IntSignOf(-3), -1);
  EXPECT_EQ(AbsOf(-2.5), 2.5);
  EXPECT_EQ(MaxOf(1.0, 2.0), 2.0);
  EXPECT_EQ(MinOf(1.0, 2.0), 1.0);
  EXPECT_EQ(MachineEpsilon(), std::ldexp(1.0, -52));
}

TEST(OffsetArrays, VectorsUseTheCallersBounds) {
  double* v = Vector(1, 3);
  ASSERT_NE(v, nullptr);
  v[1] = 1;
  v[2] = 2;
  v[3] = 3;
  EXPECT_EQ(v[1] + v[2] + v[3], 6.0);
  free_Vector(v, 1);

  // Bounds are inclusive: equal bounds still give one element.
  double* single = Vector(0, 0);
  single[0] = 7;
  EXPECT_EQ(single[0], 7.0);
  free_Vector(single, 0);

  int32_t* shifted = iVector(-2, 2);
  for (long i = -2; i <= 2; ++i) shifted[i] = static_cast<int32_t>(i);
  EXPECT_EQ(shifted[-2] + shifted[2], 0);
  free_iVector(shifted, -2);
}

TEST(OffsetArrays, MatrixRowsAreContiguous) {
  double** m = matrix(1, 2, 1, 3);
  ASSERT_NE(m, nullptr);
  // The last element of row 1 is directly followed by the first of row 2.
  EXPECT_EQ(&m[2][1], &m[1][3] + 1);
  for (long i = 1; i <= 2; ++i)
    for (long j = 1; j <= 3; ++j) m[i][j] = 10.0 * i + j;

  // Rows 1..2 and columns 2..3 are renumbered from 0, so view[0][0] is m[1][2] = 12 and view[1][1]
  // is m[2][3] = 23. The view is released before its matrix.
  double** view = submatrix(m, 1, 2, 2, 3, 0, 0);
  EXPECT_EQ(view[0][0], 12.0);
  EXPECT_EQ(view[1][1], 23.0);
  free_submatrix(view, 0, 1, 0, 1);
  free_matrix(m, 1, 2, 1, 3);

  double block[6] = {1, 2, 3, 4, 5, 6};
  // Row 2 starts at block[3]. The block is a local array, so releasing the result must leave the
  // elements alone.
  double** laid = convert_dmatrix(block, 1, 2, 1, 3);
  EXPECT_EQ(laid[1][1], 1.0);
  EXPECT_EQ(laid[2][3], 6.0);
  free_convert_dmatrix(laid, 1, 2, 1, 3);
}

TEST(OffsetArrays, TensorCoversEveryIndexOnce) {
  double*** t = f3tensor(1, 2, 0, 1, -1, 1);
  ASSERT_NE(t, nullptr);
  for (long i = 1; i <= 2; ++i)
    for (long j = 0; j <= 1; ++j)
      for (long k = -1; k <= 1; ++k) t[i][j][k] = 100.0 * i + 10.0 * j + k;
  EXPECT_EQ(t[1][0][-1], 99.0);
  EXPECT_EQ(t[2][1][1], 211.0);
  EXPECT_EQ(&t[1][1][-1], &t[1][0][1] + 1);
  free_f3tensor(t, 1, 2, 0, 1, -1, 1);
}

}  // namespace
}  // namespace zefa
