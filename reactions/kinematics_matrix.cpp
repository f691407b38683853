#include "reactions/kinematics_matrix.h"

#include "numerics/distribution.h"

namespace zefa {

MatrixKinem::MatrixKinem() = default;

MatrixKinem::~MatrixKinem() = default;

void MatrixKinem::Allocate(int n) {
  if (n == n_) return;
  Free();
  if (n <= 0) return;
  n_ = n;
  const auto cells = static_cast<size_t>(n + 1) * static_cast<size_t>(n + 1);
  for (auto& m : matrices_) m.assign(cells, 0.0);
  for (auto& d : distributions_) d = std::make_unique<distribution>(0.0, 1.0, n);
}

void MatrixKinem::Free() {
  n_ = 0;
  for (auto& m : matrices_) m.clear();
  for (auto& d : distributions_) d.reset();
}

void MatrixKinem::ShiftProjection(int plane, double offset) {
  if (plane != 0 && plane != 1) return;
  distribution* projection = distributions_[kHorizontalProjection + plane].get();
  if (projection) projection->ShiftX(offset);
}

}  // namespace zefa
