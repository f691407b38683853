#include "engine/plane_coefficients.h"

#include "beamline/matrix.h"

namespace zefa {
namespace {

// Angle per position of a matrix whose lengths are in cm, per mm.
double PerMillimetre(const OPTICAL_MATRIX& m, double value) {
  return m.UnitFlag() == kUnitCm ? value / 10 : value;
}

// A length of a matrix whose lengths are in cm, in mm.
double InMillimetres(const OPTICAL_MATRIX& m, double value) {
  return m.UnitFlag() == kUnitCm ? value * 10 : value;
}

}  // namespace

std::array<double, 4> ExitAngleCoefficients(const OPTICAL_MATRIX& m, int plane) {
  const int a = plane == 0 ? kA : kB, b = plane == 0 ? kB : kA;
  const int x = plane == 0 ? kX : kY, y = plane == 0 ? kY : kX;
  return {m(a, a), m(a, b), PerMillimetre(m, m(a, x)), PerMillimetre(m, m(a, y))};
}

double ExitAngleDispersion(const OPTICAL_MATRIX& m, int plane) {
  return m(plane == 0 ? kA : kB, kDelta);
}

std::array<double, 4> PositionCoefficients(const OPTICAL_MATRIX& m, int plane) {
  const int a = plane == 0 ? kA : kB, b = plane == 0 ? kB : kA;
  const int x = plane == 0 ? kX : kY, y = plane == 0 ? kY : kX;
  return {m(x, x), InMillimetres(m, m(x, a)), m(x, y), InMillimetres(m, m(x, b))};
}

double PositionDispersion(const OPTICAL_MATRIX& m, int plane) {
  return InMillimetres(m, m(plane == 0 ? kX : kY, kDelta));
}

}  // namespace zefa
