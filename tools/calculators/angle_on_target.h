#pragma once
// The two magnets in front of the target of one beam line (DP2 and 22 (M)):
// bending angles, fields and coil currents that bring a beam of rigidity Brho
// onto the target at a chosen angle, from the line's fixed empirical fits.

namespace zefa {

struct AngleOnTarget {
  double angleDp2 = 0;    // degrees
  double fieldDp2 = 0;    // kG
  double currentDp2 = 0;  // A
  double angle22 = 0;     // degrees
  double field22 = 0;     // kG; not finite-positive above 6.7606 Tm
  double current22 = 0;   // A
  bool magnet22Valid = false;  // the radius of magnet 22 is above 0
};

// brho in Tm, the angle on the target in degrees.
AngleOnTarget ComputeAngleOnTarget(double brho, double angleOnTarget);

}  // namespace zefa
