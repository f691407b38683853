#pragma once
// A constant sparse Jacobian for the stiff steps (df/dx = 0), such as that of
// a linear system whose couplings mostly lead one way (decay chains: a
// nuclide feeds its daughters). The variables are ordered so that every
// coupling leads forward, blocks of variables that feed each other in a ring
// kept together (strongly connected components); diagonal I + c J is then
// block lower triangular and is solved by forward substitution, each block
// of more than one variable by a dense LU. Factor and Solve cost about the
// number of entries when the rings are small.

#include <vector>

#include "numerics/stiff_steps.h"

namespace zefa {

struct SparseEntry {
  int row;
  int column;
  double value;
};

class SparseJacobian final : public StiffJacobian {
 public:
  // J of n variables from its nonzero entries (zero-based; repeated entries add up).
  SparseJacobian(int n, const std::vector<SparseEntry>& entries);

  void Evaluate(double x, double* y, const double* dydx, double* dfdx) override;
  void Factor(double diagonal, double jacobianFactor) override;
  void Solve(double* b) override;

 private:
  void OrderBlocks();

  int n_;
  // Row i: diagonal_[i], and the other entries at rowStart_[i] .. rowStart_[i + 1] - 1.
  std::vector<double> diagonal_;
  std::vector<int> rowStart_;
  std::vector<int> columns_;
  std::vector<double> values_;
  // The blocks in solving order: block k holds the variables order_[blockStart_[k]] ..
  // order_[blockStart_[k + 1] - 1]; blockOf_ gives the block of each variable.
  std::vector<int> order_;
  std::vector<int> blockStart_;
  std::vector<int> blockOf_;
  // The factorisation: 1 / pivot of each single variable; the LU and row
  // exchanges of each larger block (indexed by block).
  double jacobianFactor_ = 0;
  std::vector<double> inversePivot_;
  std::vector<std::vector<double>> blockLU_;  // row-major, block size squared
  std::vector<std::vector<int>> blockExchanges_;
};

}  // namespace zefa
