#pragma once
// o_idealmagnet: the parameter record of an ideal magnet or electrostatic
// deflector in the TRANSPORT formalism, from which the bending elements derive
// their curvature and focusing strengths.
//
// Units: lengths and radii in m, angles in degrees, strengths in 1/m^2,
// curvature in 1/m, fields in kG, rigidity in Tm; a quadrupole or sextupole
// takes its strengths from the pole-tip field, half-aperture and rigidity.

namespace zefa {

enum IdealMagnetMode : int {
  kBendingMagnetMode = 0,
  kQuadrupoleMode = 1,
  kSextupoleMode = 2,
  kElectrostaticDeflectorMode = 3
};
// Error flags of the record: the named input was below its floor, which the
// calculation used instead; the stored input keeps the user's value.
enum IdealMagnetError : int {
  kBadAperture = 1,
  kBadRigidity = 2,
  kBadField = 4,
  kBadLength = 8,
  kBadAngle = 16,
  kBadFieldIndex = 32,       // quadrupole: |n| below 1e-7
  kBadSecondOrderIndex = 64  // sextupole: |b| below 1e-7
};
// Electrode shapes of an electrostatic deflector.
enum BendType : int { kCylindricalBend = 0, kSphericalBend = 1, kToroidalBend = 2 };

struct o_idealmagnet {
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
  int errorFlags = 0;
  // Derived
  double radius = 0;  // of curvature, bending magnet
  double h = 0;
  double k2x = 0;
  double k2y = 0;
  double k2third = 0;
  double e1 = 0;
  double e2 = 0;

  // Fills the record with its defaults and computes it in mode 0.
  static o_idealmagnet& Init(o_idealmagnet& record);
  // Stores the mode and recomputes the derived values; returns the error flags.
  static int Compute(o_idealmagnet& record, int mode) { return record.SetMode(mode); }

  // Stores the mode, clears the error flags, computes the results of the mode
  // (a quadrupole clears b, a sextupole n) and returns the error flags.
  int SetMode(int newMode);
  // Bending magnet: radius of curvature L / |angle|.
  double RadiusFromLength();
  // k2x, k2y and k2third of the mode.
  void FocusingStrengths();
  // Bending magnet: angle / L; quadrupole: sqrt|k2x / n|; sextupole: |k2third / b|^(1/3).
  double Curvature();
  bool HasError(int mask) const { return (errorFlags & mask) != 0; }
};

// "Bending magnet", "Quadrupole", "Sextupole" or "Electrostatic dipole".
const char* IdealMagnetModeName(int mode);

}  // namespace zefa
