#pragma once
// The ranges of the electric fields of blocks and of the electric rigidity, a
// part of the range table of quantity_ranges.h: what their dialogs take and
// what the documents hold.

#include "foundation/quantity_ranges.h"

namespace zefa {

// An electric rigidity (J/C), signed by the side it bends to: past what a magnetic rigidity of
// kBlockRigidityRange gives (|E rho| < c |B rho|, 3e14 J/C), where the velocity computed from it
// keeps its precision for the lightest ion.
inline constexpr QuantityRange kElectricRigidityRange{-1e15, 1e15, true, true, "J/C"};
// The field between the plates of an electrostatic dipole (kV/m), signed as its rigidity: the
// largest rigidity over the smallest bending radius (1 mm).
inline constexpr QuantityRange kDeflectorFieldRange{-1e15, 1e15, true, true, "kV/m"};
// The electric field of a Wien filter (kV/m): the filter raises a smaller one to 0.01 kV/m
// wherever it takes its rigidity; up to the largest field of a deflector.
inline constexpr QuantityRange kWienFieldRange{0.01, 1e15, true, true, "kV/m"};

}  // namespace zefa
