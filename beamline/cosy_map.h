#pragma once
// Transfer maps written by the COSY INFINITY code, read into an optical block.
//
// A used line of a map holds the coefficients of the final x, a, y, b, l for one
// product of initial coordinates, then, as its last field, the exponent code: 6
// to 9 digits, the first six the powers of x, a, y, b, l, delta (0 to 5 each),
// any further digits 0. Lines of order 1 fill a first-order matrix, order 2 the
// second-order matrices, orders 3 to 5 the block's high-order terms; all other
// lines are skipped. Coefficients are taken as they stand, in cm and mrad.
//
// A map is read whole into a CosyMap before any block sees it: a map with a
// fault is refused and the block keeps what it held.

#include <array>
#include <string>

#include "beamline/matrix.h"
#include "beamline/optical_block.h"
#include "foundation/quantity_ranges.h"

namespace zefa {

inline constexpr int kCosyIndexRoom = 10;
using CosyIndices = std::array<int, kCosyIndexRoom>;

// The order of the line's exponent code (the number of indices written, one
// coordinate index per factor, ascending) or: -1 the line ended before a blank
// or tab, -2 a code character that is not a digit 0 to 5, -3 fewer than six
// digits, -4 no blank or tab within the last ten characters, -5 a non-zero
// digit after the sixth. Trailing blanks and line ends do not count. A code of
// more than ten factors writes none beyond the list. codeStart, when given,
// receives the position of the code in the line.
int ParseCosyExponent(const std::string& line, CosyIndices& indices, std::size_t* codeStart = nullptr);

// Why a map is refused (the results of ReloadLinkedMap).
enum CosyResult : int {
  kCosyRead = 1,
  kCosyNoFile = -1,
  kCosyNoLines = -2,             // no used line
  kCosyNumberMissing = -3,       // a used line lacks one of its five numbers
  kCosyCoefficientRefused = -4,  // a coefficient, in mm and mrad, not a finite number within kMatrixElementRange
  kCosyFirstOrderMissing = -5,   // no first-order line for one of x, a, y, b, l
  kCosyTooManyTerms = -6,        // more high-order terms than a document holds (kHighOrderCountRange)
};
inline constexpr int kMostHighOrderTerms = static_cast<int>(kHighOrderCountRange.hi);

// A map read from its text, in cm and mrad: the first-order matrix (the unit
// matrix where the map has no line: the delta column), the second-order
// matrices and the high-order terms.
struct CosyMap {
  int result = kCosyRead;
  std::string fault;  // names the file and, for a line's fault, the line
  OPTICAL_MATRIX first;
  SecondOrderMap second;
  HighOrderList higher;
  int lines = 0;   // used lines
  int nonZeroSecond = 0;
  int nonZeroHigher = 0;  // of orders 3 to 5
};

// Reads the map text of the file at `path`. The bound of the coefficients is
// the one of the document rows they fill, in the mm the rows are kept in.
CosyMap ReadCosyMap(const std::string& text, const std::string& path);

// Puts a read map into the block: `target` takes the first order, the
// second-order matrices of the side (0 own, 1 cumulative) the second order,
// the high-order terms are replaced; the order flags are cleared.
void PutCosyMap(const CosyMap& map, BLOCK_Optic& block, MATRIX& target, int side);

// Rereads the block's linked map (its map-file name, relative to the "files"
// folder of the work directory) into its own matrices and sets the order
// flags. Returns the number of used lines, or a CosyResult with the block
// unchanged and `fault` telling why.
int ReloadLinkedMap(BLOCK_Optic& block, std::string* fault = nullptr);

}  // namespace zefa
