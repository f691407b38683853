/*
 * Checks the text form of transfer matrices in both directions, writing with FormatMatrixFile and
 * reading with ParseMatrixFile. Exact strings pin the layout: a header with size and unit flag,
 * then one line per row. Random matrices go through a write and a read, and broken texts show that
 * a refused file returns an error code and leaves the caller's matrix as it was.
 */
#include "beamline/matrix_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "testing/mutated_inputs.h"

namespace zefa {
namespace {

// The fixed seed makes a failure repeatable. Values up to 500 in magnitude fall on both sides of
// 100, where the writer changes its number format.
MATRIX RandomMatrix(int n, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> value(-500, 500);
  MATRIX m(n, n);
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) m(i, j) = value(random);
  return m;
}

TEST(MatrixFile, UnitMatrixInMillimetres) {
  OPTICAL_MATRIX unit;
  const std::string text = FormatMatrixFile(unit);
  const std::string row0 = "1.000000 0.000000 0.000000 0.000000 0.000000 0.000000  \n";
  // The header takes five characters, so row 0 starts at position 5. Seven line ends are the
  // header plus six rows.
  EXPECT_EQ(text.substr(0, 5), "6 0 \n");
  EXPECT_EQ(text.substr(5, row0.size()), row0);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 7);
}

// The magnitude decides the form, not the sign: 99.99 stays fixed-point while -100 becomes
// -1.00000e+02. The second header number is the unit flag, here 1 for cm.
TEST(MatrixFile, ExponentFormFromOneHundred) {
  MATRIX m(2, 2);
  m(0, 0) = 123.4;
  m(0, 1) = 99.99;
  m(1, 0) = -100;
  m.SetUnitFlag(kUnitCm);
  EXPECT_EQ(FormatMatrixFile(m), "2 1 \n1.23400e+02 99.990000  \n-1.00000e+02 0.000000  \n");
}

TEST(MatrixFile, WriteThenReadKeepsThePrintedPrecision) {
  for (int n = 2; n <= 6; ++n) {
    const MATRIX m = RandomMatrix(n, 40 + n);
    MATRIX read;
    ASSERT_EQ(ParseMatrixFile(FormatMatrixFile(m), false, read), MatrixFileError::kNone);
    ASSERT_EQ(read.Rows(), n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j) {
        const double v = m(i, j);
        // Five decimals in the mantissa leave a relative rounding error of at most 5e-6, six fixed
        // decimals an absolute one of 5e-7; both tolerances are twice that.
        EXPECT_NEAR(read(i, j), v, std::fabs(v) >= 100 ? std::fabs(v) * 1e-5 : 1e-6);
      }
  }
}

TEST(MatrixFile, RefusalsLeaveTheTargetAlone) {
  const struct {
    const char* text;
    bool opticalOnly;
    MatrixFileError error;
  } cases[] = {
      {"7 0\n", false, MatrixFileError::kWrongSize},
      {"0 0\n", false, MatrixFileError::kWrongSize},
      {"\n", false, MatrixFileError::kWrongSize},
      {"4 0\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n", true, MatrixFileError::kNotOptical},
      {"2 0\n1 2\n3\n", false, MatrixFileError::kBadFormat},          // a row short of its last number
      {"2 0\n1 2\n", false, MatrixFileError::kBadFormat},              // a row missing
      {"2 0\n1 2x\n3 4\n", false, MatrixFileError::kBadFormat},        // not a number
      {"2 0\n1 nan\n3 4\n", false, MatrixFileError::kBadFormat},
      {"2 7\n1 2\n3 4\n", false, MatrixFileError::kBadFormat},         // unknown unit
  };
  for (const auto& c : cases) {
    // The target is 3 x 3 and filled, so a resize or a partly stored row before the refusal would
    // show.
    MATRIX target = RandomMatrix(3, 7);
    const MATRIX before = target;
    EXPECT_EQ(ParseMatrixFile(c.text, c.opticalOnly, target), c.error) << c.text;
    EXPECT_EQ(target.Rows(), 3);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) EXPECT_EQ(target(i, j), before(i, j));
  }
  EXPECT_STREQ(MatrixFileMessage(MatrixFileError::kWrongSize), "Wrong size of matrix!");
  EXPECT_STREQ(MatrixFileMessage(MatrixFileError::kNotOptical),
               "This is not an Optical matrix! \nDimension of matrix is \nnot equal to 6.");
}

TEST(MatrixFile, ReadsCrLfLongExponentsAndSmallSizes) {
  MATRIX m;
  // Text after the last number of a row is skipped, whereas the "2x" inside a row above is
  // refused.
  ASSERT_EQ(ParseMatrixFile("4 1\r\n1e+002 0 0 0\r\n0 1.5E-103 0 0\r\n0 0 1 0\r\n0 0 0 1 comment\r\n", false, m),
            MatrixFileError::kNone);
  EXPECT_EQ(m.Rows(), 4);
  EXPECT_EQ(m.UnitFlag(), kUnitCm);
  EXPECT_EQ(m(0, 0), 100);
  EXPECT_DOUBLE_EQ(m(1, 1), 1.5e-103);
  // A 1 x 1 file is read as 2 x 2.
  ASSERT_EQ(ParseMatrixFile("1 0\n1 2\n3 4\n", false, m), MatrixFileError::kNone);
  EXPECT_EQ(m.Rows(), 2);
  EXPECT_EQ(m(1, 1), 4);
}

TEST(MatrixFile, SurvivesMutatedFiles) {
  const MATRIX m = RandomMatrix(6, 3);
  MATRIX target;
  for (const std::string& text : testing::MutatedInputs(FormatMatrixFile(m), 1000)) {
    // The target carries over from one accepted text to the next, so the copy is taken anew for
    // each text.
    const MATRIX before = target;
    if (ParseMatrixFile(text, true, target) == MatrixFileError::kNone) {
      EXPECT_EQ(target.Rows(), 6);
      continue;
    }
    ASSERT_EQ(target.Rows(), before.Rows());
    for (int i = 0; i < target.Rows(); ++i)
      for (int j = 0; j < target.Cols(); ++j) ASSERT_EQ(target(i, j), before(i, j));
  }
}

}  // namespace
}  // namespace zefa
