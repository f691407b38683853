/*
 * Renders a fitting constraint as text, and packs, splits and looks up the second-order element it
 * points to. The range of the constraint number picks the kind of quantity printed. Both element
 * lookups split the three-digit code in the same way and read the lower triangle of the chosen
 * matrix, one from a converted copy, the other in place.
 */
#include "beamline/fit_block.h"

#include <algorithm>
#include <cstdio>

namespace zefa {

namespace {
inline constexpr char kBeamSizeLetters[] = "XTYPLDR";
inline constexpr char kOperands[] = "=><";
}  // namespace

BLOCK_Fit::BLOCK_Fit(const char* label, BLOCK* after) : BLOCK_Optic(kFitBlock, label, after) {
  SetCategory(kPassiveOptics);
  DisablePlanes(true);
}

BLOCK* BLOCK_Fit::Clone() const { return new BLOCK_Fit(*this); }

std::string BLOCK_Fit::ConstraintText() const {
  std::string text = active ? "" : "//  ";
  char buffer[64];
  if (constraint < kFirstBeamSizeConstraint)
    std::snprintf(buffer, sizeof buffer, "R%d%d", constraint / 6 + 1, constraint % 6 + 1);
  else if (constraint < kFirstSecondOrderConstraint)
    std::snprintf(buffer, sizeof buffer, "s %c", kBeamSizeLetters[constraint - kFirstBeamSizeConstraint]);
  else
    std::snprintf(buffer, sizeof buffer, "T%d", secondOrderCode);
  text += buffer;
  // The clamp keeps an out-of-range operand inside the table, so 5 prints as "<".
  std::snprintf(buffer, sizeof buffer, " %c %g", kOperands[std::clamp(operand, 0, 2)], value);
  return text + buffer;
}

int BLOCK_Fit::SecondOrderIndex(int which, int code) const {
  if (code == 0) code = secondOrderCode;
  switch (which) {
    case 1: return code / 100 - 1;
    case 2: return code / 10 % 10 - 1;
    case 3: return code % 10 - 1;
    default: return 0;
  }
}

void BLOCK_Fit::SetSecondOrderElement(int i, int j, int k) {
  // Adding 111 makes each digit one-based, and the smaller of j and k goes first: (0, 3, 1) gives
  // 10 + 3 + 111 = 124, as does (0, 1, 3).
  secondOrderCode = 100 * i + 10 * std::min(j, k) + std::max(j, k) + 111;
}

double BLOCK_Fit::SecondOrderValue(int unit, int code) {
  const int i = SecondOrderIndex(1, code), j = SecondOrderIndex(2, code), k = SecondOrderIndex(3, code);
  MATRIX copy = CumulativeSecondOrder()[i];
  MATRIX::SetLengthUnit(copy, unit, kSecondOrderMatrix, i);
  return copy(std::max(j, k), std::min(j, k));
}

double& BLOCK_Fit::SecondOrderElement(int code) {
  const int i = SecondOrderIndex(1, code), j = SecondOrderIndex(2, code), k = SecondOrderIndex(3, code);
  MATRIX& t = CumulativeSecondOrder()[i];
  // Converted in place, because the caller may write through the returned reference.
  if (t.UnitFlag() == kUnitCm) MATRIX::SetLengthUnit(t, kUnitMm, kSecondOrderMatrix, i);
  return t(std::max(j, k), std::min(j, k));
}

}  // namespace zefa
