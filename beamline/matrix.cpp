/*
 * Dense row-major matrix arithmetic for ion optics, from element-wise sums to elimination,
 * inversion, unit conversion and the composition of second-order maps. Functions that return a new
 * matrix build it in a local, several of them by calling their in-place variant. Assignment goes
 * through CopyFrom and the virtual Allocate, so the derived class decides the size it gets when
 * sizes differ. Element access has no bounds check, so the caller answers for operand sizes
 * wherever a method does not clip them.
 */
#include "beamline/matrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "numerics/lu_decomposition.h"

namespace zefa {

MATRIX::MATRIX(int rows, int cols) { Resize(rows, cols, kUnitMm); }

void MATRIX::Resize(int rows, int cols, int unit) {
  rows_ = std::max(1, rows);
  cols_ = std::max(1, cols);
  unit_ = unit;
  values_.assign(static_cast<size_t>(rows_) * cols_, 0.0);
}

void MATRIX::Allocate(int rows, int cols, int unit) { Resize(rows, cols, unit); }

void VECTOR::Allocate(int rows, int, int) { Resize(rows, 1, kUnitMm); }

OPTICAL_MATRIX::OPTICAL_MATRIX() : MATRIX(kPhaseSpaceSize, kPhaseSpaceSize) { SetIdentity(); }

void OPTICAL_MATRIX::Allocate(int, int, int unit) {
  Resize(kPhaseSpaceSize, kPhaseSpaceSize, unit);
  SetIdentity();
}

void MATRIX::CopyFrom(const MATRIX& source) {
  if (&source == this) return;
  // Allocate may settle on a size other than the source's: a 2 x 2 source assigned to an
  // OPTICAL_MATRIX resets it to the 6 x 6 unit matrix and then fills only the top left corner.
  if (rows_ != source.rows_ || cols_ != source.cols_)
    Allocate(source.rows_, source.cols_, source.unit_);
  const int rows = std::min(rows_, source.rows_);
  const int cols = std::min(cols_, source.cols_);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) (*this)(i, j) = source(i, j);
  // Set after the allocation because VECTOR::Allocate drops the unit it is given.
  unit_ = source.unit_;
}

void MATRIX::SetIdentity() {
  if (rows_ != cols_) return;
  Zero();
  for (int i = 0; i < rows_; ++i) (*this)(i, i) = 1.0;
}

void MATRIX::Zero() { std::fill(values_.begin(), values_.end(), 0.0); }

MATRIX MATRIX::Add(const MATRIX& a, const MATRIX& b) {
  MATRIX result(a);
  AddInPlace(result, b);
  return result;
}

MATRIX MATRIX::Subtract(const MATRIX& a, const MATRIX& b) {
  MATRIX result(a);
  SubtractInPlace(result, b);
  return result;
}

void MATRIX::AddInPlace(MATRIX& a, const MATRIX& b) {
  // b needs at least a's rows and columns, since its elements are read unchecked.
  for (int i = 0; i < a.rows_; ++i)
    for (int j = 0; j < a.cols_; ++j) a(i, j) += b(i, j);
}

void MATRIX::SubtractInPlace(MATRIX& a, const MATRIX& b) {
  for (int i = 0; i < a.rows_; ++i)
    for (int j = 0; j < a.cols_; ++j) a(i, j) -= b(i, j);
}

MATRIX MATRIX::Scaled(const MATRIX& a, double x) {
  MATRIX result(a);
  ScaleInPlace(result, x);
  return result;
}

void MATRIX::ScaleInPlace(MATRIX& a, double x) {
  for (double& v : a.values_) v *= x;
}

MATRIX MATRIX::Divided(const MATRIX& a, double x) {
  MATRIX result(a);
  DivideInPlace(result, x);
  return result;
}

void MATRIX::DivideInPlace(MATRIX& a, double x) {
  // Dividing 2 by 0 therefore gives 20 rather than infinity.
  if (x == 0) x = 0.1;
  for (double& v : a.values_) v /= x;
}

void MATRIX::ScaleRow(MATRIX& a, int i, double x) {
  // SetLengthUnit relies on this check: it passes kL = 4 even when the matrix is 2 x 2.
  if (i < 0 || i >= a.rows_) return;
  for (int j = 0; j < a.cols_; ++j) a(i, j) *= x;
}

void MATRIX::ScaleColumn(MATRIX& a, int j, double x) {
  if (j < 0 || j >= a.cols_) return;
  for (int i = 0; i < a.rows_; ++i) a(i, j) *= x;
}

double MATRIX::Sum(const MATRIX& a) {
  double sum = 0;
  for (double v : a.values_) sum += v;
  return sum;
}

MATRIX MATRIX::Multiply(const MATRIX& a, const MATRIX& b) {
  MATRIX result(a.rows_, b.cols_);
  result.unit_ = a.unit_;
  const int inner = std::min(a.cols_, b.rows_);
  for (int i = 0; i < a.rows_; ++i)
    for (int j = 0; j < b.cols_; ++j) {
      double sum = 0;
      for (int k = 0; k < inner; ++k) sum += a(i, k) * b(k, j);
      result(i, j) = sum;
    }
  return result;
}

// target must not be m or b, because its elements are written while theirs are still being read.
// Contributions 3 and 4 give sqrt(9 + 16) = 5.
void MATRIX::PropagateSigma(MATRIX& target, const MATRIX& m, const MATRIX& b) {
  if (target.rows_ != m.rows_ || target.cols_ != b.cols_) target.Allocate(m.rows_, b.cols_, target.unit_);
  const int rows = std::min(target.rows_, m.rows_);
  const int cols = std::min(target.cols_, b.cols_);
  const int inner = std::min(m.cols_, b.rows_);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < cols; ++j) {
      double sum = 0;
      for (int k = 0; k < inner; ++k) {
        const double term = m(i, k) * b(k, j);
        sum += term * term;
      }
      target(i, j) = std::sqrt(sum);
    }
}

MATRIX MATRIX::Transpose(const MATRIX& a) {
  MATRIX result(a.cols_, a.rows_);
  result.unit_ = a.unit_;
  for (int i = 0; i < a.rows_; ++i)
    for (int j = 0; j < a.cols_; ++j) result(j, i) = a(i, j);
  return result;
}

namespace {

void SwapRowTails(MATRIX& a, int r1, int r2, int from) {
  for (int j = from; j < a.Cols(); ++j) std::swap(a(r1, j), a(r2, j));
}

}  // namespace

int MATRIX::EliminateForward(MATRIX& a) {
  int sign = 1;
  for (int i = 0; i + 1 < a.cols_ && i < a.rows_; ++i) {
    if (a(i, i) == 0) {
      // Rows are exchanged only for a pivot of exactly zero. When the column below holds nothing
      // else either, the zero stays on the diagonal and makes Determinant 0.
      int r = i + 1;
      while (r < a.rows_ && a(r, i) == 0) ++r;
      if (r >= a.rows_) continue;
      // Columns left of i are already eliminated in both rows, so only the tails are swapped.
      SwapRowTails(a, i, r, i);
      sign = -sign;
    }
    for (int r = i + 1; r < a.rows_; ++r) {
      const double f = a(r, i) / a(i, i);
      if (f == 0) continue;
      for (int j = i; j < a.cols_; ++j) a(r, j) -= a(i, j) * f;
    }
  }
  return sign;
}

int MATRIX::EliminateBackward(MATRIX& a) {
  int sign = 1;
  for (int i = std::min(a.cols_, a.rows_) - 1; i >= 1; --i) {
    if (a(i, i) == 0) {
      int r = i - 1;
      while (r >= 0 && a(r, i) == 0) --r;
      if (r < 0) continue;
      // Mirror image of the forward pass: here the columns right of i are already eliminated.
      for (int j = 0; j <= i; ++j) std::swap(a(i, j), a(r, j));
      sign = -sign;
    }
    for (int r = i - 1; r >= 0; --r) {
      const double f = a(r, i) / a(i, i);
      if (f == 0) continue;
      for (int j = 0; j <= i; ++j) a(r, j) -= a(i, j) * f;
    }
  }
  return sign;
}

double MATRIX::Determinant(const MATRIX& a) {
  MATRIX work(a);
  // The sign of the row exchanges starts the product. For rows (2, 1) and (4, 5), f = 2 leaves 3
  // on the second diagonal element, so the result is 2 * 3 = 6.
  double det = EliminateForward(work);
  for (int i = 0; i < std::min(work.rows_, work.cols_); ++i) det *= work(i, i);
  return det;
}

MATRIX MATRIX::Invert(const MATRIX& a, bool* invertible) {
  MATRIX result(a.rows_, a.cols_);
  result.unit_ = a.unit_;
  const bool ok = a.rows_ == a.cols_ && Determinant(a) != 0;
  if (invertible) *invertible = ok;
  if (!ok) return result;
  const int n = a.rows_;
  MATRIX lu(a);
  std::vector<double*> rows(n);
  // The row pointers point into lu, so lu must stay alive and keep its size until the last
  // substitution.
  for (int i = 0; i < n; ++i) rows[i] = &lu(i, 0);
  std::vector<int> index(n);
  double parity = 1;
  LUDecompose0(rows.data(), n, index.data(), &parity);
  std::vector<double> column(n);
  for (int j = 0; j < n; ++j) {
    std::fill(column.begin(), column.end(), 0.0);
    // Solving for unit vector j gives column j of the inverse.
    column[j] = 1.0;
    LUBackSubstitute0(rows.data(), n, index.data(), column.data());
    for (int i = 0; i < n; ++i) result(i, j) = column[i];
  }
  return result;
}

void MATRIX::AddVector(MATRIX& v, const MATRIX& w) {
  for (int i = 0; i < std::min(v.rows_, w.rows_); ++i) v(i, 0) += w(i, 0);
}

void MATRIX::SetLengthUnit(MATRIX& m, int unit, int kind, int index) {
  if (m.unit_ == unit) return;
  m.unit_ = unit;
  // From cm to mm d is 10: x per a of 0.1 cm/mrad becomes 1 mm/mrad, a per x is divided by 10, and
  // x per x is both multiplied and divided, so it stays.
  const double d = unit == kUnitMm ? 10.0 : 0.1;
  if (kind == kFirstOrderMatrix) {
    for (int i : {kX, kY, kL}) ScaleRow(m, i, d);
    if (m.cols_ >= 2)
      for (int j : {kX, kY, kL}) ScaleColumn(m, j, 1.0 / d);
  } else if (kind == kSecondOrderMatrix) {
    // The even outputs x, y and l are lengths and take d, while each length input takes 1/d: T_xxx
    // of 1 per cm becomes 0.1 per mm.
    if (index % 2 == 0) ScaleInPlace(m, d);
    for (int i : {kX, kY, kL}) {
      ScaleRow(m, i, 1.0 / d);
      ScaleColumn(m, i, 1.0 / d);
    }
  }
}

namespace {

void ZeroTinyElements(MATRIX& m) {
  for (int i = 0; i < m.Rows(); ++i)
    for (int j = 0; j < m.Cols(); ++j)
      if (std::fabs(m(i, j)) < 1e-10) m(i, j) = 0;
}

}  // namespace

void MATRIX::ConvertFromSI(MATRIX& m, SecondOrderMap& t) {
  // One metre per radian is 100 cm per 1000 mrad, hence 0.1; the inverse ratio gives 10.
  m(kX, kA) *= 0.1;
  m(kY, kB) *= 0.1;
  m(kL, kA) *= 0.1;
  m(kA, kX) *= 10;
  m(kA, kDelta) *= 10;
  m(kB, kY) *= 10;
  m.unit_ = kUnitCm;
  ZeroTinyElements(m);
  for (int i = 0; i < kPhaseSpaceSize; ++i) {
    // c converts the output and the two other factors convert the inputs: T_xaa is scaled by 100 *
    // 0.001 * 0.001 = 1e-4.
    const double c = IsAngleCoordinate(i) ? 1000.0 : 100.0;
    for (int j = 0; j < kPhaseSpaceSize; ++j)
      for (int k = 0; k < kPhaseSpaceSize; ++k)
        t[i](j, k) *= c * (IsAngleCoordinate(j) ? 0.001 : 0.01) * (IsAngleCoordinate(k) ? 0.001 : 0.01);
    t[i].unit_ = kUnitCm;
    ZeroTinyElements(t[i]);
  }
}

void MATRIX::ComposeSecondOrder(const MATRIX& a, const SecondOrderMap& ta, MATRIX& out,
                                SecondOrderMap& outT, const MATRIX& c, const MATRIX& b,
                                const SecondOrderMap& tb, bool withSecondOrder) {
  // Held in a local and copied out last, so out may be the same matrix as a, b or c.
  const MATRIX product = Multiply(a, b);
  if (withSecondOrder) {
    SecondOrderMap result;
    for (int i = 0; i < kPhaseSpaceSize; ++i) {
      MATRIX& t = result[i];
      t.unit_ = ta[i].unit_;
      for (int j = 0; j < kPhaseSpaceSize; ++j)
        for (int k = 0; k < kPhaseSpaceSize; ++k) {
          double sum = 0;
          for (int m = 0; m < kPhaseSpaceSize; ++m) sum += a(i, m) * tb[m](j, k);
          // ta keeps each coefficient once, at p >= q, so the sum runs over the lower triangle
          // only.
          for (int p = 0; p < kPhaseSpaceSize; ++p)
            for (int q = 0; q <= p; ++q) sum += ta[i](p, q) * c(p, j) * c(q, k);
          t(j, k) = sum;
        }
      // The quadratic form is symmetric in j and k: fold it onto the lower triangle.
      for (int j = 0; j < kPhaseSpaceSize; ++j)
        for (int k = j + 1; k < kPhaseSpaceSize; ++k) {
          // Both elements multiply the same pair of coordinates: 2 at (x, a) and 3 at (a, x)
          // become 5 at (a, x).
          t(k, j) += t(j, k);
          t(j, k) = 0;
        }
    }
    outT = result;
  }
  out.CopyFrom(product);
}

void ZeroSecondOrder(SecondOrderMap& map) {
  for (auto& t : map) t.Zero();
}

void SetSecondOrderUnit(SecondOrderMap& map, int unit) {
  for (int i = 0; i < kPhaseSpaceSize; ++i)
    MATRIX::SetLengthUnit(map[i], unit, kSecondOrderMatrix, i);
}

}  // namespace zefa
