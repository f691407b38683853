#pragma once
// BLOCK_Fit ("Fit"): a fitting constraint placed in the line: an element of the
// cumulative first-order matrix (constraints 0..35, R(i, j) with i = c / 6 + 1,
// j = c mod 6 + 1), a beam size (36..42, "s" and one of "XTYPLDR") or an element
// of the cumulative second-order matrices (43 on, named by a three-digit code
// "ijk", each digit 1..6, j <= k), compared with a value by "=", ">" or "<".
// The walks that step over Fit blocks skip it.

#include <string>

#include "beamline/optical_block.h"

namespace zefa {

inline constexpr int kFirstBeamSizeConstraint = 36;
inline constexpr int kFirstSecondOrderConstraint = 43;

class BLOCK_Fit : public BLOCK_Optic {
 public:
  BLOCK_Fit(const char* label, BLOCK* after);
  BLOCK* Clone() const override;
  void SetLengthMode(int) override {}
  double MainField() override { return SettingRigidity(); }

  // "//  " when inactive, then "R%d%d", "s %c" or "T%d", then " %c %g" of
  // operand and value; the default prints "R12 = 0".
  std::string ConstraintText() const;
  // which 1, 2, 3: the hundreds, tens or units digit of the code (0: the stored
  // code) minus 1; other: 0.
  int SecondOrderIndex(int which, int code = 0) const;
  // Stores the code of T(i, j, k), zero-based indexes.
  void SetSecondOrderElement(int i, int j, int k);
  // The element of a copy of the cumulative second-order matrix converted to the unit.
  double SecondOrderValue(int unit, int code = 0);
  // The element itself, its matrix converted to mm first.
  double& SecondOrderElement(int code = 0);

  int constraint = 1;
  int operand = 0;  // 0 "=", 1 ">", 2 "<"
  int active = 1;
  int secondOrderCode = 111;
  double value = 0;
  double precision = 0.001;
};

}  // namespace zefa
