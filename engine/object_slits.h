#pragma once
// The object of a block for one nucleus in the whole-line transmission: each
// plane's position distribution at the block, built from the target position
// and angle of both planes, the momentum bins' dispersion and their position
// spread, and the cut of the block's slits. Every contribution is cut with its
// gate (the slit window folded with all other contributions) so that the cut
// carries on to the later blocks. The RF buncher's energy kick and the RF
// separator's deflection enter the momentum bins here.
//
// Units: positions mm, angles mrad, momenta MeV/c, energies MeV/u.

#include <span>

namespace zefa {

class BLOCK;
class Ccalc;
class distribution;

// The block's position distributions ("ou_S" before, "oc_S" after the slits)
// from the upstream block's, rebuilt for an optical block or a plane with its
// slits on; the kept share is the plane's position factor. Sets
// gPlaneReferenceMomentum and gMomentumAxisChanged. Returns the block's
// transmission, 0 when a plane keeps nothing, a kinematics cut keeps nothing
// or the transport is inactive.
double SlitStep(BLOCK& block, Ccalc& nucleus);

// Cuts contribution j of the n contributions of a position with the slit
// window (width w, mm, mirrored) seen through the other contributions. gate,
// when given, receives the cut contribution (its copy when nothing is cut);
// cutOut, when given and the cut happened, receives the cut contribution in
// its own variable (scaled by 1 / coefficient). A coefficient of 0 cuts
// nothing. A gate that keeps nothing sets the plane's position factor of the
// block to 0 and counts as no cut. Returns true when the contribution was cut.
bool SlitCut(int n, double w, distribution* const* list, const distribution& window,
             distribution* cutOut, distribution* gate, int j, double coefficient, BLOCK& block,
             const char* label, int plane);

// Flattens the top of f over a window of width w around its maximum (grown
// point by point towards the larger neighbour, at least two points) to the
// smallest value met; lo and hi receive the window's ends, ordered.
void FlatTopWindow(distribution& f, double w, double& lo, double& hi);

// Multiplies the lower and upper momentum and position spreads of every bin
// of the target's phase-space record and the block's three spread records by
// the factor.
void ScaleRecordSpreads(BLOCK& block, double factor);

// |max - min| / max(1, |max + min| / 2) of the values; 0 for none.
double RelativeSpread(std::span<const double> values);

}  // namespace zefa
