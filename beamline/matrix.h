#pragma once
// MATRIX: the dense matrix of doubles of every ion-optical calculation; VECTOR,
// a one-column matrix; OPTICAL_MATRIX, the 6 x 6 transfer matrix that starts as
// the unit matrix.
//
// Phase-space coordinates, index 0..5: x, a, y, b, l, delta. Positions and l are
// in mm (unit flag 0) or cm (unit flag 1), angles in mrad, delta in percent.
// Element (i, j) is output i per input j. A second-order map is six matrices
// T_i, one per output i; a coefficient T_ijk with j != k is kept once, at row
// max(j, k), column min(j, k).
//
// The operations that make a new matrix return it by value, so that chained
// calls cannot overwrite each other's results.

#include <array>
#include <vector>

namespace zefa {

inline constexpr int kPhaseSpaceSize = 6;
enum Coordinate : int { kX = 0, kA = 1, kY = 2, kB = 3, kL = 4, kDelta = 5 };
// Angles are in mrad, the other coordinates in cm or percent.
inline constexpr bool IsAngleCoordinate(int c) { return c == kA || c == kB; }
enum LengthUnit : int { kUnitMm = 0, kUnitCm = 1 };
// Kinds of SetLengthUnit.
enum MatrixKind : int { kFirstOrderMatrix = 1, kSecondOrderMatrix = 2 };

class OPTICAL_MATRIX;
// The second-order map of a transfer: T_i for outputs x, a, y, b, l, delta.
using SecondOrderMap = std::array<OPTICAL_MATRIX, kPhaseSpaceSize>;

class MATRIX {
 public:
  // rows x cols zero matrix (each at least 1), unit flag 0.
  explicit MATRIX(int rows = 1, int cols = 1);
  MATRIX(const MATRIX& other) = default;
  MATRIX& operator=(const MATRIX& other) {
    CopyFrom(other);
    return *this;
  }
  virtual ~MATRIX() = default;

  // Sizes the storage (each dimension at least 1) and sets the unit flag; the
  // elements are zero.
  virtual void Allocate(int rows, int cols, int unit);
  // Re-allocates through Allocate when the size differs, then copies the elements
  // that fit and the unit flag.
  void CopyFrom(const MATRIX& source);

  int Rows() const { return rows_; }
  int Cols() const { return cols_; }
  int UnitFlag() const { return unit_; }
  // Stores the flag without converting any element.
  void SetUnitFlag(int flag) { unit_ = flag; }

  double& operator()(int i, int j) { return values_[i * cols_ + j]; }
  double operator()(int i, int j) const { return values_[i * cols_ + j]; }

  // Unit matrix; a non-square matrix is left unchanged.
  void SetIdentity();
  void Zero();

  // Element-wise operations run over the first operand's size.
  static MATRIX Add(const MATRIX& a, const MATRIX& b);
  static MATRIX Subtract(const MATRIX& a, const MATRIX& b);
  static void AddInPlace(MATRIX& a, const MATRIX& b);
  static void SubtractInPlace(MATRIX& a, const MATRIX& b);
  static MATRIX Scaled(const MATRIX& a, double x);
  static void ScaleInPlace(MATRIX& a, double x);
  // x = 0 is replaced by 0.1.
  static MATRIX Divided(const MATRIX& a, double x);
  static void DivideInPlace(MATRIX& a, double x);
  // An index outside the matrix changes nothing.
  static void ScaleRow(MATRIX& a, int i, double x);
  static void ScaleColumn(MATRIX& a, int j, double x);
  static double Sum(const MATRIX& a);
  // a . b over the inner length cols(a); the product has a's unit flag.
  static MATRIX Multiply(const MATRIX& a, const MATRIX& b);
  // target(i, j) = sqrt(sum_k (m(i, k) b(k, j))^2): half-widths through a
  // transfer matrix, each contribution added in quadrature.
  static void PropagateSigma(MATRIX& target, const MATRIX& m, const MATRIX& b);
  static MATRIX Transpose(const MATRIX& a);
  static double Determinant(const MATRIX& a);
  // Gaussian elimination in place below / above the diagonal; returns the sign
  // of the row exchanges made (-1 per exchange).
  static int EliminateForward(MATRIX& a);
  static int EliminateBackward(MATRIX& a);
  // Inverse of a square matrix with a's unit flag. A singular matrix gives the
  // zero matrix and *invertible = false.
  static MATRIX Invert(const MATRIX& a, bool* invertible = nullptr);
  // Adds the first column of w to the first column of v.
  static void AddVector(MATRIX& v, const MATRIX& w);
  // Converts between mm (unit 0) and cm (unit 1): kind 1 a first-order matrix,
  // kind 2 the second-order matrix of output `index`; other kinds only set the flag.
  static void SetLengthUnit(MATRIX& m, int unit, int kind, int index = 0);
  // Converts a first-order matrix and its second-order map from metres, radians
  // and unit momentum deviation to cm, mrad and percent (unit flag 1); elements
  // below 1e-10 in magnitude become 0.
  static void ConvertFromSI(MATRIX& m, SecondOrderMap& t);
  // Product of two maps, B first, then A: out = A . B and, with the flag,
  // outT_i = A applied to TB plus TA taken at C . X (C is the first-order matrix
  // that feeds the second map), kept in the lower triangle.
  static void ComposeSecondOrder(const MATRIX& a, const SecondOrderMap& ta, MATRIX& out,
                                 SecondOrderMap& outT, const MATRIX& c, const MATRIX& b,
                                 const SecondOrderMap& tb, bool withSecondOrder);

 protected:
  void Resize(int rows, int cols, int unit);

 private:
  int rows_ = 1;
  int cols_ = 1;
  int unit_ = kUnitMm;
  std::vector<double> values_;
};

class VECTOR : public MATRIX {
 public:
  explicit VECTOR(int n = 1) : MATRIX(n, 1) {}
  // A vector always keeps one column, unit flag 0.
  void Allocate(int rows, int cols, int unit) override;
  double& operator[](int i) { return (*this)(i, 0); }
  double operator[](int i) const { return (*this)(i, 0); }
};

class OPTICAL_MATRIX : public MATRIX {
 public:
  OPTICAL_MATRIX();
  explicit OPTICAL_MATRIX(const MATRIX& other) : MATRIX(other) {}
  OPTICAL_MATRIX(const OPTICAL_MATRIX& other) = default;
  OPTICAL_MATRIX& operator=(const MATRIX& other) {
    CopyFrom(other);
    return *this;
  }
  OPTICAL_MATRIX& operator=(const OPTICAL_MATRIX& other) {
    CopyFrom(other);
    return *this;
  }
  // Always 6 x 6 unit matrix with the given unit flag.
  void Allocate(int rows, int cols, int unit) override;
};

void ZeroSecondOrder(SecondOrderMap& map);
// Converts all six matrices as second-order matrices of their output index.
void SetSecondOrderUnit(SecondOrderMap& map, int unit);

}  // namespace zefa
