/*
 * Builds the first-order transfer matrix of a magnet with curvature and gradient and, on request,
 * the second-order terms of that magnet or of a pure sextupole. BuildBendingElementMatrix is the
 * entry: it moves strengths off zero, forms the cosine-like and sine-like solutions and the
 * dispersion, fills the matrix and hands these values to the second-order helper. The helpers
 * write only their own terms, so the map has to be zeroed before them. Unit conversion comes last
 * because the formulas work in m and rad.
 */
#include "beamline/bending_element.h"

#include <algorithm>
#include <cmath>

namespace zefa {

double CosOrCosh(double x, bool positive) { return positive ? std::cos(x) : std::cosh(x); }

double SinOrSinh(double x, bool positive) { return positive ? std::sin(x) : std::sinh(x); }

namespace {

inline constexpr double kStrengthFloor = 1e-24;

// Keeps the sign, so the choice between cos and cosh is unaffected: -1e-30 becomes -1e-24, and 0
// becomes +1e-24. Without it a zero strength would divide by zero in sx, sy and dx.
double GuardStrength(double k2) {
  if (std::fabs(k2) >= kStrengthFloor) return k2;
  return k2 < 0 ? -kStrengthFloor : kStrengthFloor;
}

// (i|jk) stored once, at row max(j, k), column min(j, k).
void SetTerm(SecondOrderMap& t, int i, int j, int k, double value) {
  // j and k may come in either order. As a mixed pair has one cell, the value must be the full
  // coefficient of the product.
  t[i](std::max(j, k), std::min(j, k)) = value;
}

// kx and ky are here the signed squared strengths, not the roots that carry these names in
// BuildBendingElementMatrix.
void BendingSecondOrder(double n, double beta, double kx, double ky, double length, double h, double cx,
                        double sx, double dx, double cy, double sy, SecondOrderMap& t) {
  const double L = length;
  const double cpx = -kx * sx, cpy = -ky * sy;
  const double w = kx - 2 * ky;
  double r = kx - 4 * ky;
  // r vanishes when kx is four times ky, for instance 4 and 1, and many values below divide by it.
  if (std::fabs(r) < kStrengthFloor) r = kStrengthFloor;
  const double o = (1 - cx) / kx, nn = L * sx / 2, p = (o + sx * sx) / 3, q1 = o * sx / 3;
  const double g1 = (sx - L * cx) / (2 * kx);
  const double hn = h / kx * (o - nn), hq = h / kx * (nn - p), ht = (o - p) / kx;
  const double hw = h / kx * (g1 - q1), hh = h * h / (kx * kx) * (p + o - 2 * nn);
  const double m1 = o - ky / r * (sy * sy - 2 * o), m2 = (sy * cy - sx) / r, m3 = (sy * sy - 2 * o) / r;
  // u1, a2 to a8 and b1 to b3 are length derivatives of the values above, using sx' = cx and cx' =
  // -kx*sx: nn = L*sx/2 gives u1 = (sx + L*cx)/2. The z values follow from the y values likewise,
  // so a change to one must be carried over to its partner.
  const double u1 = (sx + L * cx) / 2, a2 = sx * (2 * cx + 1) / 3, a3 = (2 * sx * sx - o) / 3;
  const double a4 = h / (2 * kx) * (sx - L * cx);
  const double a5 = h / kx * (L * cx / 2 + sx / 6 - 2 * cx * sx / 3);
  const double a6 = 2 * o * sx / 3;
  const double a7 = h / kx * (L * sx / 2 - 2 * sx * sx / 3 + o / 3);
  const double a8 = h * h / (kx * kx) * (sx / 3 + 2 * cx * sx / 3 - L * cx);
  const double b1 = sx - 2 * ky / r * (sy * cy - sx), b2 = (2 * cy * cy - 1 - cx) / r, b3 = 2 * (sy * cy - sx) / r;
  const double y1 = L * sy / 2, y2 = (sy - L * cy) / (2 * ky);
  const double y3 = ((1 - cx) * cy - 2 * ky * sx * sy) / r;
  const double y4 = (2 * cy * sx - (1 + cx) * sy) / r;
  const double y5 = sy / kx + ((1 + cx) * (2 * ky / kx) * sy - sx * cy) / r;
  const double y6 = (2 * o * cy - sx * sy) / r;
  const double y7 = h / kx * (y1 - y3), y8 = h / kx * (y2 - y4);
  const double z1 = (sy + L * cy) / 2, z2 = (w * sx * cy - (1 + cx) * ky * sy) / r;
  const double z3 = (w * sx * sy - (1 - cx) * cy) / r;
  const double z4 = cy / kx + ((1 + cx) * (2 * ky / kx) * cy - cx * cy - ky * sx * sy) / r;
  const double z5 = (sx * cy - cx * sy - 2 * ky * o * sy) / r;
  const double z6 = h / kx * (L * cy / 2 + sy / 2 + ((1 + cx) * ky * sy - w * sx * cy) / r);
  const double z7 = h / kx * (L * sy / 2 - z3);
  const double h2 = h * h, h3 = h2 * h;
  const double e1 = h3 * (2 * n - 1 - beta), e2 = h2 * (2 - n), e3 = h * kx * kx / 2;
  const double e4 = 2 * h3 * (beta - n), e5 = h3 * beta;

  SetTerm(t, kX, kX, kX, p * e1 + e3 * ht);
  SetTerm(t, kX, kX, kA, h * sx + q1 * (2 * e1 - h * kx));
  SetTerm(t, kX, kX, kDelta, nn * e2 + 2 * e1 * hq - kx * h2 * ht);
  SetTerm(t, kX, kA, kA, e1 * ht + p * h / 2);
  SetTerm(t, kX, kA, kDelta, g1 * e2 + 2 * e1 * hw + h2 * q1);
  SetTerm(t, kX, kDelta, kDelta, -h * o + e2 * hn + e1 * hh + h3 / 2 * ht);
  SetTerm(t, kX, kY, kY, e5 * m1 - o * h * ky / 2);
  SetTerm(t, kX, kY, kB, 2 * e5 * m2);
  SetTerm(t, kX, kB, kB, e5 * m3 - o * h / 2);

  // Each angle row is the derivative of its position row. The rows for x, a and delta also
  // subtract h times the first-order x times the first-order slope, because the slope is taken
  // along the particle's own, longer or shorter arc.
  SetTerm(t, kA, kX, kX, a2 * e1 + a6 * e3 - h * cx * cpx);
  SetTerm(t, kA, kX, kA, h * cx + a3 * (2 * e1 - h * kx) - h * (cx * cx + sx * cpx));
  SetTerm(t, kA, kX, kDelta, e2 * u1 + 2 * e1 * a5 - kx * h2 * a6 - h * (h * cx * sx + cpx * dx));
  SetTerm(t, kA, kA, kA, e1 * a6 + h / 2 * a2 - h * sx * cx);
  SetTerm(t, kA, kA, kDelta, e2 * nn + 2 * e1 * a7 + h2 * a3 - h * (h * sx * sx + dx * cx));
  SetTerm(t, kA, kDelta, kDelta, -h * sx + e2 * a4 + e1 * a8 + a6 * h3 / 2 - h2 * sx * dx);
  SetTerm(t, kA, kY, kY, e5 * b1 - sx * h * ky / 2);
  SetTerm(t, kA, kY, kB, 2 * e5 * b2);
  SetTerm(t, kA, kB, kB, e5 * b3 - h / 2 * sx);

  SetTerm(t, kY, kX, kY, e4 * y3 + h * kx * ky * y6);
  SetTerm(t, kY, kX, kB, h * sy + e4 * y4 - kx * h * y5);
  SetTerm(t, kY, kA, kY, e4 * y5 - ky * h * y4);
  SetTerm(t, kY, kA, kB, e4 * y6 + h * y3);
  SetTerm(t, kY, kY, kDelta, ky * y1 + e4 * y7 - ky * h2 * y6);
  SetTerm(t, kY, kB, kDelta, ky * y2 + e4 * y8 + h2 * y5);

  // The same correction as in the kA rows, here with the first-order vertical slope, whose
  // coefficients are cpy and cy.
  SetTerm(t, kB, kX, kY, e4 * z2 + h * kx * ky * z5 - h * cx * cpy);
  SetTerm(t, kB, kX, kB, h * cy + e4 * z3 - kx * h * z4 - h * cx * cy);
  SetTerm(t, kB, kA, kY, e4 * z4 - ky * h * z3 - h * sx * cpy);
  SetTerm(t, kB, kA, kB, e4 * z5 + h * z2 - h * sx * cy);
  SetTerm(t, kB, kY, kDelta, ky * z1 + e4 * z6 - ky * h2 * z5 - h * dx * cpy);
  SetTerm(t, kB, kB, kDelta, ky * y1 + e4 * z7 + h2 * z4 - h * dx * cy);
}

// Integrates x'' = -s(x^2 - y^2) and y'' = 2sxy along straight first-order rays. With sextupole
// 0.01 and L = 2, s is 1 and both (x|xx) = -s*L^2/2 and (a|xx) = -s*L are -2.
void SextupoleSecondOrder(double sextupole, double L, SecondOrderMap& t) {
  const double s = 100 * sextupole;
  const double l2 = L * L, l3 = l2 * L, l4 = l3 * L;
  SetTerm(t, kX, kX, kX, -s * l2 / 2);
  SetTerm(t, kX, kX, kA, -s * l3 / 3);
  SetTerm(t, kX, kA, kA, -s * l4 / 12);
  SetTerm(t, kX, kY, kY, s * l2 / 2);
  SetTerm(t, kX, kY, kB, s * l3 / 3);
  SetTerm(t, kX, kB, kB, s * l4 / 12);
  SetTerm(t, kA, kX, kX, -s * L);
  SetTerm(t, kA, kX, kA, -s * l2);
  SetTerm(t, kA, kA, kA, -s * l3 / 3);
  SetTerm(t, kA, kY, kY, s * L);
  SetTerm(t, kA, kY, kB, s * l2);
  SetTerm(t, kA, kB, kB, s * l3 / 3);
  SetTerm(t, kY, kX, kY, s * l2);
  SetTerm(t, kY, kX, kB, s * l3 / 3);
  SetTerm(t, kY, kA, kY, s * l3 / 3);
  SetTerm(t, kY, kA, kB, s * l4 / 6);
  SetTerm(t, kB, kX, kY, 2 * s * L);
  SetTerm(t, kB, kX, kB, s * l2);
  SetTerm(t, kB, kA, kY, s * l2);
  SetTerm(t, kB, kA, kB, 2 * s * l3 / 3);
}

}  // namespace

void BuildBendingElementMatrix(int mode, bool withSecondOrder, double n, double beta, double kx2, double ky2,
                               double sextupole, double length, double h, MATRIX& m, SecondOrderMap& t,
                               bool convertUnits) {
  m.SetIdentity();
  m.SetUnitFlag(kUnitCm);
  if (withSecondOrder) {
    ZeroSecondOrder(t);
    for (auto& ti : t) ti.SetUnitFlag(kUnitCm);
  }
  kx2 = GuardStrength(kx2);
  ky2 = GuardStrength(ky2);
  const double factor = std::fabs(1 - n) >= 1e-20 ? 1 / (1 - n) : 1e-20;
  const double kx = std::sqrt(std::fabs(kx2)), ky = std::sqrt(std::fabs(ky2));
  const bool xFocusing = kx2 >= 0, yFocusing = ky2 >= 0;
  // With zero strength the guard leaves kx = 1e-12, so cx is 1 and sx is the length: a drift of 2
  // m gets (x|a) = 2.
  const double cx = CosOrCosh(kx * length, xFocusing), sx = SinOrSinh(kx * length, xFocusing) / kx;
  const double cy = CosOrCosh(ky * length, yFocusing), sy = SinOrSinh(ky * length, yFocusing) / ky;
  const double dx = h / kx2 * (1 - cx);
  m(kX, kX) = cx;
  m(kX, kA) = sx;
  m(kX, kDelta) = dx;
  // The signed kx2 makes a defocusing plane push outwards. For kx2 = -4 and length 0.5, cx is cosh
  // 1 = 1.543, sx is 0.588 and this element is +2.35, which keeps the plane's determinant at 1.
  m(kA, kX) = -kx2 * sx;
  m(kA, kA) = cx;
  m(kA, kDelta) = h * sx;
  m(kY, kY) = cy;
  m(kY, kB) = sy;
  m(kB, kY) = -ky2 * sy;
  m(kB, kB) = cy;
  // These two mirror the momentum column with the opposite sign: (L|x) is minus (a|delta) and
  // (L|a) is minus (x|delta). Change them together.
  m(kL, kX) = -h * sx;
  m(kL, kA) = -dx;
  m(kL, kDelta) = -factor * (length - sx);
  if (!withSecondOrder) return;
  // A mode outside the three leaves the second-order map at zero.
  if (mode == kBendingElement || mode == kBendingElementAlt)
    BendingSecondOrder(n, beta, kx2, ky2, length, h, cx, sx, dx, cy, sy, t);
  else if (mode == kPureSextupole)
    SextupoleSecondOrder(sextupole, length, t);
  if (convertUnits) MATRIX::ConvertFromSI(m, t);
}

}  // namespace zefa
