#pragma once
// The angular distributions of a nucleus leaving the production target, the
// first step of its transport: the angular straggling of the beam and of the
// nucleus in the target (with, for fission and two-body kinematics, the spread
// of the kinematic angle over the energies in the target), the beam's own
// divergence and offset, and the angles that the reaction gives: from the
// parallel and transverse momentum widths for fragmentation-like mechanisms,
// from the target's kinematics matrices for fusion-fission, Coulomb fission,
// abrasion-fission and the two-body reaction. Angles in mrad.
//
// The results go into the target block: each plane's angle distribution, and
// the plane records' currA (the same) and gateA (a 0.001 mrad spike).

namespace zefa {

class Ccalc;

// Codes of a reaction whose kinematics cannot be built.
inline constexpr double kNoFissionModel = -778;        // no fission model for the mechanism
inline constexpr double kFissionModelOutdated = -779;  // the cached model has other settings

// 1 for the mechanisms without reaction kinematics, for the unreacted beam and
// for ISOL; for the kinematic mechanisms the forward fraction of the
// kinematics matrices. 0 (both angular factors of the target 0) when the
// nucleus leaves the target without energy; -777 when a kinematics-matrix build
// fails, kNoFissionModel or kFissionModelOutdated. On failure the target's
// angle distributions are left as they were.
double ReactionAngularDistribution(Ccalc& nucleus);

}  // namespace zefa
