#pragma once
// D2matrix: a square table of cell weights over two axes (for fragments made in
// a matter block: position against energy), and D2matrix_MC, the sampler that
// draws one event from it: a cell (both axis values smeared within the cell),
// the two angles and the position along the other transverse axis.

#include <array>
#include <memory>
#include <vector>

#include "numerics/random_sampler.h"

namespace zefa {

class distribution;
class Trans2block;

class D2matrix {
 public:
  // N intervals per axis (1 when N < 2) on [a1, b1] and [a2, b2]; (N+1)^2 cells, all 0.
  D2matrix(int N, double a1, double b1, double a2, double b2);
  ~D2matrix();
  D2matrix(const D2matrix&) = delete;
  D2matrix& operator=(const D2matrix&) = delete;

  int CellIndex(int i, int j) const { return i + j * (N_ + 1); }
  double GetCell(int k) const { return cells_[k]; }
  void SetCell(int k, double weight) { cells_[k] = weight; }
  // Scales the cells to sum to total when total and the sum are positive.
  void Normalize(double total);

  int GetN() const { return N_; }
  int GetCount() const { return count_; }
  const distribution& Axis1() const { return *axis1_; }
  const distribution& Axis2() const { return *axis2_; }

 private:
  int N_;
  int count_;
  std::vector<double> cells_;
  std::unique_ptr<distribution> axis1_;
  std::unique_ptr<distribution> axis2_;
};

class D2matrix_MC {
 public:
  // Builds the samplers of the matrix's cells and of the record's angle slots
  // and phase-space intensity against X and against Y (the record must carry
  // its phase-space set; it is left keyed on Y). No matrix: an empty sampler.
  D2matrix_MC(const D2matrix* matrix, Trans2block& record, double widthX, double widthY);
  ~D2matrix_MC();
  D2matrix_MC(const D2matrix_MC&) = delete;
  D2matrix_MC& operator=(const D2matrix_MC&) = delete;

  // One event: angles A, B (mrad), positions X, Y and the second-axis value E.
  // Returns 1.
  int Sample(double& A, double& B, double& X, double& Y, double& E);

  int GetCount() const { return count_; }
  int GetN() const { return N_; }
  double Smear1() const { return smear1_; }
  double Smear2() const { return smear2_; }
  // 0: the first axis gives X and Y is drawn; otherwise the first axis gives Y.
  void SetSwap(int swap) { swap_ = swap; }

 private:
  // The cell the uniform number r falls in.
  int SampleCell();
  // A draw of conditional c; 0 when it is absent.
  double SampleConditional(int c);

  std::unique_ptr<distribution> axis1_;
  std::unique_ptr<distribution> axis2_;
  std::unique_ptr<distribution2P> cellSampler_;
  std::array<std::unique_ptr<distribution2P>, 4> conditional_;
  int count_ = 0;
  int N_ = 0;
  int swap_ = 0;
  double widthX_ = 0;
  double widthY_ = 0;
  double smear2_ = 0;
  double smear1_ = 0;
};

}  // namespace zefa
