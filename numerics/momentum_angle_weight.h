#pragma once
// Weight of the emission angle of a fragment whose momentum is spread by
// Gaussians parallel and transverse to the beam.

namespace zefa {

// sqrt(u) exp(-u ((1 - cos t)^2 / a + sin^2 t / b)) with u = m x kAtomicMassUnitMeV x c:
// m the mass (u), a and b the squared parallel and transverse widths (MeV/c)^2
// (either not above 0 taken as 1), c the kinetic energy (MeV), t the angle (rad).
double MomentumAngleWeight(double m, double a, double b, double c, double t);

}  // namespace zefa
