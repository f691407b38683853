#pragma once
// The optical matrix file ".mat": a first line "N unit" (N from 1 to 6, unit 0
// mm or 1 cm), then one line per row with its N elements, each printed "%.6f "
// (or "%.5e " from 100 in magnitude) and the line closed by " \n". Matrices of
// fewer than two rows are read as 2 x 2 (the smallest matrix the dialogs show).

#include <string>

#include "beamline/matrix.h"

namespace zefa {

inline constexpr int kMatrixFileMinimumDimension = 2;
inline constexpr int kMatrixFileMaximumDimension = 6;

enum class MatrixFileError { kNone, kWrongSize, kNotOptical, kBadFormat };

// The message the user is shown for a refused file (empty for kNone).
const char* MatrixFileMessage(MatrixFileError error);

// The file text of the square matrix.
std::string FormatMatrixFile(const MATRIX& m);

// Parses the text into `out` (resized, with the file's unit flag) when the whole
// text is good; a refused text leaves `out` unchanged. opticalOnly refuses any N
// other than 6. Lines may end in "\r\n".
MatrixFileError ParseMatrixFile(const std::string& text, bool opticalOnly, MATRIX& out);

}  // namespace zefa
