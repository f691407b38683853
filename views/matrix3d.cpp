/*
 * Builds a transform from successive steps, where a later step acts on the result of the earlier
 * ones. The translation column takes part, so order matters: Translate by 5 then ScaleAxes by 2
 * moves the origin to 10, the reverse order to 5.
 */
#include "views/matrix3d.h"

#include <cmath>

namespace zefa {

namespace {
constexpr double kRotationPi = 3.14159265;
}

void Matrix3D::SetIdentity() {
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) m_[r][c] = r == c ? 1 : 0;
}

void Matrix3D::ScaleAxes(double a, double b, double c) {
  const double f[3] = {a, b, c};
  for (int r = 0; r < 3; ++r)
    for (double& v : m_[r]) v *= f[r];
}

void Matrix3D::Translate(double a, double b, double c) {
  m_[0][3] += a;
  m_[1][3] += b;
  m_[2][3] += c;
}

// RotateZ(90) passes rows 1 and 0, so the new y is the old x and the new x is minus the old y: (1,
// 0, 0) goes to (0, 1, 0).
void Matrix3D::Rotate(int a, int b, double degrees) {
  const double angle = degrees * kRotationPi / 180;
  const double c = std::cos(angle), s = std::sin(angle);
  for (int k = 0; k < 4; ++k) {
    // Both values are read first because the next line overwrites one of them.
    const double va = m_[a][k], vb = m_[b][k];
    m_[a][k] = c * va + s * vb;
    m_[b][k] = c * vb - s * va;
  }
}

void Matrix3D::RotateX(double degrees) { Rotate(1, 2, degrees); }
void Matrix3D::RotateY(double degrees) { Rotate(0, 2, degrees); }
void Matrix3D::RotateZ(double degrees) { Rotate(1, 0, degrees); }

void Matrix3D::PreMultiply(const Matrix3D& n) {
  std::array<std::array<double, 4>, 3> out{};
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      // The translation of n enters the last column alone, as if m_ had a fourth row 0 0 0 1.
      double v = c == 3 ? n.m_[r][3] : 0;
      for (int k = 0; k < 3; ++k) v += n.m_[r][k] * m_[k][c];
      out[r][c] = v;
    }
  m_ = out;
}

std::array<double, 3> Matrix3D::Apply(const std::array<double, 3>& p) const {
  std::array<double, 3> q{};
  for (int r = 0; r < 3; ++r) q[r] = m_[r][0] * p[0] + m_[r][1] * p[1] + m_[r][2] * p[2] + m_[r][3];
  return q;
}

void Matrix3D::TransformPoints(const double* points, int* out, int count) const {
  for (int i = 0; i < count; ++i) {
    const std::array<double, 3> q = Apply({points[3 * i], points[3 * i + 1], points[3 * i + 2]});
    for (int k = 0; k < 3; ++k) out[3 * i + k] = static_cast<int>(q[k]);
  }
}

}  // namespace zefa
