#pragma once
// The angular acceptance of an optical block for one nucleus in the whole-line
// transmission: each plane's angle distribution is cut to the block's half
// acceptance (rectangle or ellipse), the plane's angular factor is stored, and
// the cut is carried back into every independent contribution that the
// transport keeps (the target's plane records and the phase-space record), so
// that later blocks see only what passed. Angles in mrad.

#include <array>

#include "engine/plane_coefficients.h"

namespace zefa {

class BLOCK;
class Ccalc;
class distribution;

// Acceptance shapes of an optical block.
enum AcceptanceShape : int { kRectangleAcceptance = 0, kEllipseAcceptance = 1 };

// The contributions of one plane's exit angle (AngleContribution order), their
// gate distributions (the exit angle without the contribution) and their
// coefficients. A cut of the momentum contribution marks its coefficient -777.
struct AngleContributions {
  std::array<distribution*, kAngleContributions> parts{};
  std::array<distribution*, kAngleContributions> gates{};
  std::array<double, kAngleContributions> coefficients{1, 0, 0, 0, 0};
};

// Cuts both planes of the block; returns the product of their angular factors
// (0..1), 0 as soon as the target's phase-space record holds no intensity.
// kinematic: the reaction products come from the target's kinematics matrices.
double AngularAcceptance(BLOCK& block, Ccalc& nucleus, bool kinematic);

// One plane: the block's angle distribution B = the upstream distribution U
// behind the window of half acceptance h; the contributions with a coefficient
// of at least 0.001 are multiplied by their probability to pass. Returns the
// plane's factor (for the ellipse the square root of the kept fraction).
double TR_AcceptAn(distribution& upstream, distribution& blockAngles, double halfAcceptance,
                   int shape, AngleContributions& contributions, int plane, bool kinematic);

}  // namespace zefa
