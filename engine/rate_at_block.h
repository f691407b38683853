#pragma once
// The rate (pps) of a calculated fragment at a block of the line: beam
// intensity x production probability in the production matter x the block
// transmissions up to the block. The one place where such a rate is computed.
// A negative factor on the way (-777, never computed) makes the rate 0.

namespace zefa {

class BLOCK;
class Ccalc;

// Production probability of the entry: cross section (mb) x target atoms per
// millibarn of its production matter (a secondary target for mechanisms 9 to
// 11, else target and stripper); the cross section itself under the ISOL main
// mechanism; 1 for the unreacted beam. Marks a beam-nucleus entry of mechanism
// 0 as the beam (and clears a stale beam flag).
double ProductionProbability(Ccalc& entry);

// Rate of registry entry `index` (of gCalc for any index outside the
// registry, -1 by convention) entering the block, or leaving it with
// includeBlock. A null block, or one not met on the walk over the enabled
// non-Fit blocks from gFirstBlock, gives the rate after the whole line.
double RateAtBlock(const BLOCK* block, int index, bool includeBlock);
// The same for a fragment being calculated.
double FragmentRateAtBlock(Ccalc& fragment, const BLOCK* block, bool includeBlock);

// Rate of the entry's fragments that come to rest in the matter block: the
// rate entering it x the unreacted fraction x (1 - the unstopped fraction). A
// block without those slots stops nothing; a block not met gives the rate
// after the whole line.
double StoppedRateInBlock(const BLOCK* block, int index);

// The yield-gate block of the plot options ("UseCondition", "ConditionBlock"
// "A<n>": the n-th enabled non-Fit block after the stripper, from 0) when it
// lies downstream of the plotted block; null otherwise.
BLOCK* YieldGateBlock(const BLOCK* block);

}  // namespace zefa
