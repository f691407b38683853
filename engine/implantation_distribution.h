#pragma once
// Where the fragments of one calculated nucleus come to rest in a matter
// block: the energy distribution entering the block turned into a depth
// distribution through the range, folded with the range straggling and cut
// at the block's back face. Depths are in the block's current thickness unit
// (micron, mg/cm2, mm or g/cm2) along the beam path.

namespace zefa {

class BLOCK_Compound;
class distribution;

// Range-straggling folding: 0 one Gaussian with the width at the central
// energy point, any other value a width at every energy point.
inline int gRangeStragglingMethod = 1;

// Transmits registry entry `index` (gCalc for an index outside the registry)
// again, with the main mechanism of the options set to the entry's for the
// run (reset is passed on as the fresh-run flag). rate receives the entry's
// rate entering the block (pps). curve receives the depth distribution of the
// ions that stop in the block, regridded onto [0, thickness] unless keepGrid;
// while nothing can stop (no rate, no thickness, no ions arriving) it keeps
// the entering energy distribution (MeV/u). Returns the fraction (0..1) of the entering ions that
// stop in the block; a part of the distribution below depth 0 counts as
// stopped.
double ImplantationDistribution(BLOCK_Compound& block, int index, distribution& curve, double& rate, bool keepGrid,
                                bool reset, int stragglingMode);

}  // namespace zefa
