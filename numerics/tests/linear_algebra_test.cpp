/*
 * Runs the dense solvers, smoothing filter coefficients, integer powers and work arrays on small
 * inputs whose answers can be worked out by hand. The solver cases run in two stages: the
 * decomposition overwrites the matrix with its factors and fills an index vector, and the back
 * substitution reads both and replaces the right-hand side with the solution. Both the one-based
 * and the zero-based forms are covered, so the index base of an array has to match the routine
 * that receives it. Impossible or singular input is expected to come back as a status, not as an
 * exception.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "numerics/int_power.h"
#include "numerics/lu_decomposition.h"
#include "numerics/savitzky_golay.h"
#include "numerics/work_arrays.h"

namespace zefa {
namespace {

// A one-based n x n matrix filled from rows given in reading order.
struct OneBasedMatrix {
  // Row 0 and column 0 are allocated but stay zero, so indices 1..n can be used directly. The row
  // pointers refer to this object's own storage and hold only while it lives.
  explicit OneBasedMatrix(int n, const std::vector<double>& values = {})
      : n(n), storage(n + 1, std::vector<double>(n + 1, 0.0)), rows(n + 1) {
    for (int i = 0; i <= n; ++i) rows[i] = storage[i].data();
    // With n = 2, value k = 2 goes to row 1 + 2 / 2 = 2 and column 1 + 2 % 2 = 1, the start of the
    // second row.
    for (size_t k = 0; k < values.size(); ++k) rows[1 + k / n][1 + k % n] = values[k];
  }
  double** a() { return rows.data(); }
  int n;
  std::vector<std::vector<double>> storage;
  std::vector<double*> rows;
};

TEST(LUDecompose, ExchangesRowsOfAPermutation) {
  OneBasedMatrix m(2, {0, 1, 1, 0});
  int indx[3] = {};
  double d = 0;
  EXPECT_EQ(LUDecompose(m.a(), 2, indx, &d), NumericalStatus::kOk);
  // indx[k] is the row exchanged with row k at step k: row 1 swaps with 2, then row 2 stays. One
  // exchange makes the parity d equal to -1.
  EXPECT_EQ(indx[1], 2);
  EXPECT_EQ(indx[2], 2);
  EXPECT_EQ(d, -1.0);
  double b[3] = {0, 3, 5};
  LUBackSubstitute(m.a(), 2, indx, b);
  EXPECT_EQ(b[1], 5.0);
  EXPECT_EQ(b[2], 3.0);
}

TEST(LUDecompose, SolvesARandomSystemInBothIndexings) {
  constexpr int n = 6;
  // The fixed seed repeats the same system on each run, so the tight residual bound below does not
  // meet a new matrix every time.
  std::mt19937 engine(7);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> values(n * n), rhs(n);
  for (double& v : values) v = uniform(engine);
  for (double& v : rhs) v = uniform(engine);

  OneBasedMatrix one(n, values);
  std::vector<int> indx(n + 1);
  double d = 0;
  ASSERT_EQ(LUDecompose(one.a(), n, indx.data(), &d), NumericalStatus::kOk);
  std::vector<double> b1(n + 1);
  for (int i = 0; i < n; ++i) b1[i + 1] = rhs[i];
  LUBackSubstitute(one.a(), n, indx.data(), b1.data());

  double** zero = NewMatrix0(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) zero[i][j] = values[i * n + j];
  int* indx0 = NewIntVector0(n);
  ASSERT_EQ(LUDecompose0(zero, n, indx0, &d), NumericalStatus::kOk);
  std::vector<double> b0 = rhs;
  LUBackSubstitute0(zero, n, indx0, b0.data());

  for (int i = 0; i < n; ++i) {
    // The residual uses the saved values because the decomposition has already replaced the matrix
    // in one.
    double residual = -rhs[i];
    for (int j = 0; j < n; ++j) residual += values[i * n + j] * b1[j + 1];
    EXPECT_LT(std::fabs(residual), 1e-12);
    // Exact equality requires both forms to do the same arithmetic in the same order, not just to
    // agree within rounding.
    EXPECT_EQ(b0[i], b1[i + 1]);
  }
  DeleteIntVector0(indx0);
  DeleteMatrix0(zero, n, n);
}

TEST(LUDecompose, SingularMatricesUseThePivotFloorAndSaySo) {
  OneBasedMatrix equalRows(2, {1, 2, 1, 2});
  int indx[3] = {};
  double d = 0;
  EXPECT_EQ(LUDecompose(equalRows.a(), 2, indx, &d), NumericalStatus::kSingularMatrix);
  // Eliminating equal rows leaves 2 - 1 * 2 = 0 as the last pivot, and the floor takes its place.
  // The right-hand side (1, 2) then leaves a remainder of size 1, which divided by the floor gives
  // the huge but finite b[2].
  EXPECT_EQ(equalRows.a()[2][2], kPivotFloor);
  double b[3] = {0, 1, 2};
  LUBackSubstitute(equalRows.a(), 2, indx, b);
  EXPECT_TRUE(std::isfinite(b[1]));
  EXPECT_GT(std::fabs(b[2]), 1e15);

  // A row of zeros is reported on the error stream only by the zero-based form.
  OneBasedMatrix zeroRow(2, {1, 2, 0, 0});
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LUDecompose(zeroRow.a(), 2, indx, &d), NumericalStatus::kSingularMatrix);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

  double row0[2] = {1, 2}, row1[2] = {0, 0};
  double* zeroBased[2] = {row0, row1};
  int indx0[2] = {};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LUDecompose0(zeroBased, 2, indx0, &d), NumericalStatus::kSingularMatrix);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Numerical Recipes run-time error...\nSingular matrix in routine ludcmp\n");
}

TEST(SavitzkyGolay, QuadraticFivePointSmoothing) {
  // The array starts at 9 so that the final 0 proves the call also writes the element after the
  // five weights.
  double c[6] = {9, 9, 9, 9, 9, 9};
  EXPECT_EQ(SavitzkyGolayCoefficients(c, 5, 2, 2, 0, 2), NumericalStatus::kOk);
  const double expected[6] = {-3.0 / 35, 12.0 / 35, 17.0 / 35, 12.0 / 35, -3.0 / 35, 0.0};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(c[i], expected[i], 1e-14) << i;
}

TEST(SavitzkyGolay, AsymmetricWindowReproducesACubicAndItsSlope) {
  // Order 3 through offsets -1..3 is exact for a cubic: value and first derivative at 0.
  auto cubic = [](double k) { return 2.0 - k + 0.5 * k * k + 0.25 * k * k * k; };
  double value[6], slope[6];
  ASSERT_EQ(SavitzkyGolayCoefficients(value, 5, 1, 3, 0, 3), NumericalStatus::kOk);
  ASSERT_EQ(SavitzkyGolayCoefficients(slope, 5, 1, 3, 1, 3), NumericalStatus::kOk);
  double smoothed = 0, derivative = 0;
  for (int k = -1; k <= 3; ++k) {
    // Weights are stored by rising offset from -nl, so with one point on the left offset k sits at
    // index 1 + k.
    smoothed += value[1 + k] * cubic(k);
    derivative += slope[1 + k] * cubic(k);
  }
  EXPECT_NEAR(smoothed, 2.0, 1e-12);
  EXPECT_NEAR(derivative, -1.0, 1e-12);
}

TEST(SavitzkyGolay, ImpossibleFiltersLeaveTheArrayAlone) {
  struct Case {
    int np, nl, nr, ld, m;
  };
  // In order: four elements for a window of five, a negative left side, a negative right side, a
  // third derivative of a quadratic, and two points for a quadratic that needs three.
  const Case cases[] = {{4, 2, 2, 0, 2}, {5, -1, 2, 0, 2}, {5, 2, -1, 0, 2}, {5, 2, 2, 3, 2},
                        {5, 1, 0, 0, 2}};
  for (const Case& k : cases) {
    double c[6] = {7, 7, 7, 7, 7, 7};
    EXPECT_EQ(SavitzkyGolayCoefficients(c, k.np, k.nl, k.nr, k.ld, k.m),
              NumericalStatus::kInvalidArguments);
    for (double v : c) EXPECT_EQ(v, 7.0);
  }
}

TEST(IntPower, RepeatedMultiplication) {
  EXPECT_EQ(IntPower(2, 10), 1024.0);
  // A negative exponent gives 0, not the reciprocal, while exponent 0 gives 1 even for base 0.
  EXPECT_EQ(IntPower(3.5, -1), 0.0);
  EXPECT_EQ(IntPower(0, 0), 1.0);
  EXPECT_EQ(IntPowerInt(-3, 3), -27);
  EXPECT_EQ(IntPowerInt(5, -2), 0);
}

TEST(WorkArrays, OneBasedMatrixHoldsIndicesOneToN) {
  double** m = NewMatrix1(1, 3, 1, 3);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) m[i][j] = i * j;
  EXPECT_EQ(m[3][3], 9.0);
  // The bounds passed here must repeat those of the allocation.
  DeleteMatrix1(m, 1, 3, 1, 3);
  double* v = NewVector1(1, 4);
  v[4] = 1.0;
  EXPECT_EQ(v[4], 1.0);
  DeleteVector1(v, 1, 4);
}

}  // namespace
}  // namespace zefa
