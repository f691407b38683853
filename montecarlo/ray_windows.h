#pragma once
// The windows a Monte Carlo ray must pass at a block: its slits (positions, mm) and its
// angular acceptance (angles, mrad).

namespace zefa {

class BLOCK;
class BLOCK_Optic;

// Slits: 1 inside; with the elliptic slit shape and both planes enabled -3 outside the
// ellipse, -105 for a half-width below 1e-5; otherwise per enabled plane -1 (x) or -2 (y)
// beyond an edge.
int TestRaySlits(BLOCK& block, double x, double y);

// Aperture bounds: a block that is not optical holds every ray; with the elliptic aperture
// and both planes' bounds enabled the ellipse of the bounds is tested first (a half-width
// below 1e-5 holds none), then each enabled plane's bounds.
bool IsRayInsideBounds(BLOCK& block, double x, double y);
// Angular acceptance ("use_ang_acc"): 1 when off, when neither plane is used or when the
// rectangle passes; -1 (x) or -2 (y) beyond a used plane's half acceptance; with the ellipse
// -3 for an acceptance below 1e-20, 2 inside, -4 outside. An unused plane counts as angle 0.
int TestRayAngularAcceptance(BLOCK_Optic& block, double xAngle, double yAngle);

}  // namespace zefa
