/*
 * Pins the arithmetic of MATRIX and its optical and vector forms with small cases worked by hand,
 * and checks inversion and map composition on random input. The tests cover how sizes are kept on
 * copying, which inputs stay unchanged, and how singular or out-of-range arguments are handled.
 * The unit tests follow elements between mm, cm and SI, where the factor depends on the output
 * coordinate and on the input coordinates. Composition is checked independently, by sending a ray
 * through two maps in turn.
 */
#include "beamline/matrix.h"

#include <gtest/gtest.h>

#include <cmath>

#include "foundation/random.h"

namespace zefa {
namespace {

// A requested size of 0 is raised to 1 and the elements start at zero, while an optical matrix
// starts as the 6 x 6 unit matrix, hence the sum of 6.
TEST(MatrixTest, ConstructionKeepsAtLeastOneRowAndColumn) {
  MATRIX m(0, 3);
  EXPECT_EQ(m.Rows(), 1);
  EXPECT_EQ(m.Cols(), 3);
  EXPECT_EQ(MATRIX::Sum(m), 0.0);
  OPTICAL_MATRIX unit;
  EXPECT_EQ(unit.Rows(), 6);
  EXPECT_EQ(MATRIX::Sum(unit), 6.0);
  EXPECT_EQ(unit.UnitFlag(), kUnitMm);
}

// The copy fills only the part that both sizes share, so (5,5) keeps its 1 from the unit matrix. A
// vector takes the row count of the source, 3, but stays one column wide.
TEST(MatrixTest, CopyIntoOpticalMatrixKeepsSixBySix) {
  MATRIX small(2, 2);
  small(0, 1) = 7;
  OPTICAL_MATRIX m;
  m.CopyFrom(small);
  EXPECT_EQ(m.Rows(), 6);
  EXPECT_EQ(m(0, 1), 7.0);
  EXPECT_EQ(m(5, 5), 1.0);
  VECTOR v(4);
  v.CopyFrom(MATRIX(3, 5));
  EXPECT_EQ(v.Cols(), 1);
  EXPECT_EQ(v.Rows(), 3);
}

TEST(MatrixTest, ArithmeticResultsAreIndependentValues) {
  MATRIX a(2, 2), b(2, 2);
  a(0, 0) = 1; a(0, 1) = 2; a(1, 0) = 3; a(1, 1) = 4;
  b(0, 0) = 5; b(0, 1) = 6; b(1, 0) = 7; b(1, 1) = 8;
  const MATRIX product = MATRIX::Multiply(a, b);
  const MATRIX sum = MATRIX::Add(a, b);  // does not overwrite the product
  // 1 x 5 + 2 x 7 = 19 and 3 x 6 + 4 x 8 = 50.
  EXPECT_EQ(product(0, 0), 19.0);
  EXPECT_EQ(product(1, 1), 50.0);
  EXPECT_EQ(sum(1, 0), 10.0);
  EXPECT_EQ(MATRIX::Subtract(b, a)(0, 1), 4.0);
  EXPECT_EQ(MATRIX::Transpose(a)(0, 1), 3.0);
  // With the divisor 0 replaced by 0.1, the element 4 becomes 4 / 0.1 = 40.
  EXPECT_EQ(MATRIX::Divided(a, 0)(1, 1), 40.0);  // zero divisor taken as 0.1
  EXPECT_EQ(MATRIX::Scaled(a, -2)(0, 1), -4.0);
  // Row 5 does not exist in a 2 x 2 matrix and the call is ignored. Column 1 then goes from 2 and
  // 4 to 20 and 40, which gives the sum of 64 below.
  MATRIX::ScaleRow(a, 5, 100);  // outside: nothing
  MATRIX::ScaleColumn(a, 1, 10);
  EXPECT_EQ(a(1, 1), 40.0);
  EXPECT_EQ(MATRIX::Sum(a), 1 + 20 + 3 + 40.0);
}

// The zeros on the diagonal force row exchanges, and each exchange must flip the sign once,
// however far apart the rows are. The cyclic permutation needs two exchanges and so comes out at
// +1.
TEST(MatrixTest, DeterminantSignFollowsRowExchanges) {
  struct Case {
    std::vector<double> elements;
    double det;
  };
  const Case cases[] = {
      {{0, 1, 1, 0}, -1},
      {{0, 0, 1, 0, 1, 0, 1, 0, 0}, -1},  // one exchange of rows two apart
      {{0, 1, 0, 0, 0, 1, 1, 0, 0}, 1},   // cyclic permutation
      {{2, 0, 0, 0, 3, 0, 0, 0, 4}, 24},
      {{1, 2, 2, 4}, 0},
  };
  for (const auto& c : cases) {
    // Four elements mean 2 x 2 and any other count is taken as 3 x 3, so a new case needs 4 or 9
    // elements.
    const int n = c.elements.size() == 4 ? 2 : 3;
    MATRIX m(n, n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) m(i, j) = c.elements[i * n + j];
    // The determinant is to be found without altering its argument; the copy reveals elimination
    // done in place.
    const MATRIX before(m);
    EXPECT_NEAR(MATRIX::Determinant(m), c.det, 1e-12);
    EXPECT_EQ(MATRIX::Sum(MATRIX::Subtract(m, before)), 0.0);
  }
}

TEST(MatrixTest, InverseTimesMatrixIsUnitForRandomMatrices) {
  for (int trial = 0; trial < 20; ++trial) {
    OPTICAL_MATRIX m;
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) m(i, j) = 2 * Random() - 1;
    bool invertible = false;
    const MATRIX inverse = MATRIX::Invert(m, &invertible);
    ASSERT_TRUE(invertible);
    const MATRIX product = MATRIX::Multiply(inverse, m);
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) EXPECT_NEAR(product(i, j), i == j ? 1.0 : 0.0, 1e-12);
  }
}

TEST(MatrixTest, SingularMatrixInvertsToZeroAndReportsIt) {
  OPTICAL_MATRIX m;
  m.SetUnitFlag(kUnitCm);
  for (int j = 0; j < 6; ++j) m(2, j) = 0;
  // Preset to the opposite of the expected answer, so the check fails if Invert leaves the flag
  // unwritten.
  bool invertible = true;
  const MATRIX inverse = MATRIX::Invert(m, &invertible);
  EXPECT_FALSE(invertible);
  EXPECT_EQ(MATRIX::Determinant(m), 0.0);
  // The result for a singular matrix is still 6 x 6 and keeps the cm flag of the input, so callers
  // that ignore the flag get zeros of the usual shape.
  EXPECT_EQ(inverse.Rows(), 6);
  EXPECT_EQ(inverse.UnitFlag(), kUnitCm);
  EXPECT_EQ(MATRIX::Sum(inverse), 0.0);
}

TEST(MatrixTest, PropagateSigmaAddsInQuadrature) {
  OPTICAL_MATRIX drift;
  drift(kX, kA) = 2;  // mm/mrad
  VECTOR beam(6);
  beam[kX] = 3;  // mm
  beam[kA] = 2;  // mrad
  // Starts with one row on purpose: PropagateSigma has to resize the output to six.
  VECTOR out(1);
  MATRIX::PropagateSigma(out, drift, beam);
  EXPECT_EQ(out.Rows(), 6);
  EXPECT_DOUBLE_EQ(out[kX], 5.0);  // sqrt(3^2 + (2 x 2)^2) mm
  EXPECT_DOUBLE_EQ(out[kA], 2.0);
}

// An output length is divided by 10 and an input length multiplied by 10 on the way from mm to cm.
// For (x|x) the two cancel, and for (a|x) only the second applies: -0.5 x 10 = -5. The unit flag
// tells whether there is anything to convert.
TEST(MatrixTest, FirstOrderUnitConversion) {
  OPTICAL_MATRIX m;
  m(kX, kA) = 2;       // mm/mrad
  m(kA, kX) = -0.5;    // mrad/mm
  m(kX, kDelta) = 3;   // mm/%
  m(kL, kDelta) = 4;   // mm/%
  MATRIX::SetLengthUnit(m, kUnitCm, kFirstOrderMatrix);
  EXPECT_EQ(m.UnitFlag(), kUnitCm);
  EXPECT_DOUBLE_EQ(m(kX, kA), 0.2);       // cm/mrad
  EXPECT_DOUBLE_EQ(m(kA, kX), -5.0);      // mrad/cm
  EXPECT_DOUBLE_EQ(m(kX, kDelta), 0.3);   // cm/%
  EXPECT_DOUBLE_EQ(m(kL, kDelta), 0.4);   // cm/%
  EXPECT_DOUBLE_EQ(m(kX, kX), 1.0);
  EXPECT_DOUBLE_EQ(m(kA, kA), 1.0);
  MATRIX::SetLengthUnit(m, kUnitCm, kFirstOrderMatrix);  // already cm: nothing
  EXPECT_DOUBLE_EQ(m(kX, kA), 0.2);
  MATRIX::SetLengthUnit(m, kUnitMm, kFirstOrderMatrix);
  EXPECT_DOUBLE_EQ(m(kX, kA), 2.0);
  EXPECT_DOUBLE_EQ(m(kA, kX), -0.5);

  OPTICAL_MATRIX unit;
  MATRIX::SetLengthUnit(unit, kUnitCm, kFirstOrderMatrix);
  MATRIX::SetLengthUnit(unit, kUnitMm, kFirstOrderMatrix);
  EXPECT_EQ(MATRIX::Sum(MATRIX::Subtract(unit, OPTICAL_MATRIX())), 0.0);
}

TEST(MatrixTest, SecondOrderUnitConversion) {
  OPTICAL_MATRIX tx;  // output x
  // An optical matrix starts as the unit matrix, which would be taken for six second-order terms
  // here.
  tx.Zero();
  tx(kX, kX) = 1;  // (x|xx) mm/mm^2
  tx(kA, kX) = 1;  // (x|xa) mm/(mm mrad)
  tx(kA, kA) = 1;  // (x|aa) mm/mrad^2
  // The last argument names the output coordinate, which the matrix itself does not hold. For
  // output x the factor is 0.1 times 10 for each position factor, so (x|xx) gives 0.1 x 10 x 10 =
  // 10; for output a only the 100 remains.
  MATRIX::SetLengthUnit(tx, kUnitCm, kSecondOrderMatrix, kX);
  EXPECT_DOUBLE_EQ(tx(kX, kX), 10.0);  // cm/cm^2
  EXPECT_DOUBLE_EQ(tx(kA, kX), 1.0);   // cm/(cm mrad)
  EXPECT_DOUBLE_EQ(tx(kA, kA), 0.1);   // cm/mrad^2
  OPTICAL_MATRIX ta;  // output a
  ta.Zero();
  ta(kX, kX) = 1;  // (a|xx) mrad/mm^2
  ta(kA, kA) = 1;  // (a|aa) mrad/mrad^2
  MATRIX::SetLengthUnit(ta, kUnitCm, kSecondOrderMatrix, kA);
  EXPECT_DOUBLE_EQ(ta(kX, kX), 100.0);  // mrad/cm^2
  EXPECT_DOUBLE_EQ(ta(kA, kA), 1.0);
}

// Lengths go to cm (x 100), angles to mrad (x 1000) and the momentum deviation to % (x 100), with
// the inverse factors on the input side. For (x|a) this is 100 / 1000 = 0.1.
TEST(MatrixTest, ConversionFromSI) {
  OPTICAL_MATRIX m;
  m(kX, kA) = 2;        // m/rad -> 0.2 cm/mrad
  m(kA, kX) = -0.5;     // rad/m -> -5 mrad/cm
  m(kA, kDelta) = 0.3;  // rad/1 -> 3 mrad/%
  m(kX, kDelta) = 0.7;  // m/1 -> 0.7 cm/%
  m(kY, kX) = 1e-11;    // dropped
  SecondOrderMap t;
  ZeroSecondOrder(t);
  t[kX](kA, kA) = 1;        // m/rad^2 -> 100 x 1e-6 = 1e-4 cm/mrad^2
  t[kA](kX, kX) = 1;        // rad/m^2 -> 1000 x 1e-4 = 0.1 mrad/cm^2
  t[kX](kDelta, kX) = 2;    // m/(m 1) -> 100 x 1e-4 x 2 = 0.02 cm/(cm %)
  MATRIX::ConvertFromSI(m, t);
  EXPECT_EQ(m.UnitFlag(), kUnitCm);
  EXPECT_DOUBLE_EQ(m(kX, kA), 0.2);
  EXPECT_DOUBLE_EQ(m(kA, kX), -5.0);
  EXPECT_DOUBLE_EQ(m(kA, kDelta), 3.0);
  EXPECT_DOUBLE_EQ(m(kX, kDelta), 0.7);
  EXPECT_EQ(m(kY, kX), 0.0);
  EXPECT_DOUBLE_EQ(t[kX](kA, kA), 1e-4);
  EXPECT_DOUBLE_EQ(t[kA](kX, kX), 0.1);
  EXPECT_DOUBLE_EQ(t[kX](kDelta, kX), 0.02);
  // The flag is set on a map whose terms are zero as well.
  EXPECT_EQ(t[kY].UnitFlag(), kUnitCm);
}

// A second-order map applied to a ray: x_i = sum_j M(i,j) X_j + sum_{j>=k} T_i(j,k) X_j X_k.
VECTOR ApplyMap(const MATRIX& m, const SecondOrderMap& t, const VECTOR& x) {
  VECTOR out(6);
  for (int i = 0; i < 6; ++i) {
    double sum = 0;
    for (int j = 0; j < 6; ++j) sum += m(i, j) * x[j];
    // Only k <= j is summed, so a mixed term such as (a,x) holds its whole coefficient once, not
    // half of it in each triangle.
    for (int j = 0; j < 6; ++j)
      for (int k = 0; k <= j; ++k) sum += t[i](j, k) * x[j] * x[k];
    out[i] = sum;
  }
  return out;
}

TEST(MatrixTest, ComposedSecondOrderMapMatchesTheMapsAppliedInTurn) {
  OPTICAL_MATRIX a, b;
  SecondOrderMap ta, tb;
  ZeroSecondOrder(ta);
  ZeroSecondOrder(tb);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j) {
      a(i, j) = Random() - 0.5;
      b(i, j) = Random() - 0.5;
      for (int k = 0; k <= j; ++k) {
        ta[i](j, k) = Random() - 0.5;
        tb[i](j, k) = Random() - 0.5;
      }
    }
  OPTICAL_MATRIX out;
  SecondOrderMap outT;
  // The map b acts first and a second, matching the nesting of ApplyMap below. The result must
  // keep the triangular form, with nothing stored above the diagonal.
  MATRIX::ComposeSecondOrder(a, ta, out, outT, b, b, tb, true);
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 6; ++j)
      for (int k = j + 1; k < 6; ++k) EXPECT_EQ(outT[i](j, k), 0.0);
  // Compare the quadratic parts along a small ray: the cubic remainder scales with eps^3.
  VECTOR ray(6);
  // For a ray of size 1e-3 the squares are near 1e-6 and the cubes near 1e-9, so a tolerance of
  // 1e-8 still shows a wrong quadratic term.
  for (int i = 0; i < 6; ++i) ray[i] = 1e-3 * (Random() - 0.5);
  const VECTOR direct = ApplyMap(a, ta, ApplyMap(b, tb, ray));
  const VECTOR composed = ApplyMap(out, outT, ray);
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(composed[i], direct[i], 1e-8);
}

}  // namespace
}  // namespace zefa
