#pragma once
// The object of a block for one nucleus in the whole-line transmission: each
// plane's position distribution at the block and the cut of the block's slits.
// Positions in mm.

namespace zefa {

class BLOCK;
class Ccalc;

// Each plane's position distribution at the block: the target's position and
// angle contributions of both planes through the cumulative matrix of the
// governing optical block, convolved with the positions of the momentum bins
// (own matrix and dispersion at the block's reference momentum). The slits keep
// their share of it as the plane's position factor, and every momentum bin
// keeps its chance to pass beside the other contributions. Returns the block's
// transmission, 0 when a plane keeps nothing or the transport is inactive.
double SlitStep(BLOCK& block, Ccalc& nucleus);

}  // namespace zefa
