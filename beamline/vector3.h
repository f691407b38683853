#pragma once
// Vector3: the three-component vector of the Monte Carlo tracer (ray positions in
// the beam frame, velocities), z along the beam. Angles are in mrad, lengths in
// the caller's unit.

#include "beamline/matrix.h"

namespace zefa {

class Vector3 : public VECTOR {
 public:
  Vector3(double x = 0, double y = 0, double z = 0);

  void Set(double x, double y, double z);
  double GetX() const { return (*this)[0]; }
  double GetY() const { return (*this)[1]; }
  double GetZ() const { return (*this)[2]; }
  void AddX(double d) { (*this)[0] += d; }
  void AddY(double d) { (*this)[1] += d; }
  void AddZ(double d) { (*this)[2] += d; }
  void SetZ(double z) { (*this)[2] = z; }
  void ScaleX(double f) { (*this)[0] *= f; }
  void ScaleY(double f) { (*this)[1] *= f; }
  void ScaleZ(double f) { (*this)[2] *= f; }
  void ScaleInPlace(double f);

  double Length() const;
  double TransverseLength() const;
  // The transverse length with the sign of x.
  double SignedTransverseLength() const;
  // Scales to length L when the length r is positive; returns r.
  double SetLength(double length);
  // Unit vector of polar angle theta from the z axis and azimuth phi (radians).
  void SetDirection(double theta, double phi);

  // 1000 atan(q / max(z, 1e-10)) for q = x, y, the transverse or the signed
  // transverse length: the direction's angles in mrad.
  double AngleX() const;
  double AngleY() const;
  double AngleTransverse() const;
  double AngleTransverseSigned() const;

  static Vector3 Cross(const Vector3& u, const Vector3& v);
  static Vector3 Scaled(const Vector3& v, double f);
};

}  // namespace zefa
