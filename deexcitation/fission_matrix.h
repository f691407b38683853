#pragma once
// FissionCSmatrix: a dense single-precision table over the fragments (z, n) of
// one fissile nucleus (Z, N), 2 <= z <= Z - 2 and 2 <= n <= N - 2, row-major by z.
// Cells hold cross sections (mb) or per-fragment averages; -1 is a marker that
// survives Clear. A table has values only for 2 < Z <= 200 and 2 < N <= 500.

#include <vector>

namespace zefa {

class FissionCSmatrix {
 public:
  FissionCSmatrix(int Z, int N) { Resize(Z, N, true); }

  // New dimensions: a zeroed table, true; false (no values) when no table of
  // that size can exist. Same dimensions with values: cleared when clear, false.
  bool Resize(int Z, int N, bool clear);
  // Every cell but the exact -1 markers becomes 0.
  void Clear();
  // (z - 2)(N - 3) + (n - 2); guarded: -1 without values, -2 outside the table.
  int Index(int z, int n, bool guarded) const;
  // Guarded writes take only cells inside the table and values >= 0.
  void Set(int z, int n, float value, bool guarded);
  void Add(int z, int n, float value);
  // Guarded: 0 outside the table. A value that is not positive reads as 0.
  float Get(int z, int n, bool guarded) const;
  void CopyFrom(const FissionCSmatrix& other);

  bool HasValues() const { return !values_.empty(); }
  int NucleusZ() const { return Z_; }
  int NucleusN() const { return N_; }

 private:
  int Z_ = 0;
  int N_ = 0;
  int rows_ = 0;
  int columns_ = 0;
  std::vector<float> values_;
};

}  // namespace zefa
