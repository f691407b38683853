#pragma once
// Matrix3D: a 3 x 4 affine transform in rows (m00 m01 m02 tx / m10 m11 m12 ty
// / m20 m21 m22 tz); a point p maps to (row0 . p + tx, row1 . p + ty, row2 . p + tz).
// Angles in degrees.

#include <array>

namespace zefa {

class Matrix3D {
 public:
  Matrix3D() { SetIdentity(); }

  void SetIdentity();
  // Row 0 (with tx) times a, row 1 (with ty) times b, row 2 (with tz) times c.
  void ScaleAxes(double a, double b, double c);
  void Translate(double a, double b, double c);
  void RotateX(double degrees);
  void RotateY(double degrees);
  void RotateZ(double degrees);
  // The matrix becomes n applied after it.
  void PreMultiply(const Matrix3D& n);

  std::array<double, 3> Apply(const std::array<double, 3>& p) const;
  // Each (x, y, z) mapped and truncated to integers.
  void TransformPoints(const double* points, int* out, int count) const;

 private:
  // Rows a and b (translations included) become c a + s b and c b - s a.
  void Rotate(int a, int b, double degrees);

  std::array<std::array<double, 4>, 3> m_{};
};

}  // namespace zefa
