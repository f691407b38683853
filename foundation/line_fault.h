#pragma once
// The checks and the text of a reader that refuses a data line: the text
// names the file, the line (counted from 1) and the field that is missing or
// out of range.

#include <cmath>
#include <string>

namespace zefa {

inline std::string LineFaultText(const std::string& file, int line, const std::string& field) {
  return file + ", line " + std::to_string(line) + ": the " + field + " is missing or out of range.";
}

// An energy, width or thickness: finite and above 0.
inline bool IsPositiveFinite(double value) { return std::isfinite(value) && value > 0; }

}  // namespace zefa
