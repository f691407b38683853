/*
 * Implements the lengths, angles and products of a three-component vector on top of the general
 * VECTOR storage. The angle methods share AngleMrad, and the scaling methods go through
 * MATRIX::ScaleInPlace.
 */
#include "beamline/vector3.h"

#include <algorithm>
#include <cmath>

namespace zefa {

namespace {
// The floor on z avoids a division by zero and treats a backward direction as almost
// perpendicular: q = 1 with z = 0 or z = -5 gives about 1570.8 mrad, and q = 0 gives 0.
double AngleMrad(double q, double z) { return 1000.0 * std::atan(q / std::max(z, 1e-10)); }
}  // namespace

Vector3::Vector3(double x, double y, double z) : VECTOR(3) { Set(x, y, z); }

void Vector3::Set(double x, double y, double z) {
  (*this)[0] = x;
  (*this)[1] = y;
  (*this)[2] = z;
}

void Vector3::ScaleInPlace(double f) { MATRIX::ScaleInPlace(*this, f); }

double Vector3::Length() const { return std::sqrt(GetX() * GetX() + GetY() * GetY() + GetZ() * GetZ()); }

double Vector3::TransverseLength() const { return std::hypot(GetX(), GetY()); }

double Vector3::SignedTransverseLength() const {
  // For x = -3, y = 4 the result is -5; x = 0 counts as positive.
  return GetX() < 0 ? -TransverseLength() : TransverseLength();
}

double Vector3::SetLength(double length) {
  const double r = Length();
  // A zero vector has no direction to keep, so it stays zero and 0 is returned. A negative length
  // reverses the vector.
  if (r > 0) ScaleInPlace(length / r);
  return r;
}

void Vector3::SetDirection(double theta, double phi) {
  Set(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
}

double Vector3::AngleX() const { return AngleMrad(GetX(), GetZ()); }
double Vector3::AngleY() const { return AngleMrad(GetY(), GetZ()); }
double Vector3::AngleTransverse() const { return AngleMrad(TransverseLength(), GetZ()); }
double Vector3::AngleTransverseSigned() const { return AngleMrad(SignedTransverseLength(), GetZ()); }

Vector3 Vector3::Cross(const Vector3& u, const Vector3& v) {
  return Vector3(u.GetY() * v.GetZ() - u.GetZ() * v.GetY(), u.GetZ() * v.GetX() - u.GetX() * v.GetZ(),
                 u.GetX() * v.GetY() - u.GetY() * v.GetX());
}

Vector3 Vector3::Scaled(const Vector3& v, double f) {
  Vector3 result(v);
  result.ScaleInPlace(f);
  return result;
}

}  // namespace zefa
