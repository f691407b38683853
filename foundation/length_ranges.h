#pragma once
// The range of the bending radius of a dipole, a part of the range table of
// quantity_ranges.h: up to 1000 km, as a block's length (kBlockLengthRange),
// where the matrices of the bend stay far inside kMatrixElementRange.

#include "foundation/quantity_ranges.h"

namespace zefa {

inline constexpr QuantityRange kBendRadiusRange{0.001, 1e6, true, true, "m"};

}  // namespace zefa
