#pragma once
// One data line of a CSEV file ("*.csev"), as the file's statistics and the
// cascade run read it.

#include <string>

namespace zefa {

// One data line of a CSEV file.
struct CsevLine {
  int Z = 0, N = 0;
  double crossSection = 0;  // mb
  double error = 0;         // mb, not used
  int shape = 0;            // 0 Gaussian, 1 rectangle, 2 up-left, 3 up-right triangle
  double exLow = 0, exHigh = 0;  // MeV
};

// A line counts when Z, N, CS, dCS, ExLow and ExHigh are finite numbers with
// Z and N on the chart (1..200, 0..500), CS >= 0 and 0 <= ExLow <= ExHigh,
// and the shape is 0..3, written plainly or after "R" or "r" as the pick-up
// tool writes it ("R0"). Returns the fault's field name ("Z", "shape", ...),
// empty when the line counts and then fills `line`.
std::string ParseCsevLine(const std::string& text, CsevLine& line);

}  // namespace zefa
