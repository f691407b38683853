#pragma once
// Solid angles of acceptances and cones, in msr.

namespace zefa {

// Elliptic cone of half-angles h and v (mrad), each clamped to [0, pi]:
// sqrt((1 - cos h)(1 - cos v)) 2 pi x 1000; 2 pi (1 - cos h) for a round cone.
double AcceptanceSolidAngle(double horizontalMrad, double verticalMrad);
// As AcceptanceSolidAngle, times 4/pi for a rectangle whose half-angles both lie
// below pi/4 (where the rectangle differs little from its ellipse's box).
double ShapedAcceptanceSolidAngle(double horizontalMrad, double verticalMrad, bool rectangle);
// Cone of half-angle theta (rad).
double ConeSolidAngle(double theta);
// Half-angle (rad) of the cone of solid angle omega (msr); inverse of ConeSolidAngle.
double ConeHalfAngle(double omega);
// Band of polar angles theta -+ dTheta over azimuths -+ dPhi (all rad).
double BandSolidAngle(double theta, double dTheta, double dPhi);

}  // namespace zefa
