#pragma once
// The range of the bending radius of a dipole, a gas-filled separator and an
// electrostatic dipole, a part of the range table of quantity_ranges.h: from
// 1 mm to the document's bound. A bend with no field is given a radius of
// 10 Brho / 1e-10 kG and an angle of nearly 0; what the program computes of a
// bend follows from its arc (radius x angle) and its curvature, and the arc is
// checked against a block's length (kBlockLengthRange) where it is derived.

#include "foundation/quantity_ranges.h"

namespace zefa {

inline constexpr QuantityRange kBendRadiusRange{0.001, kDocumentNumberRange.hi, true, true, "m"};

}  // namespace zefa
