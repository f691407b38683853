/*
 * Stores one value per fragment (z, n) of a parent nucleus in a flat, row-by-row array. Cells
 * equal to kMarker survive Clear and read as 0.
 */
#include "deexcitation/fission_matrix.h"

#include <algorithm>

namespace zefa {
namespace {

constexpr float kMarker = -1.0f;

bool CanExist(int Z, int N) { return Z > 2 && Z <= 200 && N > 2 && N <= 500; }

}  // namespace

bool FissionCSmatrix::Resize(int Z, int N, bool clear) {
  // A matching size keeps the storage; `clear` then wipes the markers too, unlike Clear().
  if (Z == Z_ && N == N_ && HasValues()) {
    if (clear) std::fill(values_.begin(), values_.end(), 0.0f);
    return false;
  }
  values_.clear();
  if (!CanExist(Z, N)) return false;
  Z_ = Z;
  N_ = N;
  // Rows cover z = 2 to Z - 2 and columns n = 2 to N - 2: Z = 92, N = 146 gives 89 x 143, with
  // (52, 84) at 50 x 143 + 82 = 7232.
  rows_ = Z - 3;
  columns_ = N - 3;
  values_.assign(static_cast<std::size_t>(rows_) * columns_, 0.0f);
  return true;
}

void FissionCSmatrix::Clear() {
  for (float& v : values_)
    if (v != kMarker) v = 0.0f;
}

int FissionCSmatrix::Index(int z, int n, bool guarded) const {
  if (guarded) {
    if (!HasValues()) return -1;
    if (z < 2 || n < 2 || z > Z_ - 2 || n > N_ - 2) return -2;
  }
  // Without the guard, the caller must keep z and n in range.
  return (z - 2) * columns_ + (n - 2);
}

void FissionCSmatrix::Set(int z, int n, float value, bool guarded) {
  const int i = Index(z, n, guarded);
  // The guard also refuses negative values, so a marker can be written only unguarded.
  if (guarded && (i < 0 || value < 0)) return;
  values_[i] = value;
}

void FissionCSmatrix::Add(int z, int n, float value) {
  const int i = Index(z, n, true);
  if (i >= 0 && value >= 0) values_[i] += value;
}

float FissionCSmatrix::Get(int z, int n, bool guarded) const {
  const int i = Index(z, n, guarded);
  if (i < 0) return 0.0f;
  return std::max(values_[i], 0.0f);
}

void FissionCSmatrix::CopyFrom(const FissionCSmatrix& other) {
  Resize(other.Z_, other.N_, false);
  if (HasValues() && other.values_.size() == values_.size()) values_ = other.values_;
}

}  // namespace zefa
