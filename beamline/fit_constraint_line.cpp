/*
 * Turns a fitting constraint into the text of one TRANSPORT card, and grades an aberration by
 * comparing two magnitudes.
 */
#include "beamline/fit_constraint_line.h"

#include <cmath>
#include <cstdio>

#include "beamline/fit_block.h"

namespace zefa {

std::pair<int, int> FitTransportNumbers(int constraint, int secondOrderCode) {
  if (constraint < kFirstBeamSizeConstraint) return {-(constraint / 6 + 1), constraint % 6 + 1};
  if (constraint < kFirstSecondOrderConstraint) {
    const int row = constraint - kFirstBeamSizeConstraint + 1;
    return {row, row};
  }
  // Code 124 gives -1 and 24.
  return {-(secondOrderCode / 100), secondOrderCode % 100};
}

std::string FitTransportLine(int operand, int constraint, int secondOrderCode, double value, double accuracy,
                             const std::string& name) {
  const auto [b, c] = FitTransportNumbers(constraint, secondOrderCode);
  char buffer[160];
  std::snprintf(buffer, sizeof buffer, "10.%d   %d.  %d.   %g   %g   \"", operand, b, c, value, accuracy);
  return buffer + name + "\"";
}

const char* AberrationStatus(double h1, double h2) {
  h1 = std::fabs(h1), h2 = std::fabs(h2);
  if (h1 == 0 || h2 == 0) return " ";
  // Each test implies the ones before it, so the count is a grade: h1 = 6, h2 = 2 passes only the
  // first, "attention"; h1 = 2, h2 = 6 passes all three.
  const int count = (3 * h2 >= h1) + (h1 <= h2) + (3 * h1 <= h2);
  static const char* const kStatus[] = {" ", "attention", "Critical", "VERY Critical"};
  return kStatus[count];
}

}  // namespace zefa
