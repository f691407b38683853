/*
 * Writes a matrix as text and reads it back, reporting a refused text as an error code that
 * MatrixFileMessage turns into words. Parsing checks the first line, then reads the rows into a
 * local matrix, which reaches the caller only after the last element has been read.
 */
#include "beamline/matrix_file.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "foundation/constants.h"
#include "foundation/number_text.h"
#include "foundation/text_format.h"

namespace zefa {

const char* MatrixFileMessage(MatrixFileError error) {
  switch (error) {
    case MatrixFileError::kWrongSize:
      return "Wrong size of matrix!";
    case MatrixFileError::kNotOptical:
      return "This is not an Optical matrix! \nDimension of matrix is \nnot equal to 6.";
    case MatrixFileError::kBadFormat:
      return "Bad format of matrix!";
    case MatrixFileError::kNone:
      break;
  }
  return "";
}

std::string FormatMatrixFile(const MATRIX& m) {
  std::string text = Format("%d %d \n", m.Rows(), m.UnitFlag());
  for (int i = 0; i < m.Rows(); ++i) {
    for (int j = 0; j < m.Cols(); ++j) {
      const double v = m(i, j);
      text += Format(std::fabs(v) >= 100 ? "%.5e " : "%.6f ", v);
    }
    text += " \n";
  }
  return text;
}

MatrixFileError ParseMatrixFile(const std::string& text, bool opticalOnly, MATRIX& out) {
  std::istringstream lines(text);
  std::string line;
  std::getline(lines, line);
  int n = kAbsent;
  int unit = kAbsent;
  // The inner call reads N first and returns the position where the reading of the unit starts.
  ReadIntToken(unit, ReadIntToken(n, line.c_str()));
  if (n < 1 || n > kMatrixFileMaximumDimension) return MatrixFileError::kWrongSize;
  if (opticalOnly && n != kPhaseSpaceSize) return MatrixFileError::kNotOptical;
  if (unit != kUnitMm && unit != kUnitCm) return MatrixFileError::kBadFormat;
  // A text with N = 1 must therefore hold two rows of two numbers.
  n = std::max(n, kMatrixFileMinimumDimension);
  MATRIX read(n, n);
  read.SetUnitFlag(unit);
  for (int i = 0; i < n; ++i) {
    if (!std::getline(lines, line)) return MatrixFileError::kBadFormat;
    const char* position = line.c_str();
    for (int j = 0; j < n; ++j)
      if (!ReadNumberToken(position, read(i, j))) return MatrixFileError::kBadFormat;
  }
  // Extra numbers in a row and text after the last row are not looked at.
  out.CopyFrom(read);
  return MatrixFileError::kNone;
}

}  // namespace zefa
