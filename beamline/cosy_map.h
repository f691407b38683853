#pragma once
// Transfer maps written by the COSY INFINITY code, read into an optical block.
//
// A used line of a map holds the coefficients of the final x, a, y, b, l for one
// product of initial coordinates, then, as its last field, the exponent code: 6
// to 9 digits, the first six the powers of x, a, y, b, l, delta (0 to 5 each),
// any further digits 0. Lines of order 1 fill a first-order matrix, order 2 the
// second-order matrices, orders 3 to 5 the block's high-order terms; all other
// lines are skipped. Coefficients are taken as they stand, in cm and mrad; a
// map with one that is not a finite number within kMapCoefficientRange
// (foundation/quantity_ranges.h) is refused before anything is read.

#include <array>
#include <string>

#include "beamline/matrix.h"

namespace zefa {

class BLOCK_Optic;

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

struct CosyCounters {
  int lines = 0;   // used lines
  int second = 0;  // non-zero second-order coefficients
  int higher = 0;  // non-zero coefficients of orders 3 to 5
  int status = 1;  // -3 when a used line lacked one of its five numbers (stored as 0)
};

// Why the map text of the file at `path` cannot be read: the first used line
// with a coefficient that is not a finite number within kMapCoefficientRange,
// named with the file, the line and the range. Empty when there is none.
std::string CosyMapFault(const std::string& text, const std::string& path);

// Reads the map text into the block: `target` becomes the unit matrix in cm and
// takes the first order; the second-order matrices of the side (0 own, 1
// cumulative) are zeroed in cm and take the second order; the high-order terms
// are replaced; both order flags are cleared. Returns counters.status.
int ReadCosyMap(const std::string& text, BLOCK_Optic& block, MATRIX& target, int side, CosyCounters& counters);

// The result of ReloadLinkedMap for a map with a coefficient out of range.
inline constexpr int kCosyCoefficientRefused = -4;

// Rereads the block's linked map (its map-file name, relative to the "files"
// folder of the work directory) into its own matrices and sets the order
// flags. Returns the number of used lines, or -1 when the file cannot be read,
// -2 when no line was used, -3 when a used line lacked a number, or
// kCosyCoefficientRefused, with the block unchanged and `fault` from
// CosyMapFault, when a coefficient is out of range.
int ReloadLinkedMap(BLOCK_Optic& block, std::string* fault = nullptr);

}  // namespace zefa
