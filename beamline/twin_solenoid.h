#pragma once
// The coil systems of the two-solenoid separator: o_twinsol chains up to three
// coils with an optional absorber foil between them; G_twinsol adds the ion,
// the system matrix up to a position and the tracing of one ray through the
// coils' finite-length fields (with the electrodes' radial electric fields and
// the foil).
//
// Units: lengths m, ray positions mm and angles mrad, fields T, times ns,
// energies MeV/u, absorber thickness mg/cm2.

#include <array>

#include "beamline/beam.h"
#include "beamline/solenoid_coil.h"
#include "foundation/compound.h"
#include "foundation/projectile.h"

namespace zefa {

class distribution;

class o_twinsol {
 public:
  static constexpr int kCoilCount = 3;

  o_twinsol();
  virtual ~o_twinsol() = default;
  // Copies coils, absorber and settings, then updates the offsets.
  void Assign(const o_twinsol& other);

  // Each coil's offset = the total lengths of the enabled coils before it; the
  // enabled coils update their geometry.
  void UpdateOffsets();
  double TotalLength() const;

  std::array<o_solenoid, kCoilCount> coils;
  bool absorberOn = false;  // "MiddleAbsorber"
  bool softEdges = true;    // "ParSolenoid"
  double maxDistance = 7.4; // "MaxDistance"
  double step = 0.002;      // "Step"
  Compound absorber{14, 1.0, kMgPerCm2Effective};
  double absorberPosition = 0;  // "Distance"
};

class G_twinsol : public o_twinsol {
 public:
  G_twinsol();
  void Assign(const G_twinsol& other);

  // Coil i's matrix for the ion (its polarity, the system's soft-edge flag).
  const OPTICAL_MATRIX& CoilMatrix(int i);
  // The system matrix from the entrance to z: the whole system for z < 0, the
  // unit matrix for z below 1e-10, a final drift beyond the system's end.
  const OPTICAL_MATRIX& MatrixUpTo(double z);
  const OPTICAL_MATRIX& SystemMatrix() const { return matrix_; }

  // Traces the ray from rayStart (x mm, x' mrad, y mm, y' mrad) and stores x, x',
  // y, y', beta, time, B_r and B_z at every 20th step in the eight
  // distributions (N intervals each). 1 when done; -777 x coil number when the
  // ray leaves an electrode gap, -779 when it stops in the absorber.
  int TraceRay(std::array<distribution*, 8> outputs);

  Cproj ion{18, 22, 18, 10.0, 1.0, kEnA};
  BEAM beam;
  BEAM rayStart;
  int chargeDifference = 0;  // "ZmQ", Z - Q after the absorber

 private:
  OPTICAL_MATRIX matrix_;
};

}  // namespace zefa
