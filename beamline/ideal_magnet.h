#pragma once
// IdealMagnet: the parameter record of an ideal magnet or electrostatic
// deflector in the TRANSPORT formalism, from which the bending elements derive
// their curvature and focusing strengths; and the split of the solenoid's
// tuning parameter into the quantity group and its index.
//
// Units: lengths and radii in m, angles in degrees, strengths in 1/m^2,
// curvature in 1/m, fields in kG, rigidity in Tm.

#include <utility>

namespace zefa {

enum IdealMagnetMode : int { kBendingMagnetMode = 0, kElectrostaticDeflectorMode = 3 };
// Electrode shapes of an electrostatic deflector.
enum BendType : int { kCylindricalBend = 0, kSphericalBend = 1, kToroidalBend = 2 };

struct IdealMagnet {
  double length = 1.0;  // central trajectory L
  int secondOrder = 0;
  double n = 0;       // field index
  double b = 0;       // second-order field coefficient
  double theta = 19.0854;
  double rho = 1.0;
  double toroidalRadius = 1e14;
  int bendType = kCylindricalBend;
  int direction = 0;
  double beta = 0;  // of the reference ion
  double quadHalfAperture = 10.0;  // cm
  double poleTipField = 10.0;      // kG
  double rigidity = 3.336;         // Tm
  int mode = kBendingMagnetMode;
  // Derived
  double h = 0;
  double k2x = 0;
  double k2y = 0;
  double k2third = 0;
  double e1 = 0;
  double e2 = 0;

  // Fills the record with its defaults and computes it in mode 0.
  static IdealMagnet& Init(IdealMagnet& record);
  // Stores the mode and recomputes the derived values; returns status bits (0).
  static int Compute(IdealMagnet& record, int mode);
};

// Tuning parameter of a solenoid: group 0 the beam sizes (0..5), 1 the beam
// centre (6..11), 2 the matrix elements (12 on), with the index in the group.
std::pair<int, int> SolenoidTuningTarget(int parameter);

}  // namespace zefa
