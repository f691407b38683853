#include "numerics/sparse_jacobian.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "numerics/lu_decomposition.h"
#include "numerics/stiff_steps.h"

namespace zefa {
namespace {

// A chain 0 -> 3 -> 1 -> 4 listed out of order, a ring 2 <-> 5 fed by 4,
// and a repeated entry: J = -diag(lambda) + couplings.
const std::vector<SparseEntry> kEntries = {
    {4, 1, 0.7}, {1, 3, 2.0}, {3, 0, 0.5}, {0, 0, -0.5}, {3, 3, -2.0}, {1, 1, -0.7}, {4, 4, -1.5},
    {2, 4, 1.0}, {2, 4, 0.5}, {2, 2, -3.0}, {5, 2, 3.0}, {5, 5, -4.0}, {2, 5, 1.0}};
constexpr int kSize = 6;

std::vector<std::vector<double>> DenseOf(const std::vector<SparseEntry>& entries) {
  std::vector<std::vector<double>> j(kSize, std::vector<double>(kSize, 0.0));
  for (const SparseEntry& e : entries) j[e.row][e.column] += e.value;
  return j;
}

void Linear(double, const double* y, double* dydx) {
  const auto j = DenseOf(kEntries);
  for (int i = 0; i < kSize; ++i) {
    dydx[i] = 0;
    for (int k = 0; k < kSize; ++k) dydx[i] += j[i][k] * y[k];
  }
}

// (d I + c J) z = b against a dense LU of the same matrix, for the factors
// of a Rosenbrock step and of a semi-implicit midpoint step.
TEST(SparseJacobian, SolvesLikeADenseLUAlsoThroughARing) {
  SparseJacobian sparse(kSize, kEntries);
  const auto j = DenseOf(kEntries);
  for (const auto& [diagonal, factor] : {std::pair{4.0, -1.0}, std::pair{1.0, -0.25}}) {
    std::vector<std::vector<double>> a(kSize, std::vector<double>(kSize, 0.0));
    std::vector<double*> rows(kSize);
    for (int r = 0; r < kSize; ++r) {
      for (int c = 0; c < kSize; ++c) a[r][c] = factor * j[r][c] + (r == c ? diagonal : 0.0);
      rows[r] = a[r].data();
    }
    std::vector<int> exchanges(kSize);
    double parity = 0;
    LUDecompose0(rows.data(), kSize, exchanges.data(), &parity);
    std::vector<double> dense = {1.0, -2.0, 0.5, 3.0, 0.0, 7.0}, structured = dense;
    LUBackSubstitute0(rows.data(), kSize, exchanges.data(), dense.data());
    sparse.Factor(diagonal, factor);
    sparse.Solve(structured.data());
    for (int i = 0; i < kSize; ++i) EXPECT_NEAR(structured[i], dense[i], 1e-14 * std::abs(dense[i]) + 1e-15) << i;
  }
}

// A Rosenbrock step and an extrapolation step on the structured Jacobian
// take the steps the dense forms take on forward differences of the same
// linear system.
TEST(SparseJacobian, StiffStepsMatchTheDenseForms) {
  for (const bool rosenbrock : {true, false}) {
    SCOPED_TRACE(rosenbrock ? "Rosenbrock" : "extrapolation");
    std::vector<double> yDense = {1.0, 0.0, 0.2, 0.0, 0.0, 0.1}, yScal(kSize, 1.0);
    std::vector<double> ySparse = yDense, dDense(kSize), dSparse(kSize);
    double xDense = 0, xSparse = 0, hdid = 0, hnextDense = 0.1, hnextSparse = 0.1;
    SparseJacobian jacobian(kSize, kEntries);
    for (int step = 0; step < 5; ++step) {
      Linear(xDense, yDense.data(), dDense.data());
      Linear(xSparse, ySparse.data(), dSparse.data());
      if (rosenbrock) {
        ASSERT_EQ(StiffIntegrate0(yDense.data(), dDense.data(), kSize, &xDense, hnextDense, 1e-6, yScal.data(),
                                  &hdid, &hnextDense, Linear),
                  StiffStepStatus::kOk);
        ASSERT_EQ(StiffIntegrateStructured0(ySparse.data(), dSparse.data(), kSize, &xSparse, hnextSparse, 1e-6,
                                            yScal.data(), &hdid, &hnextSparse, Linear, jacobian),
                  StiffStepStatus::kOk);
      } else {
        StiffBSIntegrate0(yDense.data(), dDense.data(), kSize, &xDense, hnextDense, 1e-6, yScal.data(), &hdid,
                          &hnextDense, Linear);
        StiffBSIntegrateStructured0(ySparse.data(), dSparse.data(), kSize, &xSparse, hnextSparse, 1e-6,
                                    yScal.data(), &hdid, &hnextSparse, Linear, jacobian);
      }
      EXPECT_NEAR(xSparse / xDense, 1, 1e-9);
      EXPECT_NEAR(hnextSparse / hnextDense, 1, 1e-6);
      for (int i = 0; i < kSize; ++i) EXPECT_NEAR(ySparse[i], yDense[i], 1e-9) << i;
    }
  }
}

}  // namespace
}  // namespace zefa
