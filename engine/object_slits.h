#pragma once
// The object of a block for one nucleus in the whole-line transmission: each
// plane's position distribution at the block and the cut of the block's slits.
// Positions in mm.

namespace zefa {

class BLOCK;
class Ccalc;

// The block's position distributions from the upstream block's after-slit
// distributions, cut by the block's slits; the kept share is the plane's
// position factor. Returns the block's transmission, 0 when a plane keeps
// nothing or the transport is inactive.
double SlitStep(BLOCK& block, Ccalc& nucleus);

}  // namespace zefa
