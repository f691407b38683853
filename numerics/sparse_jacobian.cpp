/*
 * Solves (diagonal I + jacobianFactor J) x = b for a constant sparse J by using which variable
 * feeds which. The constructor packs the entries by row and fixes the block order once, as the
 * pattern stays the same. Factor prepares each diagonal block, and Solve sweeps the blocks in
 * order, moving the known couplings to the right-hand side. Factor has to run before Solve, and
 * again whenever one of its arguments changes, because Solve reuses both the stored blocks and the
 * stored jacobianFactor.
 */
#include "numerics/sparse_jacobian.h"

#include <algorithm>
#include <utility>

#include "numerics/lu_decomposition.h"

namespace zefa {
namespace {

// Row pointers of a row-major square block.
std::vector<double*> RowsOf(std::vector<double>& block, int size) {
  std::vector<double*> rows(size);
  for (int r = 0; r < size; ++r) rows[r] = block.data() + static_cast<std::size_t>(r) * size;
  return rows;
}

}  // namespace

SparseJacobian::SparseJacobian(int n, const std::vector<SparseEntry>& entries)
    : n_(n), diagonal_(n, 0.0), rowStart_(n + 1, 0) {
  std::vector<SparseEntry> sorted;
  for (const SparseEntry& e : entries) {
    if (e.row == e.column) diagonal_[e.row] += e.value;
    else sorted.push_back(e);
  }
  std::sort(sorted.begin(), sorted.end(), [](const SparseEntry& a, const SparseEntry& b) {
    return a.row != b.row ? a.row < b.row : a.column < b.column;
  });
  int lastRow = -1;
  for (const SparseEntry& e : sorted) {
    // Sorting put repeated positions side by side, so comparing with the last stored entry is
    // enough to merge them. lastRow rules out an equal column of an earlier row and, at -1, a call
    // of back() on an empty vector.
    if (e.row == lastRow && columns_.back() == e.column) {
      values_.back() += e.value;
      continue;
    }
    columns_.push_back(e.column);
    values_.push_back(e.value);
    ++rowStart_[e.row + 1];
    lastRow = e.row;
  }
  // The counts were stored one place to the right, so the running sum turns them into start
  // offsets: row counts 2, 0, 1 give 0, 2, 2, 3.
  for (int i = 0; i < n; ++i) rowStart_[i + 1] += rowStart_[i];
  OrderBlocks();
}

// Tarjan's strongly connected components on the couplings column -> row,
// without recursion. Tarjan emits a block after every block it leads to, so
// the emitted order is reversed.
void SparseJacobian::OrderBlocks() {
  // The entries are stored by row, but the search goes from a column to the rows it feeds, so the
  // pattern is regrouped by column first.
  std::vector<int> feedStart(n_ + 1, 0), feeds(columns_.size());
  for (const int column : columns_) ++feedStart[column + 1];
  for (int j = 0; j < n_; ++j) feedStart[j + 1] += feedStart[j];
  std::vector<int> fill(feedStart.begin(), feedStart.end() - 1);
  for (int i = 0; i < n_; ++i)
    for (int k = rowStart_[i]; k < rowStart_[i + 1]; ++k) feeds[fill[columns_[k]]++] = i;

  std::vector<int> index(n_, -1), low(n_, 0), stack;
  std::vector<char> onStack(n_, 0);
  std::vector<std::pair<int, int>> calls;  // variable, next coupling to follow
  std::vector<std::vector<int>> blocks;
  int counter = 0;
  for (int start = 0; start < n_; ++start) {
    if (index[start] >= 0) continue;
    calls.push_back({start, feedStart[start]});
    index[start] = low[start] = counter++;
    stack.push_back(start);
    onStack[start] = 1;
    while (!calls.empty()) {
      auto& [v, next] = calls.back();
      if (next < feedStart[v + 1]) {
        // next refers into calls and is advanced before the push_back below, which may reallocate
        // and leave v and next dangling; the iteration ends without using them again.
        const int w = feeds[next++];
        if (index[w] < 0) {
          index[w] = low[w] = counter++;
          stack.push_back(w);
          onStack[w] = 1;
          calls.push_back({w, feedStart[w]});
        } else if (onStack[w]) {
          low[v] = std::min(low[v], index[w]);
        }
        continue;
      }
      const int finished = v;
      calls.pop_back();
      if (!calls.empty()) low[calls.back().first] = std::min(low[calls.back().first], low[finished]);
      // Only the first visited member of a ring ends with low equal to index; it and everything
      // above it on the stack form one block.
      if (low[finished] != index[finished]) continue;
      std::vector<int> block;
      int w = -1;
      do {
        w = stack.back();
        stack.pop_back();
        onStack[w] = 0;
        block.push_back(w);
      } while (w != finished);
      blocks.push_back(std::move(block));
    }
  }
  std::reverse(blocks.begin(), blocks.end());
  blockOf_.assign(n_, 0);
  blockStart_.assign(1, 0);
  for (std::size_t k = 0; k < blocks.size(); ++k) {
    for (const int v : blocks[k]) {
      blockOf_[v] = static_cast<int>(k);
      order_.push_back(v);
    }
    blockStart_.push_back(static_cast<int>(order_.size()));
  }
  blockLU_.resize(blocks.size());
  blockExchanges_.resize(blocks.size());
}

void SparseJacobian::Evaluate(double, double*, const double*, double* dfdx) { std::fill(dfdx, dfdx + n_, 0.0); }

void SparseJacobian::Factor(double diagonal, double jacobianFactor) {
  jacobianFactor_ = jacobianFactor;
  inversePivot_.assign(n_, 0.0);
  for (std::size_t k = 0; k + 1 < blockStart_.size(); ++k) {
    const int first = blockStart_[k], size = blockStart_[k + 1] - first;
    if (size == 1) {
      const int i = order_[first];
      // With diagonal = 20, jacobianFactor = -1 and a J entry of -5 the pivot is 25 and 0.04 is
      // stored; an exact 0 is replaced by kPivotFloor before the division.
      const double pivot = diagonal + jacobianFactor * diagonal_[i];
      inversePivot_[i] = 1.0 / (pivot != 0.0 ? pivot : kPivotFloor);
      continue;
    }
    std::vector<double>& lu = blockLU_[k];
    lu.assign(static_cast<std::size_t>(size) * size, 0.0);
    std::vector<int> position(size);
    for (int a = 0; a < size; ++a) {
      const int i = order_[first + a];
      lu[static_cast<std::size_t>(a) * size + a] = diagonal + jacobianFactor * diagonal_[i];
      for (int e = rowStart_[i]; e < rowStart_[i + 1]; ++e) {
        // Couplings from other blocks stay out of the LU; Solve subtracts them instead.
        if (blockOf_[columns_[e]] != static_cast<int>(k)) continue;
        const int b = static_cast<int>(std::find(order_.begin() + first, order_.begin() + first + size, columns_[e]) -
                                       (order_.begin() + first));
        lu[static_cast<std::size_t>(a) * size + b] += jacobianFactor * values_[e];
      }
    }
    std::vector<double*> rows = RowsOf(lu, size);
    blockExchanges_[k].assign(size, 0);
    double parity = 0;
    LUDecompose0(rows.data(), size, blockExchanges_[k].data(), &parity);
  }
}

void SparseJacobian::Solve(double* b) {
  std::vector<double> block;
  for (std::size_t k = 0; k + 1 < blockStart_.size(); ++k) {
    const int first = blockStart_[k], size = blockStart_[k + 1] - first;
    // Every coupling from outside the block comes from a block already solved.
    const auto fed = [&](int i) {
      double sum = b[i];
      for (int e = rowStart_[i]; e < rowStart_[i + 1]; ++e)
        if (blockOf_[columns_[e]] != static_cast<int>(k)) sum -= jacobianFactor_ * values_[e] * b[columns_[e]];
      return sum;
    };
    if (size == 1) {
      const int i = order_[first];
      b[i] = fed(i) * inversePivot_[i];
      continue;
    }
    block.resize(size);
    // The members of a block lie scattered in b, so they are gathered in the row order Factor used
    // and written back afterwards.
    for (int a = 0; a < size; ++a) block[a] = fed(order_[first + a]);
    std::vector<double*> rows = RowsOf(blockLU_[k], size);
    LUBackSubstitute0(rows.data(), size, blockExchanges_[k].data(), block.data());
    for (int a = 0; a < size; ++a) b[order_[first + a]] = block[a];
  }
}

}  // namespace zefa
