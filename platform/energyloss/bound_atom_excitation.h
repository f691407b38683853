#pragma once
// Mean excitation energies of atoms bound in compounds, for Bragg additivity of stopping.

namespace zefa {

// Mean excitation energy (eV) of element Z (clamped into 1..103) as a constituent of a gaseous
// or condensed compound.
double BoundAtomMeanExcitation(int z, bool gas);

}  // namespace zefa
