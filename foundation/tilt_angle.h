#pragma once
// The tilt angle of a layer from its thickness at 0 degrees and along the path.

namespace zefa {

// acos(t0 / teff) in degrees; 0 when t0 is not positive, -1 when t0 > teff.
double AngleFromRatio(double t0, double teff);

}  // namespace zefa
